// The text widget: one aligned line or a word-wrapped block, link look, click callbacks.
#include "gui/Label.h"

#include <algorithm>
#include <vector>

#include "gui/DrawText.h"
#include "gui/FontManager.h"
#include "shared/foundation/Util.h"
#include "gui/ShownText.h"

namespace {

constexpr uint32_t kLabelWidth = 200;
constexpr uint32_t kLabelHeight = 30;
// The right-aligned anchor sits this far inside the right edge.
constexpr int32_t kRightInset = 5;
// Wrapped lines keep this much of the image's width free.
constexpr uint32_t kWrapMargin = 8;
// Nothing is drawn into a label this small or smaller.
constexpr uint32_t kMinDrawnSize = 10;
constexpr uint32_t kHeightLimitMargin = 4;
constexpr double kLineSpacing = 1.1;

int32_t LineWidth(const std::string& line, TFontEntry* font, int32_t points)
{
    int32_t width = 0;
    int32_t height = 0;
    MeasureText(line, font, points, width, height);
    return width;
}

// The next line of the text: up to a line feed, cut before its last blank while
// too wide; a word too wide alone keeps the most whole characters that fit (at
// least one).
std::string FitLine(const std::string& rest, TFontEntry* font, int32_t points, int32_t maxWidth, int32_t& width)
{
    std::string line = rest.substr(0, rest.find('\n'));
    // No line of more bytes than this fits: cutting there first keeps a long
    // text cheap, and ends as cutting at the blanks beyond it would.
    const size_t cap = 4 * (static_cast<size_t>(std::max(maxWidth, 0)) + 1);
    if (line.size() > cap)
    {
        const bool insideWord = line[cap] != ' ';
        line = Util::Utf8Prefix(line, cap);
        const size_t space = line.rfind(' ');
        if (insideWord && space != std::string::npos)
            line.erase(space);
    }
    width = LineWidth(line, font, points);
    while (width > maxWidth && line.size() >= 2)
    {
        const size_t space = line.rfind(' ');
        if (space != std::string::npos)
        {
            line.erase(space);
            width = LineWidth(line, font, points);
            continue;
        }
        std::vector<size_t> ends;
        for (size_t i = 1; i <= line.size(); ++i)
            if (Util::IsUtf8Boundary(line, i))
                ends.push_back(i);
        size_t low = 0;  // ends[low] is kept even when too wide
        size_t high = ends.size() - 1;  // too wide
        while (low + 1 < high)
        {
            const size_t middle = (low + high) / 2;
            if (LineWidth(line.substr(0, ends[middle]), font, points) <= maxWidth)
                low = middle;
            else
                high = middle;
        }
        line.erase(ends[low]);
        width = LineWidth(line, font, points);
        break;
    }
    return line;
}

}  // namespace

const CColour8 CLabel::kLinkColour(64, 64, 255, 255);

CLabel::CLabel(CArea* parent, int32_t type) : CArea(parent, kLabelWidth, kLabelHeight), mType(type)
{
    switch (type)
    {
    case 0:
        CLabel::SetFont(gFontManager.GetFont("ProggySquare"));
        break;
    case 1:
        CLabel::SetFont(gFontManager.GetFont("arial"));
        CLabel::SetFontSize(11);
        break;
    case 2:
        CLabel::SetFont(gFontManager.GetFont("arial"));
        CLabel::SetFontSize(8);
        break;
    default:
        break;
    }
}

void CLabel::SetText(const std::string& text, bool translate, bool upper)
{
    const std::string shown = ShownText(text, translate, upper);
    if (shown == mText)
        return;
    mText = shown;
    mRelayout = true;
    Repaint();
}

void CLabel::SetAlignment(int32_t alignment)
{
    if (alignment == mAlignment)
        return;
    mAlignment = alignment;
    mRelayout = true;
    Repaint();
}

void CLabel::SetHorizontal(int32_t horizontal)
{
    if (horizontal == mHorizontal)
        return;
    mHorizontal = horizontal;
    mRelayout = true;
    Repaint();
}

void CLabel::SetMultiline(bool multiline)
{
    if (multiline == mMultiline)
        return;
    // Leaving multi-line mode drops the filled block: the parent repaints under it.
    const bool wasMultiline = mMultiline;
    mMultiline = multiline;
    mRelayout = true;
    if (wasMultiline && GetParent() != nullptr)
        GetParent()->Invalidate();
    else
        Repaint();
}

void CLabel::SetLinkLook(bool linkLook)
{
    if (linkLook == mLinkLook)
        return;
    mLinkLook = linkLook;
    mRelayout = true;
    Repaint();
}

void CLabel::SetMouseDownCallback(void* owner, TCallback callback)
{
    mMouseDownOwner = owner;
    mMouseDownCallback = callback;
}

void CLabel::SetMouseUpCallback(void* owner, TCallback callback)
{
    mMouseUpOwner = owner;
    mMouseUpCallback = callback;
}

void CLabel::SetDoubleClickCallback(void* owner, TCallback callback)
{
    mDoubleClickOwner = owner;
    mDoubleClickCallback = callback;
}

const CImage& CLabel::GetWrappedImage()
{
    if (mRelayout)
    {
        BuildImage();
        mRelayout = false;
    }
    return mImage;
}

void CLabel::SetForeground(const CColour8& colour)
{
    mRelayout = true;
    CArea::SetForeground(colour);
}

void CLabel::SetBackground(const CColour8& colour)
{
    mRelayout = true;
    CArea::SetBackground(colour);
}

void CLabel::SetTextColour(const CColour8& colour)
{
    mRelayout = true;
    CArea::SetTextColour(colour);
}

