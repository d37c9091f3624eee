// The image area: drawing at natural size or scaled, and its mouse callbacks.
#include "gui/AreaImage.h"

#include "gui/Draw.h"

#include <memory>

#include "shared/resources/GlyphManager.h"

CAreaImage::CAreaImage(CArea* parent, const CImage& image, bool naturalSize)
    : CArea(parent), mImage(image), mNaturalSize(naturalSize)
{
    // Only with natural size does the area take the image's size; otherwise it keeps the size the
    // base gave it, and Draw scales the image to that size.
    if (naturalSize)
    {
        SetWidth(mImage.GetWidth());
        SetHeight(mImage.GetHeight());
    }
}

// The glyph is fetched at kGlyphSize and then handled like any other image through the first
// constructor.
CAreaImage::CAreaImage(CArea* parent, const std::string& page, const std::string& glyph, bool naturalSize)
    : CAreaImage(parent, gGlyphManager.GetGlyph(page, glyph, CGlyphManager::kGlyphSize), naturalSize)
{
}

// The flag is shared: OnMouseDown holds its own copy, so when a press callback deletes this area
// the copy reads false and the click is skipped.
CAreaImage::~CAreaImage()
{
    *mAlive = false;
}

void CAreaImage::SetImage(const CImage& image)
{
    // An equal image returns early and keeps the cached picture.
    if (image == mImage)
        return;
    mImage = image;
    // Makes Draw rebuild the picture even when the area's size ends up unchanged.
    mPictureValid = false;
    Invalidate();
    // The area takes the image's size here even without natural size.
    SetWidth(mImage.GetWidth());
    SetHeight(mImage.GetHeight());
}

void CAreaImage::SetBrightness(float factor)
{
    if (factor == mBrightness)
        return;
    mBrightness = factor;
    Invalidate();
}

void CAreaImage::SetOnPress(void* owner, TCallback callback)
{
    mPress = callback;
    mOwner = owner;
}

void CAreaImage::SetOnClick(void* owner, TCallback callback)
{
    mClick = callback;
    mOwner = owner;
}

void CAreaImage::SetOnRelease(void* owner, TCallback callback)
{
    mRelease = callback;
    mOwner = owner;
}

void CAreaImage::Draw()
{
    // The picture is rebuilt when it was never built or its surface came out null, or when the
    // area's size or the brightness differ from the ones it was built with; otherwise the cached
    // surface is blitted again.
    if (!mPictureValid || mPictureWidth != GetWidth() || mPictureHeight != GetHeight()
        || mPictureBrightness != mBrightness)
    {
        if (mNaturalSize)
        {
            SetBlitImage(mPicture, mImage);
        }
        else
        {
            // The image is scaled to the current area size, e.g. a 32 x 32 glyph in a 40 x 40 area
            // fills it; brightness is applied after scaling and skipped at exactly 1.0.
            CImage scaled(GetWidth(), GetHeight());
            scaled.ScaleFrom(mImage, true);
            if (mBrightness != 1.0f)
                scaled.ScaleBrightness(mBrightness);
            SetBlitImage(mPicture, scaled);
        }
        // A null surface leaves the picture invalid, so the next Draw tries again.
        mPictureValid = mPicture.GetSurface() != nullptr;
        mPictureWidth = GetWidth();
        mPictureHeight = GetHeight();
        mPictureBrightness = mBrightness;
    }
    DrawSurface(CPoint(0, 0), mPicture.GetSurface());
}

void CAreaImage::OnMouseDown(const CPoint&, TMouseButton)
{
    if (!IsEnabled())
        return;
    // The press may delete the area: then there is no click.
    const TCallback click = mClick;
    void* const owner = mOwner;
    const std::shared_ptr<bool> alive = mAlive;
    if (mPress != nullptr)
        mPress(owner, this);
    if (click != nullptr && *alive)
        click(owner, this);
}

void CAreaImage::OnMouseUp(const CPoint&)
{
    if (IsEnabled() && mRelease != nullptr)
        mRelease(mOwner, this);
}
