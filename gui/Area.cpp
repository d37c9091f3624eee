// The area base: construction, geometry, the owned tree, appearance, painting and area-relative drawing.
#include "gui/Area.h"

#include <algorithm>

#include "gui/Draw.h"
#include "gui/DrawText.h"
#include "gui/FontManager.h"
#include "gui/Screen.h"
#include "shared/resources/Image.h"

namespace {

// The rectangle moved by the offset.
CRect Moved(CRect rect, const CPoint& offset)
{
    rect += offset;
    return rect;
}

// Parentless areas start with these colours; an area with a parent copies the parent's colours in
// Initialise instead.
const CColour8 kRootForeground(208, 208, 208, 255);
const CColour8 kRootBackground(10, 10, 10, 255);
constexpr uint32_t kDefaultSide = 40;
constexpr unsigned kClientMargin = 4;

// Caps only the upper end, since the argument is unsigned: a y of -5 arrives as 4294967291 and
// becomes 2048.
uint32_t CapCoordinate(uint32_t value)
{
    return std::min<uint32_t>(value, CArea::kMaxCoordinate);
}

}  // namespace

// The rectangle is stored as given, with no clamping, unlike the SetX/SetY/SetWidth/SetHeight
// path.
CArea::CArea(CArea* parent, const CRect& rect)
    : mX(rect.GetX()), mY(rect.GetY()), mWidth(rect.GetWidth()), mHeight(rect.GetHeight()),
      mParent(parent)
{
    // Runs in the body so that mParent, set in the initialiser list, is available for inheriting
    // colours and visibility.
    Initialise();
}

CArea::CArea(CArea* parent, uint32_t width, uint32_t height)
    : mWidth(width), mHeight(height), mParent(parent)
{
    Initialise();
}

CArea::CArea(CArea* parent)
    : mWidth(kDefaultSide), mHeight(kDefaultSide), mParent(parent)
{
    Initialise();
}

// Colours and visibility are copied from the parent only once, here. Later parent changes reach
// this area only through the Set... loops, and only once it is listed with AddChild. The text
// colour starts equal to the foreground.
void CArea::Initialise()
{
    if (mParent != nullptr)
    {
        mForeground = mParent->mForeground;
        mBackground = mParent->mBackground;
        mVisible = mParent->mVisible;
    }
    else
    {
        mForeground = kRootForeground;
        mBackground = kRootBackground;
        mVisible = true;
    }
    mTextColour = mForeground;
    mFont = gFontManager.GetDefaultFont();
}

CArea::~CArea()
{
    // No OnFocusChanged: the subclass part is already gone.
    mFocusChild = nullptr;
    mFont = nullptr;
    // Replaced dialogs are deleted before the open one, and both before the children.
    DeleteRetiredDialogs();
    delete mDialog;
    mDialog = nullptr;
    // The list is swapped out first, so a child being deleted sees this area with no children.
    // Deletion runs from the last added to the first.
    std::vector<CArea*> children;
    children.swap(mChildren);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
}

// The deleter for mDialogBackdrop, so the snapshot is freed through SDL when it is reset or the
// area dies.
void CArea::TSurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

// --- Geometry ---

int32_t CArea::GetBottom() const
{
    // The sum is done in unsigned arithmetic, then cast back to a signed value.
    return static_cast<int32_t>(static_cast<uint32_t>(mY) + mHeight);
}

CRect CArea::GetRect() const
{
    return CRect(mX, mY, mWidth, mHeight);
}

CRect CArea::GetBounds() const
{
    return CRect(0, 0, mWidth, mHeight);
}

CPoint CArea::GetScreenPosition() const
{
    CPoint position;
    // Walks mParent up to the root. A child at (5, 5) in a parent at (10, 20) under a root at (0,
    // 0) gives (15, 25). A dialog's parent is its opener, so it is positioned inside the opener.
    for (const CArea* area = this; area != nullptr; area = area->mParent)
        position += area->GetPosition();
    return position;
}

void CArea::SetX(int32_t x)
{
    // The value is signed, so both ends are clamped: -3 becomes 0 and 5000 becomes 2048.
    x = std::max<int32_t>(0, std::min<int32_t>(x, kMaxCoordinate));
    if (x == mX)
        return;
    mX = x;
    Relayout();
}

void CArea::SetY(uint32_t y)
{
    const int32_t capped = static_cast<int32_t>(CapCoordinate(y));
    if (capped == mY)
        return;
    mY = capped;
    Relayout();
}

