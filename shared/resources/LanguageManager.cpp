// The languages of the program, the current one, the phrase look-up every translated text goes
// through, and the language store in the common folder that the languages are read from.
#include "shared/resources/LanguageManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <map>
#include <system_error>

#include <boost/filesystem/operations.hpp>
#include <tinyxml.h>

#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/FileStore.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/NameLookup.h"
#include "shared/foundation/names/Notify.h"
#include "shared/foundation/XmlInput.h"
#include "shared/resources/Language.h"

namespace fs = boost::filesystem;

// Set and cleared by the application object; code that uses it checks it for null first.
CLanguageManager* gLanguageManager = nullptr;

const char* const CLanguageManager::kStoreFolder = "Languages";
const char* const CLanguageManager::kFactoryFolder = "Languages/Factory";
const char* const CLanguageManager::kUserFolder = "Languages/User";
const char* const CLanguageManager::kVersionFile = "Languages/version.txt";

namespace
{
const char* const kSender = "LanguageManager";
// The file pattern used both for listing the store folders in Load and for copying files in
// Install.
const char* const kPattern = "*.xml";
// A language file nests four deep (show, languages, language, phrase); deeper files are refused
// long before the parser's recursion could exhaust the stack.
const std::size_t kMaxNestingDepth = 32;

void Log(const std::string& text)
{
    if (gLogger)
        gLogger->Log(kSender, text, 1);
}

void LogAll(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Log(line);
}

// The whole file; false with the cause when it cannot be read. Carriage returns before line feeds
// and lone ones become line feeds, as the XML library does when it reads a file itself.
bool ReadXmlFile(const std::string& path, std::string& data, std::string& problem)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        // errno still holds fopen's failure here, because nothing has run between the call and
        // this line.
        problem = "Failed to open file (" + std::system_category().message(errno) + ")";
        return false;
    }
    std::string raw;
    char buffer[4096];
    std::size_t count = 0;
    // The loop stops when fread returns 0, which happens both at end of file and on error. ferror
    // then tells the two apart, and a read error discards everything already read.
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        raw.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        problem = "Failed to read file";
        return false;
    }
    data.clear();
    data.reserve(raw.size());
    // For example, the bytes "a\r\nb\rc" become "a\nb\nc": the carriage return of a pair is
    // dropped and a lone one is turned into a line feed.
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] != '\r')
            data.push_back(raw[i]);
        else if (i + 1 >= raw.size() || raw[i + 1] != '\n')
            data.push_back('\n');
    }
    return true;
}

unsigned char UpperByte(char c)
{
    // Working on unsigned char makes bytes of 0x80 and above compare after every ASCII byte in
    // CompareLanguageLabels, instead of comparing as negative values.
    const unsigned char byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}
}

CLanguageManager::CLanguageManager()
    : mCurrent(nullptr), mFolder((gApplicationDirectory / "languages").generic_string())
{
}

CLanguageManager::~CLanguageManager()
{
    ClearLanguages();
}

std::string CLanguageManager::GetPhrase(const std::string& reference, bool upper) const
{
    // With no current language the reference itself comes back; with upper set, "Open" becomes
    // "OPEN".
    std::string result = mCurrent ? mCurrent->GetPhrase(reference) : reference;
    if (upper)
    {
        for (char& c : result)
            c = static_cast<char>(UpperByte(c));
    }
    return result;
}

void CLanguageManager::SetLanguage(const std::string& label)
{
    CLanguage* language = FindLanguage(label);
    // When the label matches the current language, or matches nothing while none is current, the
    // pointers are equal and observers are not notified.
    if (language == mCurrent)
        return;
    mCurrent = language;
    Notify(NOTIFY_UNKNOWN);
}

CLanguage* CLanguageManager::FindLanguage(const std::string& label) const
{
    for (CLanguage* language : mLanguages)
    {
        // Labels are compared in list order and the first match wins. AddLanguage does not check
        // labels; only LoadFile's FindLanguage call keeps them unique.
        if (IsSameNameIgnoringCase(language->GetLabel(), label))
            return language;
    }
    return nullptr;
}

CLanguage* CLanguageManager::GetLanguage(unsigned int index) const
{
    return index < mLanguages.size() ? mLanguages[index] : nullptr;
}

bool CLanguageManager::IsCurrentLanguage(const CLanguage* language) const
{
    return language && language == mCurrent;
}

std::string CLanguageManager::GetCurrentLabel() const
{
    return mCurrent ? mCurrent->GetLabel() : std::string();
}

