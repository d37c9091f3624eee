// The group box: its frame, the title in the notch, the click on press and release.
#include "gui/AreaGroup.h"

#include <algorithm>

#include "gui/FontManager.h"
#include "shared/resources/GlyphManager.h"
#include "gui/ShownText.h"

namespace {

// Size for the one-argument constructor.
constexpr uint32_t kDefaultWidth = 200;
constexpr uint32_t kDefaultHeight = 300;
constexpr int32_t kTitleX = 8;
// Added to both the text's width and its height to make the notch.
constexpr int32_t kTitlePadding = 2;
// The client rectangle: inside the frame's sides and bottom, below the title.
constexpr int32_t kClientLeft = 6;
constexpr int32_t kClientTop = 14;
// 6 pixels lost on each side.
constexpr uint32_t kClientWidthLoss = 12;
// 14 lost above for the frame top and title, 5 below.
constexpr uint32_t kClientHeightLoss = 19;

}  // namespace

CAreaGroup::CAreaGroup(CArea* parent) : CArea(parent, kDefaultWidth, kDefaultHeight)
{
    Construct();
}

CAreaGroup::CAreaGroup(CArea* parent, uint32_t width, uint32_t height) : CArea(parent, width, height)
{
    Construct();
}

CAreaGroup::~CAreaGroup() = default;

// Shared by both constructors. The final relayout composes the frame at the initial size.
void CAreaGroup::Construct()
{
    SetName("CAreaGroup");
    SetFont(gFontManager.GetFont("arial"));
    SetFontSize(kFontSize);
    Relayout();
}

void CAreaGroup::SetTitle(const std::string& text, bool translate)
{
    const std::string title = translate ? ShownText(text, true, true) : text;
    if (title == mTitle)
        return;
    mTitle = title;
    Invalidate();
}

void CAreaGroup::SetTitleVisible(bool visible)
{
    if (visible == mTitleVisible)
        return;
    mTitleVisible = visible;
    Invalidate();
}

void CAreaGroup::SetOnClick(void* owner, TCallback callback)
{
    mClickOwner = owner;
    mClickCallback = callback;
}

void CAreaGroup::SetForeground(const CColour8& colour)
{
    CArea::SetForeground(colour);
    Relayout();
}

void CAreaGroup::SetBackground(const CColour8& colour)
{
    CArea::SetBackground(colour);
    Relayout();
}

void CAreaGroup::Layout()
{
    // The frame's height is the group's height minus kFrameTop, floored at zero: 300 gives 296.
    const int32_t frameHeight = std::max<int32_t>(0, static_cast<int32_t>(GetHeight()) - kFrameTop);
    gGlyphManager.GetFrame(mFrame, static_cast<int32_t>(GetWidth()), frameHeight, false, false);
    mFrame.Fill(GetForeground(), true);
}

CRect CAreaGroup::GetTitleRect()
{
    if (mTitle.empty())
        return CRect();
    int32_t width = 0;
    int32_t height = 0;
    GetTextSize(mTitle, width, height);
    // A non-positive text width yields an empty rectangle, so Draw skips the title.
    if (width <= 0)
        return CRect();
    // A title measuring 40 × 12 gives (8, 0, 42, 14).
    return CRect(kTitleX, 0, static_cast<uint32_t>(width + kTitlePadding),
        static_cast<uint32_t>(std::max(0, height) + kTitlePadding));
}

void CAreaGroup::Draw()
{
    // The base draws first, so the frame and title lie over it.
    CArea::Draw();
    DrawImage(CPoint(0, kFrameTop), mFrame);
    if (!mTitleVisible)
        return;
    const CRect box = GetTitleRect();
    if (box.GetWidth() == 0)
        return;
    // Filling the box with the background cuts the notch into the frame's top edge.
    FillRect(box, GetBackground());
    SetTextColour(GetForeground());
    // Centred in the box: x is 8 plus half its width, y is half its height.
    DrawText(mTitle,
        CPoint(kTitleX + static_cast<int32_t>(box.GetWidth() / 2), static_cast<int32_t>(box.GetHeight() / 2)),
        ALIGN_CENTRE, ALIGN_MIDDLE, true);
    // Disabling hatches only the title box, not the frame.
    if (!IsEnabled())
        HatchRect(box, false);
}

void CAreaGroup::OnMouseDown(const CPoint&, TMouseButton)
{
    // The press is only recorded here; MouseUp routing by focus lets the release land anywhere.
    mPressed = true;
}

void CAreaGroup::OnMouseUp(const CPoint&)
{
    const bool wasPressed = mPressed;
    mPressed = false;
    // The callback may delete the group: nothing of it is touched afterwards.
    if (wasPressed && mClickOwner != nullptr && mClickCallback != nullptr)
        mClickCallback(mClickOwner, this);
}

CRect CAreaGroup::GetClientRect() const
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    // Each dimension floors at zero. 200 × 300 gives (6, 14, 188, 281).
    return CRect(kClientLeft, kClientTop, width > kClientWidthLoss ? width - kClientWidthLoss : 0,
        height > kClientHeightLoss ? height - kClientHeightLoss : 0);
}
