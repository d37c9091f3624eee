// The languages of the program, the current one, and the phrase look-up every translated text goes through.
#include "shared/resources/LanguageManager.h"

#include <algorithm>
#include <map>

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/NameLookup.h"
#include "shared/foundation/Notify.h"
#include "shared/resources/Language.h"

CLanguageManager* gLanguageManager = nullptr;

namespace
{
const char* const kSender = "LanguageManager";

unsigned char UpperByte(char c)
{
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
    if (language == mCurrent)
        return;
    mCurrent = language;
    Notify(NOTIFY_UNKNOWN);
}

CLanguage* CLanguageManager::FindLanguage(const std::string& label) const
{
    for (CLanguage* language : mLanguages)
    {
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
    if (language && IndexOf(language) < 0)
        mLanguages.push_back(language);
}

void CLanguageManager::ClearLanguages()
{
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
    return left.size() < right.size();
}
