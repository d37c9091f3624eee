// Fuzzes the language file: CLanguageManager::LoadFile on the input written as a file in a
// scratch "User" folder, as the user's own language files are read.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/filesystem/operations.hpp>

#include "harness/FuzzSupport.h"
#include "shared/resources/Language.h"
#include "shared/resources/LanguageManager.h"

namespace
{
const std::string& FilePath()
{
    static const std::string path = []
    {
        const std::string folder = fuzz::ScratchFolder() + "/User";
        boost::filesystem::create_directories(folder);
        return folder + "/mine.xml";
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = FilePath();
    fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    CLanguageManager manager;
    manager.LoadFile(path);
    // Labels are unique ignoring case, every language is found by its label and holds the
    // references it lists, and the current language can be set to each.
    const unsigned count = manager.GetLanguageCount();
    for (unsigned i = 0; i < count; ++i)
    {
        CLanguage* language = manager.GetLanguage(i);
        if (language == nullptr || manager.FindLanguage(language->GetLabel()) != language
            || language->GetIndex() != int(i) || language->GetFileStem() != "mine")
        {
            __builtin_trap();
        }
        for (const CLanguage::TPhraseMap::value_type& phrase : language->GetPhrases())
        {
            if (!language->HasPhrase(phrase.first, true))
            {
                __builtin_trap();
            }
        }
        manager.SetLanguage(language->GetLabel());
        if (!manager.IsCurrentLanguage(language))
        {
            __builtin_trap();
        }
        if (language->GetPhraseCount() != 0)
        {
            const std::string reference = language->GetReference(0);
            if (manager.GetPhrase(reference, false) != language->GetPhrases().at(reference))
            {
                __builtin_trap();
            }
        }
    }
    return 0;
}
