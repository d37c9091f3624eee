// Tests of the firmware selection dialog against firmware mirrors fed by hand: refresh on opening, layout, cells, choosing, keys, list changes.
#include "app/AppTestSupport.h"
#include "app/ProxyFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/screen/DialogFirmware.h"
#include "gui/AudioManager.h"
#include "gui/CaptionBar.h"
#include "gui/Edit.h"
#include "gui/Grid.h"
#include "gui/ViewButton.h"
#include "support/KeyCodes.h"

namespace
{
class DialogFirmwareTest : public ProxyFixture
{
protected:
    // Makes the firmware list hold these paths (size 1000 * (i + 1), date 2026-03-(i+1)).
    void GiveFirmwares(const std::vector<std::string>& paths)
    {
        // The manager's count reply is fed first, with index -1 as the manager-level slot, and
        // then each firmware's label, date and size under its own index. For example, i = 1 gives
        // date 2026-03-02 and size 2000.
        Feed(Reply(TModuleId::FirmwareManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(paths.size()))));
        for (std::size_t i = 0; i < paths.size(); ++i)
        {
            const std::int32_t index = std::int32_t(i);
            Feed(Reply(TModuleId::Firmware, TMessageId::GetLabel, index, CArgument(paths[i])));
            Feed(Reply(TModuleId::Firmware, TMessageId::ccGetDate, index, CArgument(MakeDate(2026, 3, unsigned(i) + 1))));
            Feed(Reply(TModuleId::Firmware, TMessageId::ccGetSize, index, CArgument(std::uint32_t(1000 * (i + 1)))));
        }
        // Anything the feeding caused is dropped, so Count and sent.size() only see what the
        // dialog sends afterwards, such as the Refresh sent on opening.
        sent.clear();
    }

    CDialogFirmware& Open(const std::string& title = "Select Firmware")
    {
        // The dialog is made with new and handed to root; tests close it by setting a result and
        // dispatching a tick rather than deleting it themselves.
        CDialogFirmware* dialog = new CDialogFirmware(&root, &proxy, title);
        root.OpenDialog(dialog, false);
        return *dialog;
    }

    // Returns whether the root handled the key; Enter and Escape act only on the release, so tests
    // check the press and the release separately.
    bool Key(bool down, std::uint32_t key) { return guitest::SendKey(root, down, key); }
    void Type(std::uint32_t key)
    {
        Key(true, key);
        Key(false, key);
    }

    // A press (and release) in the middle of a grid cell; row -1 is the header.
    void PressCell(CDialogFirmware& dialog, std::uint32_t column, std::int32_t row, bool twice = false)
    {
        CGrid* grid = dialog.GetGrid();
        // The row is clamped to 0 so CellRect is asked for a real row even for the header. A row
        // past the list, such as 5 or 7, still yields a point below the last row.
        const CRect cell = grid->CellRect(column, std::uint32_t(std::max(row, 0)));
        CPoint point = grid->GetScreenPosition() + CPoint(cell.GetX() + int32_t(cell.GetWidth() / 2),
            cell.GetY() + int32_t(cell.GetHeight() / 2));
        // For the header the point is 5 pixels into the column and 5 pixels below the grid's top,
        // instead of the middle of row 0.
        if (row < 0)
            point = grid->GetScreenPosition() + CPoint(cell.GetX() + 5, 5);
        guitest::ClickAt(root, point);
        // The double click follows the single press, as a real double click would.
        if (twice)
            root.DoubleClick(point, MOUSE_LEFT);
    }

    std::vector<std::string> Cell(CDialogFirmware& dialog, std::uint32_t row, bool& highlighted, CColour8& colour)
    {
        std::vector<std::string> texts;
        highlighted = false;
        for (std::uint32_t column = 0; column < 3; ++column)
        {
            std::string text;
            bool lit = false;
            // The shade is seeded with a marker colour, so a caller can tell whether GetCell wrote
            // a colour at all, for example for a row past the list.
            CColour8 shade(1, 2, 3, 255);
            std::vector<CImage> images;
            CDialogFirmware::GetCell(&dialog, dialog.GetGrid(), column, row, text, shade, lit, images);
            texts.push_back(text);
            // Each column overwrites these, so highlighted and colour report only the last column,
            // column 2.
            highlighted = lit;
            colour = shade;
        }
        return texts;
    }

