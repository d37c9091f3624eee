// One language: a table from reference texts (the English wording) to phrases.
#pragma once

#include <map>
#include <string>

class CLanguageManager;

// References are stored exactly as added and kept in byte order. No two
// references are equal ignoring case: a later one is a duplicate and is refused.
class CLanguage
{
public:
    typedef std::map<std::string, std::string> TPhraseMap;

    // The manager is not owned; it may be null.
    CLanguage(CLanguageManager* manager, const std::string& label, const std::string& fileStem);

    std::string GetLabel() const { return mLabel; }
    std::string GetFileStem() const { return mFileStem; }
    // The language's position in its manager's list; -1 without a manager or when not listed.
    int GetIndex() const;

    // Adds the pair unless a reference equal to it ignoring case is stored: that one
    // keeps its phrase and the duplicate is logged. Returns true when the pair was added.
    bool AddPhrase(const std::string& reference, const std::string& phrase);
    // The phrase stored under the reference, tried as given, capitalised ("Abc"),
    // in title form ("Abc Def"), then ignoring case; else the reference itself,
    // with a "not found" line in the log.
    std::string GetPhrase(const std::string& reference) const;
    // True when GetPhrase would find a phrase; quick leaves out the scan ignoring case.
    // Logs nothing.
    bool HasPhrase(const std::string& reference, bool quick) const;

    unsigned int GetPhraseCount() const { return static_cast<unsigned int>(mPhrases.size()); }
    // The reference at that position in byte order; "" when out of range.
    std::string GetReference(unsigned int position) const;
    const TPhraseMap& GetPhrases() const { return mPhrases; }

    // The first character upper-cased, the others lower-cased (ASCII letters only).
    static std::string Capitalise(const std::string& text);

private:
    // Finds the reference by the quick forms (as given, capitalised, title form),
    // then, unless quick, ignoring case. Null when none matches.
    const std::string* Lookup(const std::string& reference, bool quick) const;

    std::string mLabel;
    std::string mFileStem;
    CLanguageManager* mManager;
    TPhraseMap mPhrases;
    // Upper-cased reference to the reference as stored.
    std::map<std::string, std::string> mUpperIndex;
};