int CLanguageManager::IndexOf(const CLanguage* language) const
{
    for (size_t i = 0; i < mLanguages.size(); ++i)
    {
        if (mLanguages[i] == language)
            return static_cast<int>(i);
    }
    return -1;
}

void CLanguageManager::AddLanguage(CLanguage* language)
{
    // Duplicates are detected by pointer only. A second object with an already listed label is
    // still appended.
    if (language && IndexOf(language) < 0)
        mLanguages.push_back(language);
}

void CLanguageManager::ClearLanguages()
{
    // The current pointer is cleared before any delete, so it never points at a freed language.
    // Each entry is popped before it is deleted, so the list never holds a freed pointer either.
    mCurrent = nullptr;
    while (!mLanguages.empty())
    {
        CLanguage* language = mLanguages.back();
        mLanguages.pop_back();
        delete language;
    }
}

void CLanguageManager::ReportMissingPhrases() const
{
    if (!gLogger || mLanguages.empty())
        return;
    // How many languages hold each reference exactly, in byte order of the references.
    std::map<std::string, unsigned int> counts;
    for (const CLanguage* language : mLanguages)
    {
        for (const CLanguage::TPhraseMap::value_type& phrase : language->GetPhrases())
            ++counts[phrase.first];
    }
    for (const std::map<std::string, unsigned int>::value_type& count : counts)
    {
        // For example, with three languages and "Save" held by two of them, the count is 2 and all
        // three are checked. HasPhrase without quick counts a case variant as present, so only the
        // third is logged if it has no form of "Save".
        if (count.second >= mLanguages.size())
            continue;
        for (const CLanguage* language : mLanguages)
        {
            if (!language->HasPhrase(count.first, false))
                gLogger->Log(kSender,
                             "\"" + language->GetLabel() + "\" does not contain phrase \"" + count.first + "\"", 1);
        }
    }
}

fs::path CLanguageManager::GetStorePath(const char* relative)
{
    // A relative common folder is refused like an empty one. The empty path returned here is how
    // every caller learns there is no store.
    if (gCommonDirectory.empty() || !gCommonDirectory.is_absolute())
        return fs::path();
    return gCommonDirectory / relative;
}

SFileStore CLanguageManager::GetStore()
{
    // The paths are given in the order: store folder, Factory, User, version file. Install reads
    // the first of them as store.folder.
    return SFileStore{GetStorePath(kStoreFolder), GetStorePath(kFactoryFolder), GetStorePath(kUserFolder),
                      GetStorePath(kVersionFile)};
}

void CLanguageManager::LoadFile(const std::string& path)
{
    // The "User" folder holds files the user writes: they are read as outside text.
    std::string data;
    std::string problem;
    // The nesting is measured on the raw text before TinyXML parses it, because the parser
    // recurses once per level.
    std::size_t depth = 0;
    TiXmlDocument document;
    if (ReadXmlFile(path, data, problem) && MeasureXmlNesting(data, depth, problem))
    {
        if (depth > kMaxNestingDepth)
        {
            // For example, a file nesting 40 deep yields "Elements nest 40 deep, more than 32",
            // and nothing is parsed.
            problem = "Elements nest " + std::to_string(depth) + " deep, more than "
                      + std::to_string(kMaxNestingDepth);
        }
        else
        {
            ParseXmlInput(document, data, TIXML_DEFAULT_ENCODING);
            if (document.Error())
                problem = document.ErrorDesc() ? document.ErrorDesc() : "Unknown error";
        }
    }
    // A non-empty problem is the single failure signal: ReadXmlFile, MeasureXmlNesting and the two
    // checks above all report through it.
    if (!problem.empty())
    {
        Log("Error loading file \"" + path + "\", error = \"" + problem + "\"");
        return;
    }

    // Only the first "show" element is read. A file without one adds nothing and logs nothing.
    const TiXmlElement* show = document.FirstChildElement("show");
    if (!show)
        return;
    // The stem only reaches a language created by this file. A file that adds phrases to an
    // existing label leaves that language's stem as it was.
    const std::string stem = GetFileName(path, false);
    for (const TiXmlElement* languages = show->FirstChildElement("languages"); languages;
         languages = languages->NextSiblingElement("languages"))
    {
        for (const TiXmlElement* element = languages->FirstChildElement(); element;
             element = element->NextSiblingElement())
        {
            const char* label = element->Attribute("label");
            if (!label)
            {
                Log("Skipped a language without \"label\" in \"" + path + "\" (line "
                    + std::to_string(element->Row()) + ")");
                continue;
            }
            CLanguage* language = FindLanguage(label);
            if (!language)
            {
                // FindLanguage found no label equal ignoring case, so the new language is not yet
                // listed: AddLanguage appends it and the manager now owns it.
                language = new CLanguage(this, label, stem);
                AddLanguage(language);
            }
            for (const TiXmlElement* phrase = element->FirstChildElement(); phrase;
                 phrase = phrase->NextSiblingElement())
            {
                const char* reference = phrase->Attribute("ref");
                const char* text = phrase->GetText();
                if (!reference || !text)
                {
                    // For example, a phrase element with a "ref" but no content is logged as
                    // "Skipped a phrase without text".
                    Log(std::string("Skipped a phrase without ") + (reference ? "text" : "\"ref\"") + " in \""
                        + path + "\" (line " + std::to_string(phrase->Row()) + ")");
                    continue;
                }
                // AddPhrase refuses a reference already held in any case, so the first file read
                // keeps its phrase. Load reads Factory before User.
                language->AddPhrase(reference, text);
            }
        }
    }
}

