// Tests of the action-list tree (lists, actions, tasks, scene slots) and its XML elements.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "engine/Action.h"
#include "engine/ActionList.h"
#include "engine/LabelItem.h"
#include "engine/Task.h"

namespace
{
// Serializes an element with TinyXML's default printer: four-space indent and a newline after each
// element, as the expected strings show.
std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.Str();
}

// Parses a document and returns its root element (owned by the document).
const TiXmlElement* Root(TiXmlDocument& document, const std::string& text)
{
    // Parse errors are not checked; RootElement gives null when nothing parsed, which the readers
    // below also take.
    document.Parse(text.c_str());
    return document.RootElement();
}

// One action with every field set and one task, so the write and read tests can expect each value
// in the XML.
void FillStartAction(CAction* action)
{
    action->SetLabel("Start");
    action->SetType("2");
    action->SetColour(CColour8(255, 128, 0));
    action->SetTriggerType("9");
    action->SetTriggerValue("12");
    action->SetTriggerFlank("1");
    CTask* task = action->AddTask();
    task->SetType("3");
    task->SetFeature("4");
    task->SetFunction("5");
    task->SetParameter0("6");
    task->SetParameter1("7");
}
}

TEST(ActionListTest, NewObjectsAreEmptyAndOwnerless)
{
    // A list with no owner has index -1, is enabled, has an empty source and holds no actions;
    // GetAction out of range gives null.
    CActionList list(nullptr);
    EXPECT_EQ(list.GetSource(), "");
    EXPECT_TRUE(list.GetEnabled());
    EXPECT_EQ(list.GetActionCount(), 0u);
    EXPECT_EQ(list.GetIndex(), -1);
    EXPECT_EQ(list.GetAction(0), nullptr);

    CAction* action = list.AddAction();
    EXPECT_EQ(action->GetOwner(), &list);
    // A new action's colour is black with full alpha.
    EXPECT_EQ(action->GetColour(), CColour8(0, 0, 0, 255));
    EXPECT_EQ(action->GetLabel() + action->GetType() + action->GetTriggerType() + action->GetTriggerValue()
                  + action->GetTriggerFlank(),
              "");
    CTask* task = action->AddTask();
    EXPECT_EQ(task->GetOwner(), action);
    EXPECT_EQ(task->GetType() + task->GetFeature() + task->GetFunction() + task->GetParameter0()
                  + task->GetParameter1(),
              "");

    // A scene slot with no owner likewise has index -1 and an empty label.
    CLabelItem slot(nullptr);
    EXPECT_EQ(slot.GetLabel(), "");
    EXPECT_EQ(slot.GetIndex(), -1);
}

TEST(ActionListTest, PositionsFollowAddAndRemove)
{
    CActionList list(nullptr);
    // Each added action's index is its position and stays in step with removals.
    CAction* first = list.AddAction();
    CAction* second = list.AddAction();
    CAction* third = list.AddAction();
    EXPECT_EQ(list.GetActionCount(), 3u);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(third->GetIndex(), 2);
    EXPECT_EQ(list.GetAction(3), nullptr);

    // An index equal to the count changes nothing.
    list.RemoveAction(3);
    EXPECT_EQ(list.GetActionCount(), 3u);

    // Removing the first moves the others down.
    list.RemoveAction(0);
    ASSERT_EQ(list.GetActionCount(), 2u);
    EXPECT_EQ(list.GetAction(0), second);
    EXPECT_EQ(list.GetAction(1), third);
    EXPECT_EQ(second->GetIndex(), 0);
    EXPECT_EQ(third->GetIndex(), 1);

    CActionList other(nullptr);
    // A pointer the list does not hold, or null, gives -1 rather than a position.
    EXPECT_EQ(other.IndexOf(second), -1);
    EXPECT_EQ(other.IndexOf(nullptr), -1);

    CTask* taskA = second->AddTask();
    CTask* taskB = second->AddTask();
    EXPECT_EQ(taskB->GetIndex(), 1);
    EXPECT_EQ(second->GetTask(2), nullptr);
    // Removing at index 2 of two tasks is out of range and leaves both in place.
    second->RemoveTask(2);
    EXPECT_EQ(second->GetTaskCount(), 2u);
    second->RemoveTask(0);
    EXPECT_EQ(second->GetTaskCount(), 1u);
    EXPECT_EQ(taskB->GetIndex(), 0);
    EXPECT_EQ(third->IndexOf(taskB), -1);
    (void)taskA;  // deleted by RemoveTask; the sanitizer build checks that nothing leaks
}

