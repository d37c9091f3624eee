// The one description of what a backup file may hold, shared by its writer and its reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/Vind.h"

class TiXmlElement;

// Every element a backup holds, its attributes and its children, in the writer's order. The
// writer names its elements and attributes by these constants; the check reads the table.
struct CBackupElements
{
    // The root and its attributes.
    static constexpr const char* kRoot = "backup";
    static constexpr const char* kDevice = "device";
    static constexpr const char* kFirmware = "version_firmware";
    // The root's "device" of every backup: the kind of unit (CVind::GetTypeName) it restores to.
    static constexpr const char* kDeviceName = "Kalvind";
    // "settings" and its seven values, each an element holding its text.
    static constexpr const char* kSettings = "settings";
    static constexpr const char* kIp = "ip";
    static constexpr const char* kSubnet = "subnet";
    static constexpr const char* kMac = "mac";
    static constexpr const char* kPcbSerial = "pcb_serial";
    static constexpr const char* kLabel = "label";
    static constexpr const char* kMemories = "memories";
    static constexpr const char* kDuplicate = "duplicate";
    // The action lists.
    static constexpr const char* kActions = "actions";
    static constexpr const char* kActionList = "actionlist";
    static constexpr const char* kEnabled = "enabled";
    static constexpr const char* kSource = "source";
    static constexpr const char* kAction = "action";
    // kLabel names the action's label attribute too.
    static constexpr const char* kType = "type";
    static constexpr const char* kColour = "colour";
    static constexpr const char* kTrigger = "trigger";
    static constexpr const char* kValue = "value";
    static constexpr const char* kFlank = "flank";
    static constexpr const char* kTasks = "tasks";
    static constexpr const char* kTask = "task";
    static constexpr const char* kFeature = "feature";
    static constexpr const char* kFunction = "function";
    // The file spells the parameter attributes without the second "e".
    static constexpr const char* kParameter0 = "paramter0";
    static constexpr const char* kParameter1 = "paramter1";
    // The scene labels (the writer leaves "scenes" empty).
    static constexpr const char* kScenes = "scenes";
    static constexpr const char* kScene = "scene";

    static constexpr std::size_t kMostNames = 7;
    // One element: its attributes and child elements in the writer's order (unused places null);
    // its children stand at most once each unless `repeated`; `holdsText`: its content is one text.
    struct CForm
    {
        const char* name;
        std::array<const char*, kMostNames> attributes;
        std::array<const char*, kMostNames> children;
        bool repeated;
        bool holdsText;

        bool HasAttribute(const char* attribute) const { return Holds(attributes, attribute); }
        bool HasChild(const char* child) const { return Holds(children, child); }
        constexpr std::size_t AttributeCount() const { return Count(attributes); }
        constexpr std::size_t ChildCount() const { return Count(children); }
    };
    static constexpr std::size_t kFormCount = 17;
    static constexpr std::array<CForm, kFormCount> kForms = {{
        {kRoot, {kDevice, kFirmware}, {kSettings, kActions, kScenes}, false, false},
        {kSettings, {}, {kIp, kSubnet, kMac, kPcbSerial, kLabel, kMemories, kDuplicate}, false, false},
        {kIp, {}, {}, false, true},
        {kSubnet, {}, {}, false, true},
        {kMac, {}, {}, false, true},
        {kPcbSerial, {}, {}, false, true},
        {kLabel, {}, {}, false, true},
        {kMemories, {}, {}, false, true},
        {kDuplicate, {}, {}, false, true},
        {kActions, {}, {kActionList}, true, false},
        {kActionList, {kEnabled, kSource}, {kAction}, true, false},
        {kAction, {kLabel, kType, kColour}, {kTrigger, kTasks}, false, false},
        {kTrigger, {kType, kValue, kFlank}, {}, false, false},
        {kTasks, {}, {kTask}, true, false},
        {kTask, {kType, kFeature, kFunction, kParameter0, kParameter1}, {}, false, false},
        {kScenes, {}, {kScene}, true, false},
        {kScene, {kLabel}, {}, false, false},
    }};
    // The form of the element so named; null for a name no backup holds.
    static const CForm* Find(const char* name);

protected:
    static bool Holds(const std::array<const char*, kMostNames>& names, const char* name)
    {
        for (const char* held : names)
        {
            if (held != nullptr && std::strcmp(held, name) == 0)
            {
                return true;
            }
        }
        return false;
    }
    static constexpr std::size_t Count(const std::array<const char*, kMostNames>& names)
    {
        std::size_t count = 0;
        for (const char* held : names)
        {
            count += held != nullptr ? 1 : 0;
        }
        return count;
    }
    static constexpr bool SameName(const char* a, const char* b)
    {
        while (*a != '\0' && *a == *b)
        {
            ++a;
            ++b;
        }
        return *a == *b;
    }
    static constexpr const CForm& Form(const char* name)
    {
        for (const CForm& form : kForms)
        {
            if (SameName(form.name, name))
            {
                return form;
            }
        }
        // Only ever evaluated while compiling (only the bounds below use it; it is protected for
        // that): a name without a form stops the build rather than count a bound from another
        // element.
        throw std::logic_error("a backup has no element of that name");
    }
    static constexpr bool NamesDiffer()
    {
        for (std::size_t i = 0; i < kFormCount; ++i)
        {
            for (std::size_t j = i + 1; j < kFormCount; ++j)
            {
                if (SameName(kForms[i].name, kForms[j].name))
                {
                    return false;
                }
            }
        }
        return true;
    }
    static constexpr std::size_t MostAttributes()
    {
        std::size_t most = 0;
        for (const CForm& form : kForms)
        {
            most = form.AttributeCount() > most ? form.AttributeCount() : most;
        }
        return most;
    }
};

