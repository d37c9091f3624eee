// The languages of the program, the current one, the phrase look-up every translated text goes
// through, and the language store in the common folder that the languages are read from.
#pragma once

#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "shared/foundation/Subject.h"

class CLanguage;
struct SFileStore;

// Owns its languages. Observers hear NOTIFY_UNKNOWN when the current language
// changes (none being a value too). With no current language every look-up
// returns its reference. GUI thread only.
class CLanguageManager : public CSubject
{
public:
    CLanguageManager();
    ~CLanguageManager() override;

    CLanguageManager(const CLanguageManager&) = delete;
    CLanguageManager& operator=(const CLanguageManager&) = delete;

    // The current language's phrase for the reference, else the reference; with
    // upper set, upper-cased (ASCII letters only).
    std::string GetPhrase(const std::string& reference, bool upper) const;

    // Makes the language of that label (ignoring case) current, or none when no
    // language has it; notifies NOTIFY_UNKNOWN only when the current one changed.
    void SetLanguage(const std::string& label);
    // The first language whose label equals the given one ignoring case, or null.
    CLanguage* FindLanguage(const std::string& label) const;
    CLanguage* GetLanguage(unsigned int index) const;
    unsigned int GetLanguageCount() const { return static_cast<unsigned int>(mLanguages.size()); }
    bool IsCurrentLanguage(const CLanguage* language) const;
    std::string GetCurrentLabel() const;
    // The language's position in the list, -1 when not listed.
    int IndexOf(const CLanguage* language) const;

    // Appends a language and takes ownership of it; null, or one already listed, is ignored.
    // For the language-file loader; the caller checks the label with FindLanguage first.
    void AddLanguage(CLanguage* language);
    // Deletes every language; none is current afterwards. Observers are not told:
    // a loader that clears calls SetLanguage afterwards.
    void ClearLanguages();

    // Logs, for every reference some language lacks, each language without it
    // (a reference held in another case counts as present).
    void ReportMissingPhrases() const;

    // The installed-languages folder: the application folder's "languages".
    std::string GetFolder() const { return mFolder; }

    // The language store: "Languages" in the common folder with "Factory" (copies of the
    // installed-languages folder's "*.xml" files), "User" (the user's own files, never emptied)
    // and "version.txt" (the program version that installed it).
    static const char* const kStoreFolder;    // "Languages"
    static const char* const kFactoryFolder;  // "Languages/Factory"
    static const char* const kUserFolder;     // "Languages/User"
    static const char* const kVersionFile;    // "Languages/version.txt"

    // Reads one language file: under its first "show" element, every child element of every
    // "languages" element is a language named by its "label", and every child element of a
    // language is a phrase: its "ref" and its text. A label already listed (ignoring case) takes
    // the phrases into that language. An unreadable or malformed file adds nothing and is logged;
    // an element without its attribute or text is skipped and logged.
    void LoadFile(const std::string& path);
    // Replaces the languages with those of the store's "*.xml" files, Factory before User (so a
    // factory phrase wins over a user's one), sorts them by label and makes "english" current.
    // Reads nothing without an absolute common folder.
    void Load();
    // True when the store's folders and version file are there (links do not count) and the
    // version file names this program's version or a newer one. False without an absolute
    // common folder.
    bool IsCurrent() const;
    // Makes the store's folders, empties Factory, copies the installed-languages folder's "*.xml"
    // files into it and, only when all of that succeeded, writes the version file, so an
    // incomplete store is installed again next time. Failures are logged, never thrown. Without
    // an absolute common folder, or when "Languages" is a link, nothing is touched. True when
    // the store is complete.
    bool Install();
    // Install unless IsCurrent.
    void UpdateUserFolder();

    // The store's path in the current common folder; empty without an absolute common folder.
    static boost::filesystem::path GetStorePath(const char* relative);
    // The store's paths; empty without an absolute common folder.
    static SFileStore GetStore();

private:
    std::vector<CLanguage*> mLanguages;
    CLanguage* mCurrent;
    std::string mFolder;
};

// True when a's label sorts before b's: compared upper-cased byte by byte, a
// prefix before the longer label.
bool CompareLanguageLabels(const CLanguage* a, const CLanguage* b);

// The program's language manager; null while there is none. The application object
// creates it after the logger and deletes it at the end.
extern CLanguageManager* gLanguageManager;