TEST(ActionListTest, TouchPanelSourceIgnoresCaseButNotLength)
{
    // The source counts as a touch panel only when it equals one fixed name, ignoring case. A
    // leading or trailing space or a shorter string fails.
    const struct
    {
        const char* source;
        bool touchPanel;
    } cases[] = {
        {"Kestrivanol", true},  {"KESTRIVANOL", true}, {"kestrivanol", true},
        {"Kestrivanol ", false}, {" Kestrivanol", false}, {"Kestrivano", false},
        {"", false},             {"Show", false},
    };
    for (const auto& c : cases)
    {
        CActionList list(nullptr);
        list.SetSource(c.source);
        EXPECT_EQ(list.IsTouchPanel(), c.touchPanel) << "source \"" << c.source << "\"";
    }
}

// A touch-panel list writes each action's type and colour as 0xRRGGBB without alpha, and its
// trigger carries only the flank.
TEST(ActionListTest, WritesTouchPanelListWithTypeColourAndFlankOnly)
{
    CActionList list(nullptr);
    list.SetSource("Kestrivanol");
    FillStartAction(list.AddAction());

    TiXmlElement element("actionlist");
    list.WriteXml(&element);
    EXPECT_EQ(Print(element),
              "<actionlist enabled=\"true\" source=\"Kestrivanol\">\n"
              "    <action label=\"Start\" type=\"2\" colour=\"0xFF8000\">\n"
              "        <trigger flank=\"1\" />\n"
              "        <tasks>\n"
              "            <task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />\n"
              "        </tasks>\n"
              "    </action>\n"
              "</actionlist>\n");
}

// Any other source, empty included, writes only the label on the action and all three trigger
// attributes even when they are empty. An action with no tasks still writes an empty tasks
// element, and enabled is written as "false".
TEST(ActionListTest, WritesOtherListsWithFullTrigger)
{
    for (const char* source : {"Show", ""})
    {
        CActionList list(nullptr);
        list.SetSource(source);
        list.SetEnabled(false);
        FillStartAction(list.AddAction());
        list.AddAction()->SetLabel("Empty");

        TiXmlElement element("actionlist");
        list.WriteXml(&element);
        EXPECT_EQ(Print(element),
                  std::string("<actionlist enabled=\"false\" source=\"") + source + "\">\n"
                  "    <action label=\"Start\">\n"
                  "        <trigger type=\"9\" value=\"12\" flank=\"1\" />\n"
                  "        <tasks>\n"
                  "            <task type=\"3\" feature=\"4\" function=\"5\" paramter0=\"6\" paramter1=\"7\" />\n"
                  "        </tasks>\n"
                  "    </action>\n"
                  "    <action label=\"Empty\">\n"
                  "        <trigger type=\"\" value=\"\" flank=\"\" />\n"
                  "        <tasks />\n"
                  "    </action>\n"
                  "</actionlist>\n")
            << "source \"" << source << "\"";
    }
}

// Each writer returns at once on a null element; the test passes by not crashing.
TEST(ActionListTest, WriteToNullElementDoesNothing)
{
    CActionList list(nullptr);
    FillStartAction(list.AddAction());
    list.WriteXml(nullptr);
    list.GetAction(0)->WriteXml(nullptr);
    list.GetAction(0)->GetTask(0)->WriteXml(nullptr);
    CLabelItem(nullptr).WriteLabel(nullptr);
}

