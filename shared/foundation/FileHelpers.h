// Folder listing, path and file-name helpers, line files and name-value lines.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <boost/filesystem/file_status.hpp>
#include <boost/filesystem/path.hpp>

class CTokenizer;

// Appends the full paths of the folder's entries that match the pattern ("*.bin",
// "*.*", ...): regular files whose extension equals the pattern's ignoring case ("*"
// takes every file) and, unless filesOnly, sub-folders other than ".svn". No sorting,
// no recursion. Returns the number of paths the list then holds. A missing folder adds
// nothing; a folder that cannot be read is logged and what was gathered is kept.
int GetFileList(const boost::filesystem::path& folder, const std::string& pattern,
                std::vector<std::string>& list, bool filesOnly);

// The kind of the entry itself, a link not followed; status_error when it cannot be read.
boost::filesystem::file_type GetEntryType(const boost::filesystem::path& path);
// True when the entry is a folder and not a link to one.
bool IsRealFolder(const boost::filesystem::path& path);
// Makes the folder unless it is a real folder already; a link or a file in its place fails. True
// when the folder is there afterwards; otherwise the reason is appended to problems as a log line.
bool MakeRealFolder(const boost::filesystem::path& path, std::vector<std::string>& problems);
// Copies each file into the folder under its own name, overwriting nothing. True when every copy
// succeeded; each failure is appended to problems as a log line.
bool CopyFilesInto(const std::vector<std::string>& files, const boost::filesystem::path& folder,
                   std::vector<std::string>& problems);

// The text up to its last '.'; the whole text when it has none.
std::string RemoveExtension(const std::string& text);
// Cuts the text before its last '\'; unchanged when it has none.
void RemoveLastPathComponent(std::string& text);
// The part after the last '\' or '/'; without extension, less the part from the leaf's last '.'.
std::string GetFileName(const std::string& path, bool withExtension);
// The text between the first and the last double quote; after the only one; or the whole text.
std::string GetQuotedText(const std::string& text);
// Keeps the text between the last two double quotes; before the only one; or nothing.
void KeepLastQuotedText(std::string& text);

// Replaces the file with the texts, each followed by a line feed. The lines go to a
// temporary file in the same folder that is renamed into place, so a failed write
// leaves the old file as it was. Returns false, and logs why, when anything fails;
// errno then holds the failed step's error.
bool WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines);
bool WriteLinesToFile(const std::string& path, const std::deque<std::string>& lines);
// Empties the list, then appends the file's non-empty lines. A line ends at a line feed
// or a byte 4; the end of the file or a byte 4 ends the reading. A file that does not
// open leaves the list empty.
void ReadLinesFromFile(const std::string& path, std::vector<std::string>& lines);
void ReadLinesFromFile(const std::string& path, std::deque<std::string>& lines);
// Advances the tokenizer to its next token that is not a line end; true when that
// token is "on" or "true" in any case.
bool ReadBool(CTokenizer& tokenizer);

// Name-value lines: four blanks per indent level, the name, blanks up to the column
// (counted over indent and name), "= " and the value.
void AddNameValueLine(std::vector<std::string>& lines, unsigned int value, const std::string& name,
                      int indentLevel, int column);
void AddNameValueLine(std::vector<std::string>& lines, float value, const std::string& name,
                      int indentLevel, int column);
void AddNameValueLine(std::vector<std::string>& lines, const std::string& value, const std::string& name,
                      int indentLevel, int column);
void AddNameValueLine(std::vector<std::string>& lines, const char* value, const std::string& name,
                      int indentLevel, int column);
void AddNameValueLine(std::vector<std::string>& lines, bool value, const std::string& name,
                      int indentLevel, int column);
// The value is the current application's name.
void AddNameValueLine(std::vector<std::string>& lines, const std::string& name, int indentLevel, int column);