void CLanguageManager::Load()
{
    const fs::path store = GetStorePath(kStoreFolder);
    if (store.empty())
        Log("No common folder: no language files are read");
    else
        Log("Loading from \"" + store.generic_string() + "\"");

    // The languages of an earlier load go; observers hear of it below when none becomes current.
    const bool hadCurrent = mCurrent != nullptr;
    // This must follow the capture of hadCurrent, because it sets mCurrent to null without telling
    // observers.
    ClearLanguages();
    if (!store.empty())
    {
        for (const char* folder : {kFactoryFolder, kUserFolder})
        {
            std::vector<std::string> files;
            try
            {
                // A listing failure is logged and loading goes on with the next folder, so a User
                // failure still keeps Factory's languages.
                GetFileList(GetStorePath(folder), kPattern, files, true);
            }
            catch (const std::exception& failure)
            {
                Log(std::string("Listing the language store failed: ") + failure.what());
            }
            for (const std::string& file : files)
                LoadFile(file);
        }
    }
    // The stable sort keeps load order among labels that compare equal. Positions, and so each
    // GetIndex result, change here.
    std::stable_sort(mLanguages.begin(), mLanguages.end(), CompareLanguageLabels);

    SetLanguage("english");
    // If no "english" was loaded, SetLanguage compares null with null and stays silent; observers
    // of a previous language are told here that none is current.
    if (hadCurrent && !mCurrent)
        Notify(NOTIFY_UNKNOWN);

    char line[64];
    // A 64-byte buffer holds any unsigned count plus the fixed text.
    std::snprintf(line, sizeof(line), "%u languages loaded", GetLanguageCount());
    Log(line);
    ReportMissingPhrases();
}

bool CLanguageManager::IsCurrent() const
{
    return IsFileStoreCurrent(GetStore());
}

bool CLanguageManager::Install()
{
    const SFileStore store = GetStore();
    if (store.folder.empty())
    {
        Log("No common folder: the language store is not installed");
        return false;
    }
    std::vector<std::string> problems;
    try
    {
        const EFileStoreInstall result = InstallFileStore(store, mFolder, kPattern, problems);
        // The problems are logged before any return path and then cleared, so an exception thrown
        // afterwards does not log them a second time in the handler.
        LogAll(problems);
        problems.clear();
        switch (result)
        {
        case EFileStoreInstall::Complete:
            return true;
        case EFileStoreInstall::Link:
            Log("The language store is a link and is left alone: " + store.folder.generic_string());
            return false;
        case EFileStoreInstall::Incomplete:
            Log("The language store is incomplete and is installed again next time");
            return false;
        case EFileStoreInstall::NoFolder:
        case EFileStoreInstall::Unmarked:
            return false;
        }
        // Reached only for a value outside the listed enumerators.
        return false;
    }
    catch (const std::exception& failure)
    {
        LogAll(problems);
        Log(std::string("Installing the language store failed: ") + failure.what());
        return false;
    }
}

void CLanguageManager::UpdateUserFolder()
{
    // The result of Install is not used here; its failures are only logged.
    if (!IsCurrent())
        Install();
}

bool CompareLanguageLabels(const CLanguage* a, const CLanguage* b)
{
    const std::string left = a->GetLabel();
    const std::string right = b->GetLabel();
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char l = UpperByte(left[i]);
        const unsigned char r = UpperByte(right[i]);
        if (l != r)
            return l < r;
    }
    // When one label is a prefix of the other, the shorter sorts first: for "Eng" and "english"
    // the first three bytes match, so "Eng" sorts before. For "abc" and "ABD", 'C' < 'D' decides.
    return left.size() < right.size();
}