// Trigger type and value are not written for a touch-panel list, so the copy is checked only on
// what was written.
TEST(ActionListTest, WrittenListReadsBackTheSame)
{
    CActionList original(nullptr);
    original.SetSource("Kestrivanol");
    FillStartAction(original.AddAction());
    TiXmlElement element("actionlist");
    original.WriteXml(&element);

    CActionList copy(nullptr);
    copy.ReadXml(&element);
    EXPECT_EQ(copy.GetSource(), "Kestrivanol");
    EXPECT_TRUE(copy.GetEnabled());
    ASSERT_EQ(copy.GetActionCount(), 1u);
    const CAction* action = copy.GetAction(0);
    EXPECT_EQ(action->GetLabel(), "Start");
    EXPECT_EQ(action->GetType(), "2");
    EXPECT_EQ(action->GetColour(), CColour8(255, 128, 0));
    EXPECT_EQ(action->GetTriggerFlank(), "1");
    ASSERT_EQ(action->GetTaskCount(), 1u);
    const CTask* task = action->GetTask(0);
    EXPECT_EQ(task->GetType(), "3");
    EXPECT_EQ(task->GetFeature(), "4");
    EXPECT_EQ(task->GetFunction(), "5");
    EXPECT_EQ(task->GetParameter0(), "6");
    EXPECT_EQ(task->GetParameter1(), "7");
}

TEST(ActionListTest, ReadingEnabledAndMissingAttributes)
{
    // Only the exact text "true" enables the list; any other value present, such as "True" or "1",
    // disables it. A missing attribute keeps the earlier state, and an empty source attribute does
    // set "".
    const struct
    {
        const char* xml;
        bool enabledBefore;
        bool enabledAfter;
        const char* sourceAfter;
    } cases[] = {
        {"<actionlist enabled=\"true\" source=\"A\" />", false, true, "A"},
        {"<actionlist enabled=\"True\" />", true, false, "old"},
        {"<actionlist enabled=\"1\" />", true, false, "old"},
        {"<actionlist source=\"\" />", false, false, ""},
        {"<actionlist />", true, true, "old"},
    };
    for (const auto& c : cases)
    {
        CActionList list(nullptr);
        list.SetSource("old");
        list.SetEnabled(c.enabledBefore);
        TiXmlDocument document;
        list.ReadXml(Root(document, c.xml));
        EXPECT_EQ(list.GetEnabled(), c.enabledAfter) << c.xml;
        EXPECT_EQ(list.GetSource(), c.sourceAfter) << c.xml;
    }
}

TEST(ActionListTest, ReadingReplacesActionsAndNullOnlyClears)
{
    // The list starts with two actions, a source and enabled false, to show what reading replaces
    // and what it keeps.
    CActionList list(nullptr);
    list.SetSource("Show");
    list.SetEnabled(false);
    FillStartAction(list.AddAction());
    list.AddAction();

    TiXmlDocument document;
    // Reading replaces all actions with one per action child, in order, skipping other elements.
    // Source and enabled keep their values when the element lacks them.
    list.ReadXml(Root(document, "<actionlist><action label=\"A\" /><other /><action label=\"B\" /></actionlist>"));
    ASSERT_EQ(list.GetActionCount(), 2u);
    EXPECT_EQ(list.GetAction(0)->GetLabel(), "A");
    EXPECT_EQ(list.GetAction(1)->GetLabel(), "B");
    EXPECT_EQ(list.GetSource(), "Show");

    // A null element clears the actions but leaves source and enabled unchanged.
    list.ReadXml(nullptr);
    EXPECT_EQ(list.GetActionCount(), 0u);
    EXPECT_EQ(list.GetSource(), "Show");
    EXPECT_FALSE(list.GetEnabled());
}

