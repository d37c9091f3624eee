// An area that shows one image, at its own size or smoothly scaled to the area with a brightness, with click callbacks.
#pragma once

#include <memory>
#include <string>

#include "gui/Area.h"
#include "shared/resources/Image.h"
#include "shared/resources/Surface.h"

// Press, click and release callbacks share one owner and run only while the
// area is enabled.
class CAreaImage : public CArea
{
public:
    typedef void (*TCallback)(void* owner, CAreaImage* area);

    // 40 x 40, or the image's size with natural size.
    CAreaImage(CArea* parent, const CImage& image, bool naturalSize);
    // The image from the glyph manager's page (size 32).
    CAreaImage(CArea* parent, const std::string& page, const std::string& glyph, bool naturalSize);
    ~CAreaImage() override;

    // A different image is stored and the area takes its size.
    void SetImage(const CImage& image);
    const CImage& GetImage() const { return mImage; }
    void SetBrightness(float factor);
    float GetBrightness() const { return mBrightness; }
    bool IsNaturalSize() const { return mNaturalSize; }

    void SetOnPress(void* owner, TCallback callback);
    void SetOnClick(void* owner, TCallback callback);
    void SetOnRelease(void* owner, TCallback callback);

    void Draw() override;
    // Press, then click (each when set; the press may delete the area).
    void OnMouseDown(const CPoint& point, TMouseButton button) override;
    void OnMouseUp(const CPoint& point) override;

private:
    CImage mImage;
    // What was last drawn, ready to blit again: scaling is redone only when the image, the
    // area's size or the brightness changed.
    CSurface mPicture;
    bool mPictureValid = false;
    uint32_t mPictureWidth = 0;
    uint32_t mPictureHeight = 0;
    float mPictureBrightness = 1.0f;
    TCallback mClick = nullptr;
    TCallback mPress = nullptr;
    TCallback mRelease = nullptr;
    void* mOwner = nullptr;
    bool mNaturalSize;
    float mBrightness = 1.0f;
    // False once deleted, for a click that follows a press callback.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
