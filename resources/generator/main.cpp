// Writes Tarvo's resource set (glyph pages, skin, sounds) into the folder given on the command line.
#include <cstdio>
#include <string>

#include <boost/filesystem.hpp>

#include "resources/generator/Generator.h"

namespace fs = boost::filesystem;

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: %s <output folder>\n", argc > 0 ? argv[0] : "tarvo-resgen");
        return 2;
    }
    const fs::path out(argv[1]);
    // Every file of these folders becomes a glyph or a sound, so they are rebuilt whole.
    const fs::path display = out / "glyphs" / "display";
    const fs::path device = out / "glyphs" / "device";
    const fs::path skin = out / "skin";
    const fs::path audio = out / "audio";
    try
    {
        for (const fs::path& folder : {out / "glyphs", skin, audio})
            fs::remove_all(folder);
        for (const fs::path& folder : {display, device, skin, audio})
            fs::create_directories(folder);
    }
    catch (const fs::filesystem_error& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const bool written = WriteDisplayPage(display.string()) && WriteDevicePage(device.string()) &&
                         WriteSkin(skin.string()) && WriteSounds(audio.string());
    return written ? 0 : 1;
}