    int Count(TModuleId module, TMessageId id) const
    {
        int n = 0;
        // Counts single messages, not macros: every message of every sent macro is checked for
        // both module and id.
        for (const CMacro& macro : sent)
            for (unsigned i = 0; i < macro.GetCount(); ++i)
                n += macro.GetMessageAt(i).GetModule() == module && macro.GetMessageAt(i).GetId() == id ? 1 : 0;
        return n;
    }

    CArea root{nullptr, CRect(0, 0, 800, 600)};
};

TEST_F(DialogFirmwareTest, OpeningRefreshesTheListAndLaysOutTheGridAndButtons)
{
    GiveFirmwares({"/store/Firmware/Factory/a.bin", "/store/Firmware/User/b.bin"});
    CDialogFirmware& dialog = Open();

    // Opening sends exactly one macro, and it holds the one Refresh.
    EXPECT_EQ(1, Count(TModuleId::FirmwareManager, TMessageId::Refresh));
    EXPECT_EQ(1u, sent.size());
    EXPECT_EQ(CRect(50, 150, 700, 300), dialog.GetRect());
    EXPECT_EQ("SELECT FIRMWARE", dialog.GetCaptionBar()->GetText());
    EXPECT_EQ("Select Firmware", dialog.GetOkButton()->GetText());
    // The three column widths, 342 + 90 + 90 = 522, fit inside the grid's width of 542.
    EXPECT_EQ(CRect(54, 0, 542, 300), dialog.GetGrid()->GetRect());
    EXPECT_EQ(342u, dialog.GetGrid()->GetColumnWidth(0));
    EXPECT_EQ(90u, dialog.GetGrid()->GetColumnWidth(1));
    EXPECT_EQ(90u, dialog.GetGrid()->GetColumnWidth(2));
    EXPECT_EQ(600, dialog.GetOkButton()->GetX());
    EXPECT_EQ(600, dialog.GetCancelButton()->GetX());
    // The cancel button's bottom is the dialog's height of 300, and OK sits above it but below y
    // 150.
    EXPECT_EQ(300, dialog.GetCancelButton()->GetBottom());
    EXPECT_LT(dialog.GetOkButton()->GetBottom(), dialog.GetCancelButton()->GetY());
    EXPECT_GT(dialog.GetOkButton()->GetY(), 150);
    EXPECT_EQ(2u, dialog.GetGrid()->GetRowCount());
    // OK starts disabled because no file is chosen yet.
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    EXPECT_EQ(nullptr, dialog.GetEdit());
    // One subject per listed firmware: 2 here, 3 after a third file appears, and fewer after a
    // count drop or a release.
    EXPECT_EQ(2u, dialog.GetObserved().subjects.size());

    // As the grid asks the dialog.
    EXPECT_EQ("FIRMWARE", dialog.GetGrid()->GetColumnTitle(0));
    // Titles come back upper case, as the caption does from "Select Firmware".
    EXPECT_EQ("SIZE", dialog.GetGrid()->GetColumnTitle(2));
}

TEST_F(DialogFirmwareTest, ScrollsToTheListsSelectionFromOneOn)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back("/store/Firmware/User/f" + std::to_string(i) + ".bin");
    GiveFirmwares(paths);

    struct TCase
    {
        float selection;
        bool scrolled;
    };
    for (const TCase& c : {TCase{0.0f, false}, TCase{30.0f, true}})
    {
        // The selection is fed as a float before opening, so the dialog has it when it scrolls on
        // opening. At 0 nothing scrolls; at 30 of 40 rows, row 30 must be visible.
        Feed(Reply(TModuleId::FirmwareManager, TMessageId::ccGetSelection, -1, CArgument(c.selection)));
        CDialogFirmware& dialog = Open();
        EXPECT_EQ(c.scrolled, dialog.GetGrid()->GetFirstVisibleRow() > 0) << c.selection;
        if (c.scrolled)
        {
            EXPECT_TRUE(dialog.GetGrid()->IsRowVisible(30));
        }
        // The dialog is closed before the next case so the next Open starts with a fresh dialog.
        dialog.SetResult(DIALOG_CANCEL);
        root.DispatchTick(0.1f);
    }
}

