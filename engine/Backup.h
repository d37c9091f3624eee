// Backup of a unit's settings and action lists to an XML file, and their restore as set commands.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "engine/BackupSummary.h"
#include "engine/Vind.h"

class CEngine;
class CMessage;
class TiXmlDocument;
class TiXmlElement;

// The file is "backup.xml" in the data folder's "Backups"; each backup replaces it. A restore
// turns it into set commands that the unit sends, confirms and checks (CVind::StartRestore).
// Engine thread, except ReadFile and the static checks, which any thread may call (the engine
// reads through CBackupReader). Without an absolute data folder nothing is read, written or created.
class CBackup
{
public:
    static const char* const kFolderName;  // "Backups"
    static const char* const kFileName;    // "backup.xml"
    // The root's "device" of every backup: the kind of unit (CVind::GetTypeName) it restores to.
    static const char* const kDeviceName;  // "Kalvind"
    // Longest command a unit takes that is built from numbers and a text. The restore's
    // commands carry their texts whole; the restore's work cuts them to this when queueing.
    static const std::size_t kMaxFormattedCommandLength = 255;
    // Deepest nesting of elements a restore reads (a backup nests six deep): the XML library
    // parses by recursion, so a deeper file is refused before it is parsed.
    static const std::size_t kMaxNestingDepth = 16;

    // A restore takes what a download can bring in from a unit, and so what a backup can hold:
    // at most kMaxDownloadCount lists, actions of a list and tasks of an action, and
    // kMaxDownloadItems of them in all. A file beyond is refused whole, before "samcl".
    static constexpr std::uint32_t kMaxCount = CVind::kMaxDownloadCount;
    static constexpr std::uint32_t kMaxItems = CVind::kMaxDownloadItems;
    // Elements of a backup: the root, "settings" and its seven values, "actions", "scenes";
    // one per list, three per action ("action", "trigger", "tasks"), one per task.
    static constexpr std::size_t kMaxElements = 11 + 3 * std::size_t(kMaxItems);
    // Most attributes of one element: a task has five; a few more for margin.
    static constexpr std::size_t kMaxAttributes = 8;
    // Longest value a unit gives: a reply datagram less its five-letter word. A longer text in
    // the file is refused: no unit could have given it, and no command could carry it back.
    static constexpr std::size_t kMaxTextBytes = CVind::kReceiveBufferBytes - 5;
    // Each byte of a value takes at most six in the file ("&#x01;", "&quot;").
    static constexpr std::size_t kMaxEscapedByteLength = 6;
    static constexpr std::size_t kMaxWrittenTextBytes = kMaxTextBytes * kMaxEscapedByteLength;
    // Longest file a backup can be: every list, action and task holds at most five texts and the
    // settings seven, each at most kMaxWrittenTextBytes long in the file; each element adds its
    // name, attribute names and indentation. An eighth more for margin. A larger file is refused
    // before it is read.
    static constexpr std::uintmax_t kElementBytes = 256;
    static constexpr std::uintmax_t kMaxFileBytes =
        (kMaxElements * kElementBytes + (5 * std::uintmax_t(kMaxItems) + 7) * kMaxWrittenTextBytes) * 9 / 8;

    // What reading the file gives: the commands of its restore and what it holds, or the reason
    // it is refused (in the operator's words; then no commands).
    struct CRead
    {
        std::vector<std::string> commands;
        CBackupSummary summary;
        std::string error;
    };
    // Reads and checks the file at `path`, whole, on any thread: only a regular file is opened,
    // without blocking; it is refused when larger than kMaxFileBytes, when it holds what the
    // writer never makes (ScanText, CheckAsWritten) or more than a unit can hold. A set `stop`
    // ends the read early (refused, "the read was stopped"). True with the commands and the
    // summary, its fingerprint "<size> <mtime ns> <SHA-1 of the bytes>" included.
    static bool ReadFile(const boost::filesystem::path& path, CRead& read,
                         const std::atomic<bool>* stop = nullptr);
    // Checks the file's bytes as the writer makes them, before the XML library parses them:
    // UTF-8 throughout (no zero byte), no document type, only the references the writer uses,
    // quoted attribute values, at most kMaxAttributes per element and kMaxElements in all, no
    // text longer in the file than kMaxWrittenTextBytes. False with the reason otherwise.
    static bool ScanText(const std::string& text, std::string& problem);

