// A named picture the GUI draws (a frame corner, an arrow, a device icon), held in one or more sizes.
#pragma once

#include <string>
#include <vector>

#include "shared/resources/Image.h"

// A value: copies carry the images, the number and the name.
class CGlyph
{
public:
    CGlyph();

    std::string GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    unsigned GetImageCount() const { return static_cast<unsigned>(mImages.size()); }

    // Decodes the image file and appends its picture. False, appending nothing, when the
    // file is missing or cannot be decoded (the decoder logs why).
    bool Load(const std::string& path);
    // Copies the image whose width is nearest the size into the out image; of images equally
    // near, the first loaded wins. Without images the out image stays as it was.
    void GetNearestImage(CImage& out, int size) const;

private:
    std::vector<CImage> mImages;
    std::string mName;
};