TEST_F(DialogFirmwareTest, CellsShowNameDateAndSizeAndHighlightTheChoice)
{
    GiveFirmwares({"/store/Firmware/Factory/kalvind-1.10.bin", "/store/Firmware/User/big.bin"});
    // Overrides the second firmware's size of 2000 with 5000000 before opening.
    Feed(Reply(TModuleId::Firmware, TMessageId::ccGetSize, 1, CArgument(std::uint32_t(5000000))));
    CDialogFirmware& dialog = Open();

    bool highlighted = true;
    CColour8 colour;
    // The name column shows only the part after the last slash, and the date is shown as
    // YYYY-MM-DD. A size of 1000 is shown as a plain number.
    EXPECT_EQ((std::vector<std::string>{"kalvind-1.10.bin", "2026-03-01", "1000"}), Cell(dialog, 0, highlighted, colour));
    EXPECT_FALSE(highlighted);
    EXPECT_EQ(dialog.GetForeground(), colour);
    // 5000000 / 1048576 is about 4.77, shown as "4MB", so the unit value is cut rather than
    // rounded.
    EXPECT_EQ((std::vector<std::string>{"big.bin", "2026-03-02", "4MB"}), Cell(dialog, 1, highlighted, colour));
    // A row past the list stays empty and untouched.
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), Cell(dialog, 2, highlighted, colour));
    // The marker colour survived, so GetCell wrote no colour for a row past the list.
    EXPECT_EQ(CColour8(1, 2, 3, 255), colour);

    PressCell(dialog, 0, 1);
    // Pressing any cell of a row chooses that row's full path, not the shown name.
    EXPECT_EQ("/store/Firmware/User/big.bin", dialog.GetSelectedName());
    Cell(dialog, 1, highlighted, colour);
    EXPECT_TRUE(highlighted);
    // The chosen row is drawn in the background colour, while other rows get the foreground
    // colour.
    EXPECT_EQ(dialog.GetBackground(), colour);
    Cell(dialog, 0, highlighted, colour);
    EXPECT_FALSE(highlighted);

    // The engine reports the same file with backslashes: still the chosen one.
    Feed(Reply(TModuleId::Firmware, TMessageId::GetLabel, 1, CArgument(std::string("\\store\\Firmware\\User\\big.bin"))));
    // The label now uses backslashes, yet the row still counts as chosen and OK stays enabled, so
    // the comparison ignores the separator style.
    Cell(dialog, 1, highlighted, colour);
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
}

// The grid draws the cells the dialog gives it.
TEST_F(DialogFirmwareTest, TheGridDrawsTheListedFiles)
{
    // Drawing needs the built resource set, a TrueType renderer and an offscreen screen; without
    // the resources the test is skipped, not failed.
    if (!widgettest::LoadResourceSet())
        GTEST_SKIP() << "the resource set is not built (target tarvo_resource_set)";
    guitest::CTrueType trueType;
    guitest::COffscreenScreen offscreen(800, 600, 32);
    GiveFirmwares({"/store/Firmware/Factory/kalvind-1.10.bin", "/store/Firmware/User/big.bin"});
    CDialogFirmware& dialog = Open();
    // The root is attached only for rendering and detached at the end, so nothing keeps pointing
    // at the fixture's root after the test.
    SetRootArea(&root);
    root.Invalidate();
    Render();
    CGrid* grid = dialog.GetGrid();
    const std::vector<std::vector<std::string>> rows = {{"kalvind-1.10.bin", "2026-03-01", "1000"},
                                                        {"big.bin", "2026-03-02", "1kB"}};
    for (std::uint32_t row = 0; row < rows.size(); ++row)
    {
        for (std::uint32_t column = 0; column < 3; ++column)
            EXPECT_EQ(std::vector<std::string>{rows[row][column]}, grid->GetShownLines(column, row)) << row << column;
    }
    SetRootArea(nullptr);
}