    // Makes the folder when it is missing. Also makes sure the XML reader keeps the white space
    // of element texts (the engine has switched it off already when it runs).
    CBackup();
    // The backup file's path in the data folder; empty without an absolute data folder.
    static boost::filesystem::path FilePath();
    // What a backup that failed left in the file's place, in the operator's words: "The backup
    // file from before is kept" or "No backup file was written".
    static std::string DescribeFileLeft();
    // Removes what a backup interrupted for good (the program ended during the write) left
    // beside the file: "backup.xml.<process>-<number>.tmp" of a process that no longer runs,
    // nothing else (another copy of the program may be writing its own). Returns how many.
    // Called once when the engine starts.
    std::size_t RemoveStaleTemporaryFiles() const;
    CBackup(const CBackup&) = delete;
    CBackup& operator=(const CBackup&) = delete;

    // Writes the unit's settings and action lists as the unit object holds them, read under the
    // unit's lock (a backup request calls it once the unit has been read whole, see
    // CVind::StartBackup). The result is logged with the file's path. True when the file was written; a failed write keeps the
    // previous file and reports the failure and its reason to the front end through the unit.
    bool Save(CVind& unit);
    // Once the file is read, on the engine thread: a refused file, or another than the one
    // confirmed (its fingerprint is not `confirmed`), is logged and reported through
    // the unit with the reason, and nothing is sent; otherwise the commands go to the unit, which
    // sends them whole and in order (CVind::StartRestore; a restore or backup of the unit that
    // runs refuses it). Returns the number of commands handed over.
    static std::size_t StartRestore(CVind& unit, CRead read, const std::string& confirmed);
    // The answer to a restore's first step, once the file is read: a refused file is logged and
    // reported through the unit; otherwise `request` is answered with what the file holds
    // (CBackupSummary::ToText) for the operator to confirm.
    static void AnswerExamination(CVind& unit, const CMessage& request, const CRead& read);

    // The commands that a restore of the file would queue, in order (ReadFile on the calling
    // thread); false and no commands when it is refused, with the cause in `error` (in the
    // operator's words).
    bool ReadCommands(std::vector<std::string>& commands, std::string& error) const;
    // The commands of a parsed document; false when it has not one "backup" root, is no file Save could
    // have written (CheckAsWritten) or holds more lists, actions or tasks than the bounds, with
    // the cause in `error` when given.
    // `summary` gets what it holds (its fingerprint and time excepted).
    static bool GetCommands(const TiXmlDocument& document, std::vector<std::string>& commands,
                            std::string* error = nullptr, CBackupSummary* summary = nullptr);

    // True when Save could have written the file whose root this is: it names this kind of unit
    // as its device; holds at most one "settings" (a file without restores the lists alone),
    // one "actions" (an empty one for a unit without lists) and at most one "scenes", in that
    // order; every element holds only the children and attributes the writer gives it, each at
    // most once where the writer writes it once; no value is longer than a unit gives
    // (kMaxTextBytes), and "memories" has no sign and fits 32 bits. The values themselves are
    // text as the unit gave it and are never judged. Otherwise false with the cause in `error`
    // (in the operator's words) when given.
    static bool CheckAsWritten(const TiXmlElement& root, std::string* error = nullptr);

    // The parts of a restore, appended to `commands`; nothing for a null element.
    static void RestoreSettings(const TiXmlElement* settings, std::vector<std::string>& commands);
    // What the action lists of a restore hold, for the bounds.
    struct CItemCount
    {
        std::uint32_t items = 0;    // lists, actions and tasks
        std::uint32_t largest = 0;  // most actions of one list, or tasks of one action
        std::uint32_t actions = 0;
        std::uint32_t tasks = 0;
    };
    // The lists of one "actions" element are numbered from `firstList`; returns the number after
    // its last list, so that a second "actions" element goes on counting. `count` adds up what
    // was read.
    static unsigned RestoreActionLists(const TiXmlElement* actions, std::vector<std::string>& commands,
                                       unsigned firstList = 0, CItemCount* count = nullptr);
    // Scene labels ("sscla"); the restore does not use it.
    static void RestoreScenes(const TiXmlElement* scenes, std::vector<std::string>& commands);

    // The lines of the file Save writes, for the firmware version and "settings" and "actions"
    // elements filled by WriteSettings and WriteActionLists (taken over, deleted with the
    // document): the root and its attributes added, every text encoded (CBackupText).
    static bool PrintLines(const std::string& firmware, TiXmlElement* settings, TiXmlElement* actions,
                           std::vector<std::string>& lines);
    // The parts of a backup; the caller holds the unit's lock.
    static void WriteSettings(TiXmlElement* settings, const CVind& unit);
    static void WriteActionLists(TiXmlElement* actions, const CVind& unit);

    // The backup file's path; empty without an absolute data folder.
    boost::filesystem::path GetFilePath() const;
    boost::filesystem::path GetFolder() const { return mFolder; }

private:
    static void ReportFolderError();
    // Save without the failure report; `reason` says why it failed, in the operator's words.
    bool Write(CVind& unit, std::string& reason);

    boost::filesystem::path mFolder;
};
