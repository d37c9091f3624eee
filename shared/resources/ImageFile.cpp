// Reading image files into a CImage: GIF and JPEG through GD, every other format through SDL_image.
#include "shared/resources/Image.h"

#include "shared/foundation/Logger.h"
#include "shared/resources/Surface.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gd.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

void Log(const char* sender, const std::string& text)
{
    if (gLogger)
        gLogger->Log(sender, text, 1);
}

// The text after the file name's last '.'; a name without '.' is its own
// extension, and a name whose only '.' comes first has none.
std::string Extension(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    if (dot == 0)
        return std::string();
    return name.substr(dot + 1);
}

bool IsExtension(const std::string& extension, const char* wanted)
{
    return strcasecmp(extension.c_str(), wanted) == 0;
}

} // namespace

bool CImage::LoadGd(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const std::string extension = Extension(path);
    gdImagePtr picture = nullptr;
    if (IsExtension(extension, "gif"))
        picture = gdImageCreateFromGif(file);
    else if (IsExtension(extension, "jpg"))
        picture = gdImageCreateFromJpeg(file);
    std::fclose(file);
    if (!picture)
        return false;
    // Build aside, so a failure leaves this image as it was.
    CImage result(ClampImageSize(uint32_t(gdImageSX(picture))), ClampImageSize(uint32_t(gdImageSY(picture))));
    const uint32_t width = std::min<uint32_t>(result.mWidth, uint32_t(gdImageSX(picture)));
    const uint32_t height = std::min<uint32_t>(result.mHeight, uint32_t(gdImageSY(picture)));
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            const int value = gdImageGetPixel(picture, int(x), int(y));
            // GD's alpha and transparent index are not used: every pixel is opaque.
            result.mPixels[result.Index(x, y)] = CColour8(gdImageRed(picture, value) & 0xFF,
                gdImageGreen(picture, value) & 0xFF, gdImageBlue(picture, value) & 0xFF, 255);
        }
    }
    gdImageDestroy(picture);
    mPixels.swap(result.mPixels);
    mWidth = result.mWidth;
    mHeight = result.mHeight;
    return true;
}

bool LoadImageFile(CImage& image, const std::string& path)
{
    boost::system::error_code error;
    if (!boost::filesystem::exists(path, error))
    {
        if (error && error != boost::system::errc::no_such_file_or_directory)
            Log("Utilities", "Could not load image \"" + path + "\": " + error.message());
        return false;
    }

    if (IsExtension(Extension(path), "gif"))
    {
        if (image.LoadGd(path))
            return true;
        Log("Utilities", "Could not load image \"" + path + "\"");
        Log("ImageHandler", "Error: GD could not decode the file : " + path);
        return false;
    }

    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded)
    {
        Log("Utilities", "Could not load image \"" + path + "\"");
        Log("ImageHandler", std::string("Error: ") + SDL_GetError() + " : " + path);
        return false;
    }
    // Any pixel format the decoder gives (palettes of any width included) reads
    // through SDL_GetRGBA.
    const CSurface copy(decoded);
    SDL_FreeSurface(decoded);
    if (!copy.GetSurface())
    {
        Log("Utilities", "Unsupported image format in \"" + path + "\"");
        return false;
    }
    image = copy.ToImage();
    return true;
}