TEST_F(DialogFirmwareTest, PressesChooseAndEnableOkOnlyForAListedFile)
{
    GiveFirmwares({"/store/Firmware/Factory/a.bin", "/store/Firmware/User/b.bin"});
    // Records the names of the sounds played, so the refused Enter can be checked.
    widgettest::CRecordingSounds sounds;
    CDialogFirmware& dialog = Open();

    struct TCase
    {
        std::int32_t row;
        std::string chosen;
    };
    // The order matters. A valid press chooses a file; pressing the header or below the rows
    // clears the choice and disables OK again.
    const TCase cases[] = {
        {1, "/store/Firmware/User/b.bin"},
        {-1, ""},  // the header row
        {0, "/store/Firmware/Factory/a.bin"},
        {5, ""},  // below the last row
    };
    for (const TCase& c : cases)
    {
        PressCell(dialog, 2, c.row);
        EXPECT_EQ(c.chosen, dialog.GetSelectedName()) << c.row;
        EXPECT_EQ(!c.chosen.empty(), dialog.GetOkButton()->IsEnabled()) << c.row;
    }

    // Enter with nothing chosen is refused and the dialog stays open.
    sounds.played.clear();
    // Enter with no choice plays "negative" and leaves the dialog open.
    Type(kEnter);
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
    EXPECT_EQ((std::vector<std::string>{"negative"}), sounds.played);

    // Enter with a file chosen ends it with OK on the key's release.
    PressCell(dialog, 0, 0);
    // The press alone does not close the dialog; only the release ends it with OK.
    EXPECT_TRUE(Key(true, kEnter));
    EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
    EXPECT_TRUE(Key(false, kEnter));
    EXPECT_EQ(DIALOG_OK, dialog.GetResult());
    EXPECT_EQ("/store/Firmware/Factory/a.bin", dialog.GetSelectedName());
}

TEST_F(DialogFirmwareTest, DoubleClickChoosesAndClosesWithOkAndEscapeCancels)
{
    GiveFirmwares({"/store/Firmware/Factory/a.bin", "/store/Firmware/User/b.bin"});
    {
        CDialogFirmware& dialog = Open();
        // A double click on row 1, column 1 chooses that file and closes with OK at once.
        PressCell(dialog, 1, 1, true);
        EXPECT_EQ(DIALOG_OK, dialog.GetResult());
        EXPECT_EQ("/store/Firmware/User/b.bin", dialog.GetSelectedName());
        // Only the tick after the result takes the dialog off the root.
        root.DispatchTick(0.1f);
        EXPECT_EQ(nullptr, root.GetDialog());
    }
    {
        // A double click below the rows does nothing.
        CDialogFirmware& dialog = Open();
        // Row 7 is below the two rows, so neither a choice nor a close happens.
        PressCell(dialog, 1, 7, true);
        EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
        EXPECT_TRUE(Key(true, kEscape));
        EXPECT_EQ(DIALOG_OPEN, dialog.GetResult());
        EXPECT_TRUE(Key(false, kEscape));
        EXPECT_EQ(DIALOG_CANCEL, dialog.GetResult());
    }
}

TEST_F(DialogFirmwareTest, TheListChangingWhileOpenIsFollowed)
{
    GiveFirmwares({"/store/Firmware/Factory/a.bin", "/store/Firmware/User/b.bin"});
    CDialogFirmware& dialog = Open();
    PressCell(dialog, 0, 0);
    ASSERT_TRUE(dialog.GetOkButton()->IsEnabled());

    // A file appears: the grid grows and the new mirror is observed.
    GiveFirmwares({"/store/Firmware/Factory/a.bin", "/store/Firmware/User/b.bin", "/store/Firmware/User/c.bin"});
    // Feeding a larger count while open grows the grid and adds one observed mirror for the new
    // file.
    EXPECT_EQ(3u, dialog.GetGrid()->GetRowCount());
    EXPECT_EQ(3u, dialog.GetObserved().subjects.size());

    // The chosen file leaves the list (the surplus goes from the front): OK follows.
    Feed(Reply(TModuleId::FirmwareManager, TMessageId::GetCount, -1, CArgument(std::uint32_t(2))));
    // A smaller count shrinks both the rows and the observed mirrors straight away.
    EXPECT_EQ(2u, dialog.GetGrid()->GetRowCount());
    EXPECT_EQ(2u, dialog.GetObserved().subjects.size());
    Feed(Reply(TModuleId::Firmware, TMessageId::GetLabel, 0, CArgument(std::string("/store/Firmware/User/b.bin"))));
    Feed(Reply(TModuleId::Firmware, TMessageId::GetLabel, 1, CArgument(std::string("/store/Firmware/User/c.bin"))));
    // The chosen name stays a.bin, but because no listed label matches it any more, OK is
    // disabled.
    EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    EXPECT_EQ("/store/Firmware/Factory/a.bin", dialog.GetSelectedName());

    // A mirror that announces its release is no longer observed.
    Feed(Notification(TModuleId::Firmware, 0, NOTIFY_RELEASE));
    // The release of mirror 0 removes it from the observed subjects, leaving one.
    EXPECT_EQ(1u, dialog.GetObserved().subjects.size());
}

