// The selection: every operation's items, changed list and notifications, the maximum count, silent calls, release on destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/Selection.h"
#include "shared/foundation/Observer.h"

namespace {

// The selection holds int pointers; the ints are used only for their addresses.
typedef CSelection<int> TSel;

// Three globals give three fixed, distinct addresses that Names turns into letters.
int gA = 1, gB = 2, gC = 3;
int* const a = &gA;
int* const b = &gB;
int* const c = &gC;

// Records each code with the changed list as the observer saw it then.
class CCodeLog : public CObserver
{
public:
    // A null selection makes Update record codes only, without reading a changed list.
    explicit CCodeLog(TSel* selection) : mSelection(selection) {}
    void Update(CSubject*, int code) override
    {
        codes.push_back(code);
        // A snapshot of the changed list as it is at the time of the notification.
        if (mSelection != nullptr)
            changedSeen.push_back(mSelection->GetChanged());
    }
    std::vector<int> codes;
    std::vector<std::vector<int*>> changedSeen;

private:
    TSel* mSelection;
};

// Spells a list as letters: {c, nullptr, a} gives "c0a", and any other pointer gives "?".
std::string Names(const std::vector<int*>& items)
{
    std::string out;
    for (int* item : items)
        out += item == nullptr ? "0" : item == a ? "a" : item == b ? "b" : item == c ? "c" : "?";
    return out;
}

}  // namespace