// The description and the bounds that follow from it: the scan's bounds and the check's lists come
// from the same table as the writer's names, so neither can drift from the other. (The table is a
// class of its own so that the bounds below can be counted from it while compiling.)
class CBackupFormat : public CBackupElements
{
public:
    // The check finds an element's form by its name alone.
    static_assert(NamesDiffer(), "two forms of a backup share a name");

    // A restore takes what a download can bring in from a unit, and so what a backup can hold:
    // at most kMaxDownloadCount lists, actions of a list and tasks of an action, and
    // kMaxDownloadItems of them in all. A file beyond is refused whole, before "samcl".
    static constexpr std::uint32_t kMaxCount = CVind::kMaxDownloadCount;
    static constexpr std::uint32_t kMaxItems = CVind::kMaxDownloadItems;
    // Elements of a backup: those that stand once (the root, its children and the settings'
    // values), and for each list, action or task at most an action with its children.
    static constexpr std::size_t kMaxElements = 1 + Form(kRoot).ChildCount() + Form(kSettings).ChildCount()
                                                + (1 + Form(kAction).ChildCount()) * std::size_t(kMaxItems);
    // Most attributes of one element, and a few more for margin.
    static constexpr std::size_t kMaxAttributes = MostAttributes() + 3;
    // Longest value a unit gives: a reply datagram less its five-letter word. A longer text in
    // the file is refused: no unit could have given it, and no command could carry it back.
    static constexpr std::size_t kMaxTextBytes = CVind::kReceiveBufferBytes - 5;
    // Each byte of a value takes at most six in the file ("&#x01;", "&quot;").
    static constexpr std::size_t kMaxEscapedByteLength = 6;
    static constexpr std::size_t kMaxWrittenTextBytes = kMaxTextBytes * kMaxEscapedByteLength;
    // Longest file a backup can be: every list, action and task holds at most as many texts as an
    // element has attributes, and the settings their seven values, each at most kMaxWrittenTextBytes
    // long in the file; each element adds its name, attribute names and indentation. An eighth more for
    // margin. A larger file is refused before it is read.
    static constexpr std::uintmax_t kElementBytes = 256;
    static constexpr std::uintmax_t kMaxFileBytes =
        (kMaxElements * kElementBytes
         + (MostAttributes() * std::uintmax_t(kMaxItems) + Form(kSettings).ChildCount()) * kMaxWrittenTextBytes)
        * 9 / 8;
    // Deepest nesting of elements a restore reads (a backup nests six deep): the XML library
    // parses by recursion, so a deeper file is refused before it is parsed.
    static constexpr std::size_t kMaxNestingDepth = 16;

    // What a refusal says of the file, shared by the scan and the check: a piece of it quoted,
    // its bytes up to a bound, non-printing ones as "?"; and " (line 12)" for a position.
    static std::string Quoted(const std::string& text);
    static std::string AtLine(const std::string& text, std::size_t position);
    // The element's first child when it is text; empty otherwise.
    static std::string ElementText(const TiXmlElement* element);
};