TEST_F(DialogFirmwareTest, SaveAsFormTypesIntoTheFieldOnly)
{
    // SDL video is started so user events can be queued, and the queue is drained first so only
    // events from this test are counted.
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
    }
    GiveFirmwares({"/store/Firmware/Factory/a.bin"});
    {
        CDialogFirmware& dialog = Open("Save as");
        ASSERT_NE(nullptr, dialog.GetEdit());
        // With "Save as" an edit field is added at y 260, height 40, ending at 300. The grid
        // shrinks to 256 and the date and size columns become 100 and 50.
        EXPECT_EQ(CRect(54, 260, 542, 40), dialog.GetEdit()->GetRect());
        EXPECT_EQ(256u, dialog.GetGrid()->GetHeight());
        EXPECT_EQ(100u, dialog.GetGrid()->GetColumnWidth(1));
        EXPECT_EQ(50u, dialog.GetGrid()->GetColumnWidth(2));
        EXPECT_EQ(342u, dialog.GetGrid()->GetColumnWidth(0));

        Type('a');
        Type('.');
        // Typed keys go into the edit field; they neither choose a grid row nor enable OK.
        EXPECT_EQ("a.", dialog.GetEdit()->GetText());
        EXPECT_EQ("", dialog.GetSelectedName());
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
        EXPECT_FALSE(dialog.IsSelectedFileKnown());
        dialog.GetEdit()->SetText("\\store\\Firmware\\Factory\\a.bin");
        // Known once the edit text names a listed file, even with backslashes, yet OK stays
        // disabled here.
        EXPECT_TRUE(dialog.IsSelectedFileKnown());
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
    }
    // Closing deletes the dialog, which tells that the editing ended.
    root.GetDialog()->SetResult(DIALOG_CANCEL);
    // The tick after the cancel closes the dialog, and only then are the queued events read: one
    // begin and one end of editing, in that order.
    root.DispatchTick(0.1f);
    std::vector<int> codes;
    while (SDL_PollEvent(&event) != 0)
    {
        if (event.type == SDL_USEREVENT)
            codes.push_back(event.user.code);
    }
    EXPECT_EQ((std::vector<int>{USEREVENT_EDIT_BEGIN, USEREVENT_EDIT_END}), codes);
    SDL_Quit();
}

TEST_F(DialogFirmwareTest, AnEmptyStoreLeavesOnlyCancelAndTheListMayGoFirst)
{
    // This proxy sends nowhere and nothing is fed into it, so the store looks empty.
    std::unique_ptr<CProxy> ownProxy(new CProxy([](const CMacro&) {}));
    CArea area(nullptr, CRect(0, 0, 800, 600));
    CDialogFirmware* dialog = new CDialogFirmware(&area, ownProxy.get(), "Select Firmware");
    area.OpenDialog(dialog, false);
    EXPECT_EQ(0u, dialog->GetGrid()->GetRowCount());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    // The proxy and its lists go while the dialog is open: nothing dangles.
    ownProxy.reset();
    // Destroying the proxy while the dialog is open clears the dialog's manager pointer, and
    // UpdateOk still works afterwards, leaving OK disabled.
    EXPECT_EQ(nullptr, dialog->GetPrxFirmwareManager());
    dialog->UpdateOk();
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
}
}  // namespace