void CArea::SetWidth(uint32_t width)
{
    width = CapCoordinate(width);
    if (width == mWidth)
        return;
    mWidth = width;
    Relayout();
}

void CArea::SetHeight(uint32_t height)
{
    height = CapCoordinate(height);
    if (height == mHeight)
        return;
    mHeight = height;
    Relayout();
}

// Relayout already invalidates. PlaceDialog afterwards makes an open dialog follow the new size.
void CArea::SetRect(const CRect& rect)
{
    if (rect.GetX() == mX && rect.GetY() == mY && rect.GetWidth() == mWidth
        && rect.GetHeight() == mHeight)
    {
        return;
    }
    mX = rect.GetX();
    mY = rect.GetY();
    mWidth = rect.GetWidth();
    mHeight = rect.GetHeight();
    Relayout();
    Invalidate();
    PlaceDialog();
}

void CArea::SetAspectRatio(float ratio)
{
    if (mWidth == 0)
        return;
    const float current = static_cast<float>(mHeight) / static_cast<float>(mWidth);
    if (ratio > current)
        SetWidth(static_cast<uint32_t>(static_cast<float>(mWidth) * current / ratio));
    else if (ratio < current)
        SetHeight(static_cast<uint32_t>(static_cast<float>(mHeight) * ratio / current));
}

bool CArea::HitTest(const CPoint& point) const
{
    return GetRect().Contains(point);
}

// The point is in this area's coordinates, which are the children's parent coordinates, as HitTest
// expects. The deep step subtracts the child's position before recursing. Among overlapping
// children the earliest listed wins, and the dialog is never searched because it is not listed.
CArea* CArea::ChildAt(const CPoint& point, bool deep)
{
    for (CArea* child : mChildren)
    {
        if (child->HitTest(point))
            return deep ? child->ChildAt(point - child->GetPosition(), true) : child;
    }
    return this;
}

void CArea::Relayout()
{
    Layout();
    Invalidate();
}

CRect CArea::GetClientRect() const
{
    CRect client = GetBounds();
    client.Shrink(kClientMargin);
    return client;
}

// --- Tree ---

bool CArea::IsListed(const CArea* area) const
{
    return std::find(mChildren.begin(), mChildren.end(), area) != mChildren.end();
}

void CArea::AddChild(CArea* child, bool hidden)
{
    // The open dialog is refused because it is owned through mDialog. Listing it as well would
    // delete it twice.
    if (child == nullptr || child == this || child == mDialog || IsListed(child))
        return;
    mChildren.push_back(child);
    if (hidden)
        child->SetVisible(false);
    // OnShow runs after any hiding, so the child sees its final visibility.
    child->OnShow();
}

void CArea::RemoveChild(CArea* child)
{
    if (child == nullptr || !IsListed(child))
        return;
    // The focus is cleared before the delete, so mFocusChild never points at a deleted area. The
    // caller's pointer is invalid afterwards.
    if (child == mFocusChild)
        SetFocusChild(nullptr);
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), child), mChildren.end());
    delete child;
    Invalidate();
}

void CArea::ReplaceChild(uint32_t index, CArea* area)
{
    if (area == nullptr)
        return;
    // The new area is stored before the old one is deleted. Invalidate below runs even when
    // nothing was stored.
    if (index < mChildren.size() && area != this && area != mDialog && !IsListed(area))
    {
        CArea* old = mChildren[index];
        if (old == mFocusChild)
            SetFocusChild(nullptr);
        mChildren[index] = area;
        delete old;
    }
    Invalidate();
}

void CArea::DeleteChildren()
{
    SetFocusChild(nullptr);
    // mDialog is nulled before deletion, and OnDialogClose is not called. Dialogs kept aside by
    // RetireDialog are left in place here.
    CArea* dialog = mDialog;
    mDialog = nullptr;
    mDialogBackdrop.reset();
    delete dialog;
    // Taken out first, so a destructor that looks at the list finds it empty.
    std::vector<CArea*> children;
    children.swap(mChildren);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
    Invalidate();
}

CArea* CArea::GetChild(uint32_t index) const
{
    return index < mChildren.size() ? mChildren[index] : nullptr;
}

int32_t CArea::IndexOf(const CArea* child) const
{
    const auto found = std::find(mChildren.begin(), mChildren.end(), child);
    return found == mChildren.end() ? -1 : static_cast<int32_t>(found - mChildren.begin());
}