void CLabel::SetFont(TFontEntry* font)
{
    mRelayout = true;
    CArea::SetFont(font);
}

void CLabel::SetFontSize(int32_t points)
{
    mRelayout = true;
    CArea::SetFontSize(points);
}

void CLabel::Layout()
{
    mRelayout = true;
}

void CLabel::Repaint()
{
    if (!mMultiline && GetParent() != nullptr)
        GetParent()->Invalidate();
    else
        Invalidate();
}

int32_t CLabel::AnchorX(uint32_t width) const
{
    if (mAlignment == ALIGN_CENTRE)
        return static_cast<int32_t>(width / 2);
    if (mAlignment != ALIGN_LEFT)
        return static_cast<int32_t>(width) - kRightInset;
    return 0;
}

void CLabel::Draw()
{
    // Without a parent nothing else paints beneath a one-line label.
    if (mMultiline || GetParent() == nullptr)
        CArea::Draw();
    if (mText.empty() || GetWidth() <= kMinDrawnSize || GetHeight() <= kMinDrawnSize)
        return;
    if (mMultiline)
    {
        const CImage& image = GetWrappedImage();
        const int32_t x = static_cast<int32_t>(GetWidth() / 2) - static_cast<int32_t>(image.GetWidth() / 2);
        const int32_t y = static_cast<int32_t>(GetHeight() / 2) - static_cast<int32_t>(image.GetHeight() / 2);
        DrawImage(CPoint(x, y), image);
    }
    else
    {
        mRelayout = false;
        const CPoint anchor(AnchorX(GetWidth()), static_cast<int32_t>(GetHeight() / 2));
        DrawText(mText, anchor, mAlignment, ALIGN_MIDDLE, mHorizontal != 0);
    }
    if (!IsEnabled())
        HatchRect(GetBounds(), false);
}

void CLabel::BuildImage()
{
    if (mHorizontal != 0)
    {
        mImage = CImage(GetWidth(), GetHeight());
        WrapText(mImage, GetHeight());
    }
    else
    {
        mImage = CImage(GetHeight(), GetWidth());
        WrapText(mImage, GetWidth());
        mImage.Rotate(270);
    }
}

void CLabel::WrapText(CImage& image, uint32_t heightLimit)
{
    image.Fill(GetBackground(), false);
    if (image.GetWidth() == 0 || image.GetHeight() == 0)
        return;
    const int32_t anchorX = AnchorX(image.GetWidth());
    const int32_t maxWidth = static_cast<int32_t>(image.GetWidth()) - static_cast<int32_t>(kWrapMargin);
    TFontEntry* font = GetFont();
    const int32_t points = GetFontSize();
    const CColour8 textColour = mLinkLook ? kLinkColour : GetForeground();
    const CColour8 noFill(0, 0, 0, 0);

    int32_t width = 0;
    int32_t lineHeight = 0;
    MeasureText("", font, points, width, lineHeight);
    int32_t centreY = static_cast<int32_t>(lineHeight * 0.5);
    std::string rest = mText;
    uint32_t lines = 0;
    while (!rest.empty())
    {
        const std::string line = FitLine(rest, font, points, maxWidth, width);
        if (font != nullptr)
        {
            DrawTextOnImage(image, line, noFill, textColour, anchorX, centreY, font->GetName(), points,
                mAlignment, ALIGN_MIDDLE);
        }
        if (mLinkLook && !line.empty())
        {
            int32_t left = anchorX;
            if (mAlignment == ALIGN_CENTRE)
                left = anchorX - width / 2;
            else if (mAlignment != ALIGN_LEFT)
                left = anchorX - width;
            const int32_t underline = centreY + lineHeight / 2 - 1;
            image.DrawLine(CPoint(left, underline), CPoint(left + width - 1, underline), kLinkColour);
        }
        centreY = static_cast<int32_t>(lineHeight * kLineSpacing + centreY);
        // Lines wholly below the image show nothing, and the block is cut
        // to the limit already: a long text stops here.
        if (centreY - lineHeight > static_cast<int32_t>(image.GetHeight()))
        {
            ++lines;
            break;
        }
        rest.erase(0, line.size());
        // A line feed ends its line; blanks where a line was wrapped are dropped.
        const size_t firstKept = !rest.empty() && rest[0] == '\n' ? 1 : rest.find_first_not_of(' ');
        rest.erase(0, firstKept == std::string::npos ? rest.size() : firstKept);
        ++lines;
    }
    const int64_t blockHeight =
        lines == 0 ? 0 : static_cast<int64_t>(((lines - 1) * kLineSpacing + 1) * lineHeight);
    const int64_t limit = static_cast<int64_t>(heightLimit) - static_cast<int64_t>(kHeightLimitMargin);
    const int64_t height = std::max<int64_t>(0, std::min(blockHeight, limit));
    image.SetHeight(static_cast<uint32_t>(height));
}

// Each callback is the last thing done: it may delete the label.
void CLabel::OnMouseDown(const CPoint&, TMouseButton)
{
    if (mMouseDownCallback != nullptr)
        mMouseDownCallback(mMouseDownOwner, this);
}

void CLabel::OnMouseUp(const CPoint&)
{
    if (mMouseUpCallback != nullptr)
        mMouseUpCallback(mMouseUpOwner, this);
}

void CLabel::OnDoubleClick(const CPoint& point, TMouseButton button)
{
    if (mDoubleClickCallback != nullptr)
        mDoubleClickCallback(mDoubleClickOwner, this);
    else
        PassDoubleClick(point, button);
}
