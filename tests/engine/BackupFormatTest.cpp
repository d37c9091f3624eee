// The writer writes nothing the description of a backup does not hold, each thing in its place.
#include "engine/BackupFixture.h"
#include "engine/BackupFormat.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace
{
using Format = CBackupFormat;

// "element" or "element@attribute": what a file holds, by name.
std::string Named(const char* element, const char* attribute = nullptr)
{
    return std::string(element) + (attribute != nullptr ? std::string("@") + attribute : std::string());
}

// The position of `name` among the form's names from `from` on; npos when it is not there.
std::size_t FindFrom(const std::array<const char*, Format::kMostNames>& names, const std::string& name,
                     std::size_t from)
{
    for (std::size_t i = from; i < names.size(); ++i)
    {
        if (names[i] != nullptr && name == names[i])
        {
            return i;
        }
    }
    return std::string::npos;
}

// Checks the element and all below it against the description: its attributes and, where each
// stands once, its children in the description's order; text only where it holds text. What was
// written goes to `written`.
void ExpectAsDescribed(const TiXmlElement& element, const Format::CForm& form, const std::string& where,
                       std::set<std::string>& written)
{
    written.insert(Named(form.name));
    std::size_t next = 0;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        const std::size_t at = FindFrom(form.attributes, attribute->Name(), next);
        EXPECT_NE(at, std::string::npos) << where << " has the attribute \"" << attribute->Name()
                                         << "\" out of the description's place";
        next = at == std::string::npos ? next : at + 1;
        written.insert(Named(form.name, attribute->Name()));
    }
    next = 0;
    for (const TiXmlNode* node = element.FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const TiXmlElement* child = node->ToElement();
        if (child == nullptr)
        {
            const bool blank = node->ValueStr().find_first_not_of(" \t\r\n") == std::string::npos;
            EXPECT_TRUE(node->ToText() != nullptr && (form.holdsText || blank)) << where << " holds text or markup";
            continue;
        }
        const std::size_t at = FindFrom(form.children, child->ValueStr(), form.repeated ? 0 : next);
        const Format::CForm* inner = Format::Find(child->Value());
        EXPECT_TRUE(at != std::string::npos && inner != nullptr)
            << where << " holds \"" << child->ValueStr() << "\" out of the description's place";
        if (at != std::string::npos && inner != nullptr)
        {
            next = at + 1;
            ExpectAsDescribed(*child, *inner, where + "/" + child->ValueStr(), written);
        }
    }
}
}

class BackupFormatTest : public CTwoUnitFixture
{
};

// A backup of a unit with every kind of list, action and task (touch-panel lists and others,
// lists without actions, actions without tasks) holds only what the description holds, and all
// of it but the scene labels, which the writer leaves out.
TEST_F(BackupFormatTest, TheWriterWritesOnlyWhatTheDescriptionHolds)
{
    ASSERT_TRUE(mHost.ChangeUnit(0, [](CFakeUnitState& unit) {
        unit.AddSampleActionLists();
        CFakeActionList empty;
        empty.source = "Empty";
        unit.actionLists.push_back(empty);
        CFakeActionList bare;
        bare.source = "kestrivanol";
        bare.enabled = false;
        bare.actions.push_back(CFakeAction{"No tasks", "1", "0x102030", "", "", "0", {}});
        unit.actionLists.push_back(bare);
    }));
    CVind source(mManager.get(), AddressOf(0));
    ASSERT_EQ(Run(source, TMessageId::ccBackup).size(), 1u);

    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(File().string().c_str())) << document.ErrorDesc();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ValueStr(), Format::kRoot);
    EXPECT_EQ(root->NextSiblingElement(), nullptr);
    std::set<std::string> written;
    ExpectAsDescribed(*root, *Format::Find(Format::kRoot), Format::kRoot, written);

    std::set<std::string> described;
    for (const Format::CForm& form : Format::kForms)
    {
        if (std::string(form.name) == Format::kScene)
        {
            continue;
        }
        described.insert(Named(form.name));
        for (const char* attribute : form.attributes)
        {
            if (attribute != nullptr)
            {
                described.insert(Named(form.name, attribute));
            }
        }
    }
    EXPECT_EQ(written, described);
}