TEST(SelectionTest, OperationsTable)
{
    struct TCase
    {
        const char* what;
        uint32_t maximum;
        std::vector<int*> before;  // added silently-free with AddList before observing
        std::function<void(TSel&)> run;
        // Both strings are expected Names spellings; codes are the expected notifications, in
        // order.
        const char* items;
        const char* changed;
        std::vector<int> codes;
    };
    // Short names keep the rows of the table readable.
    const int U = NOTIFY_UNKNOWN;
    const int L = NOTIFY_LIST;
    const TCase cases[] = {
        {"clear empty: nothing at all", 8, {}, [](TSel& s) { s.Clear(); }, "", "", {}},
        {"clear", 8, {a, b}, [](TSel& s) { s.Clear(); }, "", "ab", {U}},
        {"clear silent", 8, {a}, [](TSel& s) { s.Clear(true); }, "", "a", {}},
        {"select another", 8, {a}, [](TSel& s) { s.Select(b); }, "b", "ab", {U}},
        {"select the only one: nothing", 8, {a}, [](TSel& s) { s.Select(a); }, "a", "a", {}},
        {"select one of two", 8, {a, b}, [](TSel& s) { s.Select(b); }, "b", "a", {U}},
        {"select null on empty still notifies", 8, {}, [](TSel& s) { s.Select(nullptr); }, "", "", {U}},
        {"select with maximum 0", 0, {}, [](TSel& s) { s.Select(a); }, "", "", {U}},
        {"select silent", 8, {a, b}, [](TSel& s) { s.Select(c, true); }, "c", "abc", {}},
        {"add", 8, {a, b}, [](TSel& s) { s.Add(c); }, "abc", "c", {U}},
        {"add selected: nothing", 8, {a, b}, [](TSel& s) { s.Add(a); }, "ab", "ab", {}},
        {"add to a full selection", 2, {a, b}, [](TSel& s) { s.Add(c); }, "ab", "", {U}},
        {"add null", 8, {a}, [](TSel& s) { s.Add(nullptr); }, "a", "", {U}},
        {"remove leaves changed empty", 8, {a, b}, [](TSel& s) { s.Remove(a); }, "b", "", {U}},
        {"remove unselected: nothing", 8, {a, b}, [](TSel& s) { s.Remove(c); }, "ab", "ab", {}},
        {"remove null: nothing", 8, {a}, [](TSel& s) { s.Remove(nullptr); }, "a", "a", {}},
        {"toggle off", 8, {a, b}, [](TSel& s) { s.Toggle(a); }, "b", "a", {U}},
        {"toggle on", 8, {a, b}, [](TSel& s) { s.Toggle(c); }, "abc", "c", {U}},
        {"toggle on when full", 2, {a, b}, [](TSel& s) { s.Toggle(c); }, "ab", "", {U}},
        {"toggle silent", 8, {a, b}, [](TSel& s) { s.Toggle(a, true); }, "b", "a", {}},
        {"select list: repeats and nulls skipped", 8, {a, b}, [](TSel& s) { s.SelectList({c, a, c, nullptr}); }, "ca",
            "bc", {L}},
        {"select list, same items", 8, {a, b}, [](TSel& s) { s.SelectList({a, b}); }, "ab", "", {L}},
        {"select list, nothing on nothing", 8, {}, [](TSel& s) { s.SelectList({}); }, "", "", {}},
        {"select list of a null", 8, {}, [](TSel& s) { s.SelectList({nullptr}); }, "", "", {L}},
        {"select list up to the maximum", 2, {}, [](TSel& s) { s.SelectList({a, b, c}); }, "ab", "ab", {L}},
        {"add list", 8, {a, b}, [](TSel& s) { s.AddList({b, c}); }, "abc", "c", {L}},
        {"add list of selected items: silent", 8, {a, b}, [](TSel& s) { s.AddList({b, a}); }, "ab", "", {}},
        {"add list refused when full", 2, {a, b}, [](TSel& s) { s.AddList({c}); }, "ab", "", {L}},
        {"toggle list, empty: nothing", 8, {a}, [](TSel& s) { s.ToggleList({}); }, "a", "a", {}},
        {"toggle list: changed is the whole change", 8, {a, b}, [](TSel& s) { s.ToggleList({a, c}); }, "bc", "ac", {L}},
        {"toggle list twice the same", 8, {a}, [](TSel& s) { s.ToggleList({a, a}); }, "a", "", {L}},
        {"toggle list one item", 8, {a, b}, [](TSel& s) { s.ToggleList({b}); }, "a", "b", {L}},
    };
    for (const TCase& t : cases)
    {
        TSel selection(t.maximum);
        // The before items are added ahead of Observe, so their notifications are not logged.
        selection.AddList(t.before);
        CCodeLog log(&selection);
        log.Observe(&selection);
        t.run(selection);
        EXPECT_EQ(t.items, Names(selection.GetItems())) << t.what;
        EXPECT_EQ(t.changed, Names(selection.GetChanged())) << t.what;
        // Codes are compared in order, so a missing, extra or repeated notification fails the
        // case.
        EXPECT_EQ(t.codes, log.codes) << t.what;
        // Observers already see the final changed list.
        for (const auto& seen : log.changedSeen)
            EXPECT_EQ(t.changed, Names(seen)) << t.what;
        // The log detaches before the selection and the log leave scope at the end of the
        // iteration.
        log.Unobserve(&selection);
    }
}

TEST(SelectionTest, MembershipOrderAndRelease)
{
    // Allocated on the heap so the test can delete it while the log is still observing it.
    TSel* selection = new TSel(512);
    EXPECT_FALSE(selection->IsSelected(nullptr));
    EXPECT_EQ(512u, selection->GetMaximumCount());
    selection->Add(c);
    selection->Add(a);
    selection->Toggle(b);
    // Items keep the order they were added in, whether by Add or by Toggle.
    EXPECT_EQ("cab", Names(selection->GetItems()));
    EXPECT_TRUE(selection->IsSelected(a));
    selection->Remove(a);
    // Removing a leaves c and b in their earlier order.
    EXPECT_EQ("cb", Names(selection->GetItems()));
    EXPECT_FALSE(selection->IsSelected(a));

    // Null, so Update never reads from a selection that is being deleted.
    CCodeLog log(nullptr);
    log.Observe(selection);
    delete selection;
    // Deleting the selection notifies the observer with NOTIFY_RELEASE exactly twice, and with
    // nothing else.
    EXPECT_EQ(std::vector<int>({NOTIFY_RELEASE, NOTIFY_RELEASE}), log.codes);
}