int32_t CArea::GetIndex() const
{
    // A dialog has a parent but is not in its list, so it gets -1 here.
    if (mParent == nullptr)
        return 0;
    return mParent->IndexOf(this);
}

CArea* CArea::GetRoot()
{
    CArea* area = this;
    while (area->mParent != nullptr)
        area = area->mParent;
    return area;
}

// --- Appearance ---

void CArea::SetForeground(const CColour8& colour)
{
    // The loop runs even when this area is unchanged, so any colour a child set for itself is
    // overwritten. The open dialog is not included.
    if (colour != mForeground)
    {
        mForeground = colour;
        Invalidate();
    }
    for (CArea* child : mChildren)
        child->SetForeground(colour);
}

void CArea::SetBackground(const CColour8& colour)
{
    if (colour != mBackground)
    {
        mBackground = colour;
        Invalidate();
    }
    for (CArea* child : mChildren)
        child->SetBackground(colour);
}

void CArea::SetTextColour(const CColour8& colour)
{
    if (colour != mTextColour)
    {
        mTextColour = colour;
        Invalidate();
    }
    for (CArea* child : mChildren)
        child->SetTextColour(colour);
}

void CArea::SetVisible(bool visible)
{
    // The parent is invalidated and releases the focus on both showing and hiding. Children then
    // receive this area's new state, and OnShow comes last.
    const bool changed = visible != mVisible;
    if (changed)
    {
        mVisible = visible;
        if (mParent != nullptr)
        {
            mParent->Invalidate();
            mParent->ReleaseFocus(this);
        }
    }
    if (mDialog != nullptr)
        mDialog->SetVisible(mVisible);
    for (CArea* child : mChildren)
        child->SetVisible(mVisible);
    if (changed)
        OnShow();
}

void CArea::SetEnabled(bool enabled)
{
    if (enabled != mEnabled)
    {
        mEnabled = enabled;
        Invalidate();
    }
    for (CArea* child : mChildren)
        child->SetEnabled(mEnabled);
}

bool CArea::IsEnabled() const
{
    return mEnabled;
}

// Nothing is marked dirty; the caller invalidates if the change should show.
void CArea::SetFont(TFontEntry* font)
{
    mFont = font;
}

void CArea::SetFontSize(int32_t points)
{
    if (points == mFontSize)
        return;
    mFontSize = points;
    Invalidate();
}

// --- Marking and painting ---

void CArea::Invalidate()
{
    // The early return also skips the children. A hidden subtree keeps its flags until it is shown
    // and invalidated.
    if (!mVisible)
        return;
    mDirty = true;
    if (mDialog != nullptr)
        mDialog->Invalidate();
    for (CArea* child : mChildren)
        child->Invalidate();
}

void CArea::Paint()
{
    // With a dialog open, neither this area nor its children are drawn, and their dirty flags stay
    // set.
    if (mDialog != nullptr)
    {
        mDialog->Paint();
        return;
    }
    // A dirty but hidden area clears its flag without drawing. Its children are still visited and
    // test their own flags.
    if (mDirty)
    {
        if (mVisible)
            Draw();
        mDirty = false;
    }
    for (CArea* child : mChildren)
        child->Paint();
}

void CArea::Layout()
{
}

void CArea::Draw()
{
    FillRect(GetBounds(), mBackground);
}

// --- Area-relative drawing ---

void CArea::DrawText(const std::string& text, const CPoint& point, int32_t horizontalAlignment,
    int32_t verticalAlignment, bool horizontal)
{
    // The font, size and colour are selected before the empty check, so they change even for "".
    SelectFont(mFont);
    SelectFontSize(mFontSize);
    SelectTextColour(mTextColour);
    if (text.empty())
        return;
    DrawScreenText(text, point + GetScreenPosition(), horizontalAlignment, verticalAlignment, horizontal);
}

void CArea::DrawRect(const CRect& rect, const CColour8& colour)
{
    ::DrawRect(Moved(rect, GetScreenPosition()), colour);
}

void CArea::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColour8& colour)
{
    const CPoint origin = GetScreenPosition();
    ::DrawLine(CPoint(x1, y1) + origin, CPoint(x2, y2) + origin, colour);
}

void CArea::FillRect(const CRect& rect, const CColour8& colour)
{
    ::FillRect(Moved(rect, GetScreenPosition()), colour);
}

