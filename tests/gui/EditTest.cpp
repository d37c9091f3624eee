// Edit fields: caption and entry layout, the caret's blink, password masking, middle shortening, the click callback.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/DrawText.h"
#include "gui/Edit.h"
#include "gui/Label.h"
#include "shared/resources/Language.h"
#include "shared/resources/LanguageManager.h"

using namespace guitest;
using namespace widgettest;

namespace {

// Leaves the program's font manager empty again when it was empty before, so
// tests that expect it unloaded do not depend on running before this one.
class CFontsAsFound
{
public:
    CFontsAsFound() : mWasEmpty(gFontManager.GetFontCount() == 0) {}
    ~CFontsAsFound()
    {
        if (mWasEmpty)
            gFontManager.LoadFolder("/nonexistent/fonts");
    }
    CFontsAsFound(const CFontsAsFound&) = delete;
    CFontsAsFound& operator=(const CFontsAsFound&) = delete;

private:
    bool mWasEmpty;
};

class EditTest : public CWidgetTest
{
protected:
    // First, so the fonts go only after every field is gone.
    CFontsAsFound fontsAsFound;

    // A field of the width at (20, 20) in a root filling the screen.
    CEdit* AddEdit(uint32_t width = CEdit::kWidth)
    {
        CEdit* edit = new CEdit(&root);
        root.AddChild(edit);
        edit->SetRect(CRect(kLeft, kTop, width, CEdit::kHeight));
        return edit;
    }
    // Ticks of 0.1 s until the caret phase changes; the count of ticks it took.
    static int TicksToFlip(CEdit& edit, int limit = 50)
    {
        const bool before = edit.IsCaretPhaseOn();
        for (int tick = 1; tick <= limit; ++tick)
        {
            edit.Tick(0.1f);
            if (edit.IsCaretPhaseOn() != before)
                return tick;
        }
        return -1;
    }
    // Paints the root; the pixels of the rectangle as a list.
    std::vector<CColour8> Snapshot(const CRect& rect)
    {
        root.Invalidate();
        Paint(root);
        std::vector<CColour8> pixels;
        for (int y = rect.GetY(); y < rect.GetBottom(); ++y)
            for (int x = rect.GetX(); x < rect.GetRight(); ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // The bounding box of the pixels that differ between two snapshots of the rectangle.
    static CRect DiffBox(const CRect& rect, const std::vector<CColour8>& a, const std::vector<CColour8>& b)
    {
        return BoundingBox(rect, [&](int x, int y) {
            const size_t i = static_cast<size_t>(y - rect.GetY()) * rect.GetWidth() + static_cast<size_t>(x - rect.GetX());
            return a[i] != b[i];
        });
    }

    static constexpr int32_t kLeft = 20;
    static constexpr int32_t kTop = 20;
    CArea root{nullptr, CRect(0, 0, 800, 600)};
};

int32_t TenPixelsPerByte(const std::string& text)
{
    return static_cast<int32_t>(text.size()) * 10;
}

}  // namespace

TEST_F(EditTest, TheEntryTakesThreeQuartersOrWhatTheCaptionWidthLeaves)
{
    CEdit edit(nullptr);
    EXPECT_EQ(200u, edit.GetWidth());
    EXPECT_EQ(40u, edit.GetHeight());
    EXPECT_EQ("CEdit", edit.GetName());
    EXPECT_EQ(gFontManager.GetFont("lcddot"), edit.GetFont());
    EXPECT_EQ(12, edit.GetFontSize());
    EXPECT_EQ(edit.GetForeground(), edit.GetTextColour());
    EXPECT_EQ("", edit.GetText());
    EXPECT_FALSE(edit.IsActive());
    EXPECT_FALSE(edit.IsPassword());
    ASSERT_EQ(1u, edit.GetChildCount());
    CLabel* caption = edit.GetCaptionLabel();
    EXPECT_EQ(caption, edit.GetChild(0));
    EXPECT_EQ(ALIGN_RIGHT, caption->GetAlignment());
    EXPECT_EQ(1, caption->GetType());

    EXPECT_EQ(CRect(50, 0, 150, 40), edit.GetEntryRect());
    EXPECT_EQ(CRect(0, 0, 50, 40), caption->GetRect());

    struct Case
    {
        uint32_t width;
        int32_t captionWidth;
        CRect entry;
    };
    const Case cases[] = {
        {400, 120, CRect(120, 0, 280, 40)},
        {400, 0, CRect(0, 0, 400, 40)},
        {200, 200, CRect(200, 0, 0, 40)},
        // A caption wider than the field leaves no entry, never a negative width.
        {200, 500, CRect(200, 0, 0, 40)},
        {200, -30, CRect(0, 0, 200, 40)},
    };
    for (const Case& c : cases)
    {
        CEdit field(nullptr);
        field.SetWidth(c.width);
        field.SetCaptionWidth(c.captionWidth);
        EXPECT_EQ(c.entry, field.GetEntryRect()) << c.width << " " << c.captionWidth;
        EXPECT_EQ(CRect(0, 0, static_cast<uint32_t>(c.entry.GetX()), 40), field.GetCaptionLabel()->GetRect())
            << c.width << " " << c.captionWidth;
    }

    // The automatic share follows the width; a set caption width stays.
    CEdit wide(nullptr);
    wide.SetWidth(401);
    EXPECT_EQ(CRect(101, 0, 300, 40), wide.GetEntryRect());
    wide.SetCaptionWidth(150);
    wide.SetWidth(300);
    EXPECT_EQ(CRect(150, 0, 150, 40), wide.GetEntryRect());
}

TEST_F(EditTest, ACaptionWiderThanTheFieldDrawsNoEntryAndNoText)
{
    CEdit* edit = AddEdit(200);
    edit->SetText("ABCDEFGHIJKLMNOP");
    edit->SetActive(true);
    const CRect field(kLeft, kTop, 200, 40);
    const CRect right(kLeft + 150, kTop, 50, 40);  // where the entry's end lies normally

    // As a reference the normal field draws its frame there.
    Snapshot(field);
    EXPECT_GT(40 * 50 - CountColour(right, root.GetBackground()), 0);

    edit->SetCaptionWidth(260);
    EXPECT_EQ("", edit->GetShownText());
    Snapshot(field);
    EXPECT_EQ(200 * 40, CountColour(field, root.GetBackground()));

    // The caption alone shows, right-aligned against the field's right edge.
    edit->SetCaption("Address");
    EXPECT_EQ(200u, edit->GetCaptionLabel()->GetWidth());
    Snapshot(field);
    const CRect ink = InkBox(field, root.GetBackground());
    EXPECT_GT(ink.GetWidth(), 0u);
    EXPECT_GT(ink.GetX(), kLeft + 100);
    EXPECT_LE(ink.GetRight(), kLeft + 200);
}

TEST_F(EditTest, TheCaretBlinksOnlyWhileActive)
{
    CEdit edit(nullptr);
    edit.SetText("abc");
    EXPECT_FALSE(edit.IsCaretPhaseOn());
    EXPECT_EQ("abc", edit.GetShownText());

    // The phase flips on every seventh tick of 0.1 s, active or not.
    EXPECT_EQ(7, TicksToFlip(edit));
    EXPECT_TRUE(edit.IsCaretPhaseOn());
    EXPECT_EQ("abc", edit.GetShownText());
    EXPECT_EQ(7, TicksToFlip(edit));

    edit.SetActive(true);
    EXPECT_FALSE(edit.IsCaretPhaseOn());
    EXPECT_EQ("abc", edit.GetShownText());
    EXPECT_EQ(7, TicksToFlip(edit));
    EXPECT_EQ("abc|", edit.GetShownText());
    edit.SetActive(false);
    EXPECT_EQ("abc", edit.GetShownText());
    edit.SetActive(true);

    // An active empty field shows the caret alone, every other phase.
    edit.SetText("");
    EXPECT_EQ("|", edit.GetShownText());
    EXPECT_EQ(7, TicksToFlip(edit));
    EXPECT_EQ("", edit.GetShownText());

    // A long tick still flips only once, and its time is dropped.
    edit.Tick(5.0f);
    EXPECT_FALSE(edit.IsCaretPhaseOn());
    edit.Tick(0.01f);
    EXPECT_TRUE(edit.IsCaretPhaseOn());
    EXPECT_EQ(7, TicksToFlip(edit));
}

TEST_F(EditTest, AFlipRepaintsTheFieldAndTheCaretIsDrawnAfterTheText)
{
    CEdit* edit = AddEdit();
    edit->SetText("ab");
    edit->SetActive(true);
    const CRect entry(kLeft + 50, kTop, 150, 40);
    const std::vector<CColour8> off = Snapshot(entry);
    for (int i = 0; i < 6; ++i)
        edit->Tick(0.1f);
    EXPECT_FALSE(edit->IsDirty());
    edit->Tick(0.1f);
    EXPECT_TRUE(edit->IsDirty());
    const std::vector<CColour8> on = Snapshot(entry);

    // The caret adds ink right of the text and nothing else changes.
    int32_t textWidth = 0;
    int32_t lineHeight = 0;
    MeasureText("ab", edit->GetFont(), 12, textWidth, lineHeight);
    const CRect caret = DiffBox(entry, off, on);
    ASSERT_GT(caret.GetWidth(), 0u);
    EXPECT_GE(caret.GetX(), kLeft + 50 + 2 + 10 + textWidth - 1);
    EXPECT_LT(caret.GetRight(), kLeft + 200 - 2);
}

TEST_F(EditTest, APasswordFieldShowsOneAsteriskPerByte)
{
    CEdit edit(nullptr);
    edit.SetText("abc");
    edit.SetPassword(true);
    EXPECT_EQ("***", edit.GetShownText());
    EXPECT_EQ("abc", edit.GetText());
    edit.SetActive(true);
    TicksToFlip(edit);
    EXPECT_EQ("***|", edit.GetShownText());
    edit.SetText("\xC3\xA9");  // one character, two bytes
    EXPECT_EQ("**|", edit.GetShownText());
    edit.SetPassword(false);
    EXPECT_EQ("\xC3\xA9|", edit.GetShownText());
}

TEST_F(EditTest, ShorteningReplacesTheMiddleUntilTheTextFits)
{
    struct Case
    {
        std::string text;
        int32_t room;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdef", 10, "abcdef"},  // 6 bytes or fewer: never shortened
        {"abcdef", -50, "abcdef"},
        {"abcdefg", 10, "a...g"},
        {"abcdefg", 70, "abcdefg"},  // fits exactly
        {"0123456789", 80, "012...89"},
        {"0123456789", 50, "01...9"},  // 6 bytes: stops though still too wide
        {"0123456789|", 80, "01...9|"},  // the caret at the end stays
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, ShortenInMiddle(c.text, c.room, CEdit::kMinShortened, TenPixelsPerByte))
            << c.text << " in " << c.room;

    // Cuts fall between whole UTF-8 characters.
    std::string accented;
    for (int i = 0; i < 12; ++i)
        accented += "\xC3\xA9";
    for (int32_t room = 0; room < 240; room += 10)
    {
        const std::string shown = ShortenInMiddle(accented, room, CEdit::kMinShortened, TenPixelsPerByte);
        EXPECT_TRUE(guitest::IsValidUtf8(shown)) << room;
        EXPECT_TRUE(shown.size() <= 6 || TenPixelsPerByte(shown) <= room) << room;
    }

    // A huge text loses its middle at once: few measurements, start and end kept.
    const std::string huge = "START" + std::string(200000, 'x') + "END";
    int measured = 0;
    const std::string shown = ShortenInMiddle(huge, 126, CEdit::kMinShortened, [&measured](const std::string& t) {
        ++measured;
        return TenPixelsPerByte(t);
    });
    EXPECT_EQ(0u, shown.find("START"));
    EXPECT_EQ(shown.size() - 3, shown.rfind("END"));
    EXPECT_NE(std::string::npos, shown.find("..."));
    EXPECT_LE(TenPixelsPerByte(shown), 126);
    EXPECT_LT(measured, 300);
}

TEST_F(EditTest, ATextTooWideForTheEntryShowsItsStartAndItsEndInsideTheFrame)
{
    CEdit* edit = AddEdit();
    edit->SetActive(true);
    const std::string text = "START-" + std::string(60, 'x') + "-END";
    edit->SetText(text);
    TicksToFlip(*edit);
    const std::string shown = edit->GetShownText();
    EXPECT_EQ(0u, shown.find("STA"));
    EXPECT_NE(std::string::npos, shown.find("..."));
    EXPECT_EQ(shown.size() - 4, shown.rfind("END|"));
    int32_t width = 0;
    int32_t height = 0;
    MeasureText(shown, edit->GetFont(), 12, width, height);
    EXPECT_LE(width, 150 - 4 - 20);

    // Drawn between the margins: compared with the empty field, the ink
    // starts at the left margin and ends before the right one.
    const CRect entry(kLeft + 50, kTop, 150, 40);
    edit->SetActive(false);
    edit->SetText("");
    const std::vector<CColour8> empty = Snapshot(entry);
    edit->SetActive(true);
    edit->SetText(text);
    const CRect ink = DiffBox(entry, empty, Snapshot(entry));
    ASSERT_GT(ink.GetWidth(), 0u);
    EXPECT_GE(ink.GetX(), kLeft + 50 + 2 + 10 - 1);
    EXPECT_LE(ink.GetRight(), kLeft + 200 - 2 - 10 + 1);
    // The top edge of the text at the middle less 5.
    EXPECT_GE(ink.GetY(), kTop + 20 - 5);
}

TEST_F(EditTest, SetTextStoresAndRepaintsOnlyOnAChange)
{
    CEdit* edit = AddEdit();
    edit->SetText("Stage left");
    Paint(root);
    EXPECT_FALSE(edit->IsDirty());
    edit->SetText("Stage left");
    EXPECT_FALSE(edit->IsDirty());
    edit->SetText("Stage right");
    EXPECT_TRUE(edit->IsDirty());
    EXPECT_EQ("Stage right", edit->GetText());

    // Format-like text is data.
    edit->SetText("%s%n%d");
    EXPECT_EQ("%s%n%d", edit->GetText());
    Paint(root);

    // With translate the phrase is stored, not the reference.
    CLanguageManager manager;
    CLanguage* language = new CLanguage(&manager, "english", "english");
    language->AddPhrase("Password", "Kennwort");
    manager.AddLanguage(language);
    manager.SetLanguage("english");
    CLanguageManager* saved = gLanguageManager;
    gLanguageManager = &manager;
    edit->SetText("Password", true);
    edit->SetCaption("Password", true);
    gLanguageManager = saved;
    EXPECT_EQ("Kennwort", edit->GetText());
    EXPECT_EQ("Kennwort", edit->GetCaption());
}

TEST_F(EditTest, AMouseUpCallsTheClickCallbackWithOwnerAndField)
{
    CEdit* edit = AddEdit();
    struct Recorder
    {
        std::vector<CEdit*> clicks;
        static void OnClick(void* owner, CEdit* field) { static_cast<Recorder*>(owner)->clicks.push_back(field); }
    } recorder;

    // Without a callback nothing happens.
    bool handled = false;
    root.MouseDown(CPoint(kLeft + 120, kTop + 20), MOUSE_LEFT, handled);
    root.MouseUp(CPoint(kLeft + 120, kTop + 20));

    edit->SetOnClick(&recorder, &Recorder::OnClick);
    handled = false;
    root.MouseDown(CPoint(kLeft + 120, kTop + 20), MOUSE_LEFT, handled);
    EXPECT_TRUE(recorder.clicks.empty());
    root.MouseUp(CPoint(kLeft + 120, kTop + 20));
    EXPECT_EQ((std::vector<CEdit*>{edit}), recorder.clicks);
}