TEST(ActionListTest, ReadingAnAction)
{
    // Colours read as hex after "#" or "0x" in either case, with alpha set to 255, e.g. 0x0a0B0c
    // gives 10, 11, 12. Text that does not parse gives black rather than keeping the old colour,
    // and a missing attribute keeps it.
    const struct
    {
        const char* xml;
        CColour8 colour;
        unsigned tasks;
    } cases[] = {
        {"<action colour=\"#00FF00\" />", CColour8(0, 255, 0, 255), 0},
        {"<action colour=\"0x0a0B0c\" />", CColour8(10, 11, 12, 255), 0},
        {"<action colour=\"green\" />", CColour8(0, 0, 0, 255), 0},
        // Only "task" elements inside "tasks" count; several "tasks" all add.
        {"<action><tasks><task /><task /></tasks><task /></action>", CColour8(1, 2, 3, 4), 2},
        {"<action><tasks><task /></tasks><tasks><task /><note /></tasks></action>", CColour8(1, 2, 3, 4), 2},
    };
    for (const auto& c : cases)
    {
        CActionList list(nullptr);
        // Each case starts with three tasks, so the counts show reading replaces them.
        CAction* action = list.AddAction();
        action->SetColour(CColour8(1, 2, 3, 4));
        action->AddTask();
        action->AddTask();
        action->AddTask();
        TiXmlDocument document;
        action->ReadXml(Root(document, c.xml));
        EXPECT_EQ(action->GetColour(), c.colour) << c.xml;
        EXPECT_EQ(action->GetTaskCount(), c.tasks) << c.xml;
    }
}

TEST(ActionListTest, ReadingTriggersAndLabelsKeepsWhatIsMissing)
{
    CActionList list(nullptr);
    CAction* action = list.AddAction();
    action->SetLabel("keep");
    action->SetType("keep");
    action->SetTriggerType("t0");
    action->SetTriggerValue("v0");
    action->SetTriggerFlank("f0");

    TiXmlDocument document;
    // Each trigger element is read in turn, and only the attributes it has overwrite, so the
    // second one's flank wins. Label and type, absent from the element, are kept.
    action->ReadXml(Root(document, "<action><trigger value=\"v1\" /><trigger flank=\"f2\" /></action>"));
    EXPECT_EQ(action->GetLabel(), "keep");
    EXPECT_EQ(action->GetType(), "keep");
    EXPECT_EQ(action->GetTriggerType(), "t0");
    EXPECT_EQ(action->GetTriggerValue(), "v1");
    EXPECT_EQ(action->GetTriggerFlank(), "f2");

    // A node that is no element is not read.
    TiXmlText text("flank");
    action->ReadTrigger(&text);
    action->ReadTrigger(nullptr);
    EXPECT_EQ(action->GetTriggerFlank(), "f2");

    CTask* task = action->AddTask();
    task->SetFeature("keep");
    TiXmlDocument taskDocument;
    // The task reader takes the attribute names the writer uses, so "parameter0" is not read and
    // parameter0 stays at its empty default. The missing feature keeps "keep".
    task->ReadXml(Root(taskDocument, "<task type=\"a\" paramter1=\"z\" parameter0=\"ignored\" />"));
    EXPECT_EQ(task->GetType(), "a");
    EXPECT_EQ(task->GetFeature(), "keep");
    EXPECT_EQ(task->GetParameter0(), "");
    EXPECT_EQ(task->GetParameter1(), "z");
}

// Entities are decoded on read and escaped again on write. A slot element without a label, or a
// null element, leaves the label as it was.
TEST(ActionListTest, SceneSlotLabelAttribute)
{
    CLabelItem slot(nullptr);
    TiXmlDocument document;
    slot.ReadLabel(Root(document, "<scene label=\"Intro &amp; more\" />"));
    EXPECT_EQ(slot.GetLabel(), "Intro & more");

    TiXmlDocument without;
    slot.ReadLabel(Root(without, "<scene />"));
    slot.ReadLabel(nullptr);
    EXPECT_EQ(slot.GetLabel(), "Intro & more");

    TiXmlElement element("scene");
    slot.WriteLabel(&element);
    EXPECT_EQ(Print(element), "<scene label=\"Intro &amp; more\" />\n");
}