void CArea::Fill(const CColour8& colour)
{
    FillRect(GetBounds(), colour);
}

// The hatch takes the root's background, not this area's, so hatching looks the same throughout
// one tree.
void CArea::HatchRect(const CRect& rect, bool horizontalLines)
{
    ::HatchRect(Moved(rect, GetScreenPosition()), GetRoot()->mBackground, horizontalLines);
}

void CArea::DrawImage(const CPoint& point, const CImage& image)
{
    BlitImage(point + GetScreenPosition(), image);
}

void CArea::DrawImage(const CImage& image)
{
    DrawImage(CPoint(0, 0), image);
}

void CArea::DrawSurface(const CPoint& point, SDL_Surface* surface)
{
    BlitSurface(point + GetScreenPosition(), surface);
}

void CArea::DrawImageClipped(const CPoint& point, const CImage& image, const CRect& clip)
{
    // For clip (10, 10, 50, 20) and point (30, 15), the image is pasted at (20, 5) in a 50 x 20
    // image drawn at (10, 10). Its origin therefore lands at (30, 15), and only the part inside
    // the clip shows.
    CImage clipped(clip);
    clipped.Paste(point - clip.GetPosition(), image, false);
    DrawImage(clip.GetPosition(), clipped);
}

void CArea::CopyScreen(const CRect& rect, SDL_Surface* surface)
{
    ::CopyScreen(Moved(rect, GetScreenPosition()), surface);
}

void CArea::GetTextSize(const std::string& text, int32_t& width, int32_t& height)
{
    // The size is measured with this area's font and size, matching what DrawText would draw.
    SelectFont(mFont);
    SelectFontSize(mFontSize);
    ::GetTextSize(text, width, height);
}

void CArea::TextLineRect(const std::string& text, CRect& rect)
{
    SelectFont(mFont);
    SelectFontSize(mFontSize);
    ::TextLineRect(text, rect);
}

// --- Arranging ---

void CArea::ArrangeAreas(const std::vector<CArea*>& areas, const CRect& rect, uint32_t gap,
    bool horizontal)
{
    const uint32_t length = horizontal ? rect.GetWidth() : rect.GetHeight();
    // The height test applies even for a row, and the width test even for a column. In these cases
    // no area is touched.
    if (rect.GetWidth() >= static_cast<uint32_t>(kMaxCoordinate) || rect.GetHeight() < 6 || areas.empty())
        return;
    const int64_t start = horizontal ? rect.GetX() : rect.GetY();
    const int64_t n = static_cast<int64_t>(areas.size());
    // Signed and floored at 0: gaps wider than the rectangle give empty areas
    // rather than sizes wrapped round.
    const auto floorDiv = [](int64_t value, int64_t divisor) {
        return value <= 0 ? int64_t(0) : value / divisor;
    };
    // For a length of 100, 3 areas and a gap of 5: each = (100 - 10) / 3 = 30.
    const int64_t each = floorDiv(static_cast<int64_t>(length) - (n - 1) * static_cast<int64_t>(gap), n);
    std::vector<int64_t> position(static_cast<size_t>(n), start);
    std::vector<int64_t> size(static_cast<size_t>(n), each);
    // The last area ends at the far edge. For a length of 100 it starts at 70.
    position.back() = start + static_cast<int64_t>(length) - each;
    for (int64_t i = 1; i + 1 < n; ++i)
    {
        const int64_t prevEnd = position[i - 1] + size[i - 1];
        position[i] = prevEnd + gap;
        // Each middle size shares the space left before the last area. In the example, i = 1
        // starts at 35 and gets (70 - 2 * 5 - 30) / 1 = 30. With a length of 101 it gets 31, so
        // any remainder from rounding goes to the middle areas.
        size[i] = floorDiv(position.back() - (n - i) * static_cast<int64_t>(gap) - prevEnd, n - 1 - i);
    }
    for (int64_t i = 0; i < n; ++i)
    {
        CArea* area = areas[static_cast<size_t>(i)];
        // A null entry still keeps its slot, so the other areas do not shift.
        if (area == nullptr)
            continue;
        const int32_t at = static_cast<int32_t>(position[i]);
        const uint32_t extent = static_cast<uint32_t>(size[i]);
        if (horizontal)
            area->SetRect(CRect(at, rect.GetY(), extent, rect.GetHeight()));
        else
            area->SetRect(CRect(rect.GetX(), at, rect.GetWidth(), extent));
    }
}
