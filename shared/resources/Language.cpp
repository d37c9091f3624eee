// One language: a table from reference texts (the English wording) to phrases.
#include "shared/resources/Language.h"

#include "shared/foundation/Logger.h"
#include "shared/foundation/Util.h"
#include "shared/resources/LanguageManager.h"

namespace
{
const char* const kSender = "Language";

// Only the ASCII letters 'a' to 'z' change; every other byte, including each byte of a multi-byte
// UTF-8 character, passes through unchanged. So references match ignoring case only in their ASCII
// letters.
char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = ToUpperAscii(c);
    return text;
}
}

CLanguage::CLanguage(CLanguageManager* manager, const std::string& label, const std::string& fileStem)
    : mLabel(label), mFileStem(fileStem), mManager(manager)
{
}

int CLanguage::GetIndex() const
{
    // IndexOf scans the manager's list by pointer, so the value can change when the manager
    // re-sorts or reloads its languages.
    return mManager ? mManager->IndexOf(this) : -1;
}

std::string CLanguage::Capitalise(const std::string& text)
{
    std::string result = text;
    // For example, "hELLO wORLD" becomes "Hello world". Only the first byte is raised, and an
    // empty text stays empty.
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = i == 0 ? ToUpperAscii(result[i]) : ToLowerAscii(result[i]);
    return result;
}

bool CLanguage::AddPhrase(const std::string& reference, const std::string& phrase)
{
    const std::string upper = UpperCase(reference);
    // An exact repeat is refused too, since it has the same upper-cased key. Both maps are written
    // together below, so each index entry names a key of mPhrases.
    if (mUpperIndex.count(upper) != 0)
    {
        if (gLogger)
            gLogger->Log(kSender, "[" + mLabel + "] duplicate : \"" + reference + "\"", 1);
        return false;
    }
    mPhrases[reference] = phrase;
    mUpperIndex[upper] = reference;
    return true;
}

const std::string* CLanguage::Lookup(const std::string& reference, bool quick) const
{
    // The forms are tried in this order and the first hit wins. "save file" tries "save file",
    // then "Save file", then whatever Util::TitleCase makes of it.
    for (const std::string& key : {reference, Capitalise(reference), Util::TitleCase(reference)})
    {
        const TPhraseMap::const_iterator found = mPhrases.find(key);
        if (found != mPhrases.end())
            return &found->second;
    }
    if (quick)
        return nullptr;
    // References are unique ignoring case, so the index holds the only candidate.
    const std::map<std::string, std::string>::const_iterator stored = mUpperIndex.find(UpperCase(reference));
    if (stored == mUpperIndex.end())
        return nullptr;
    // No end check is needed here: AddPhrase stores every index value as a key of mPhrases, and
    // nothing removes keys.
    return &mPhrases.find(stored->second)->second;
}

std::string CLanguage::GetPhrase(const std::string& reference) const
{
    if (const std::string* phrase = Lookup(reference, false))
        return *phrase;
    if (gLogger)
        gLogger->Log(kSender, "[" + mLabel + "] not found : \"" + reference + "\"", 1);
    // The reference itself comes back, so an untranslated text still shows in its English wording.
    return reference;
}

bool CLanguage::HasPhrase(const std::string& reference, bool quick) const
{
    return Lookup(reference, quick) != nullptr;
}

std::string CLanguage::GetReference(unsigned int position) const
{
    if (position >= mPhrases.size())
        return std::string();
    TPhraseMap::const_iterator it = mPhrases.begin();
    // std::advance walks the map one node at a time, so visiting every position this way costs
    // time quadratic in the phrase count.
    std::advance(it, position);
    return it->first;
}
