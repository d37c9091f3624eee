// The languages of the program, the current one, and the phrase look-up every translated text goes through.
#pragma once

#include <string>
#include <vector>

#include "shared/foundation/Subject.h"

class CLanguage;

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
