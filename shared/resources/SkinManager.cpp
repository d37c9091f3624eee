// The skin: the images of the button styles, the side bar and the window icon, chosen by skin name.
#include "shared/resources/SkinManager.h"

#include <cstdio>

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/resources/GlyphPage.h"

CSkinManager gSkinManager;

const char* const CSkinManager::kDefaultSkin = "zorvik";

namespace
{
const char* const kSender = "SkinManager";

void Log(const std::string& text)
{
    if (gLogger)
        gLogger->Log(kSender, text, 1);
}
}  // namespace

CSkinManager::CSkinManager() : mSkin(kDefaultSkin) {}

CSkinManager::~CSkinManager()
{
    DeletePageList(mPages);
}

void CSkinManager::Initialise()
{
    Load(gApplicationDirectory.generic_string() + "/skin");
}

void CSkinManager::Load(const std::string& folder)
{
    Log("Loading from \"" + folder + "\"");
    CGlyphPage* own = new CGlyphPage(folder);
    own->Load();
    mPages.push_back(own);
    // Every sub-folder gets a page of its own, also one named like the skin folder or
    // differing from an earlier one only in case; look-ups by name find the first.
    LoadSubFolderPages(folder, mPages);
    char text[64];
    std::snprintf(text, sizeof text, "%u glyphs pages loaded", static_cast<unsigned>(mPages.size()));
    Log(text);
}

CGlyphPage* CSkinManager::FindPage(const std::string& name) const
{
    return FindPageByName(mPages, name);
}

CGlyphPage* CSkinManager::GetPage(unsigned index) const
{
    return index < mPages.size() ? mPages[index] : nullptr;
}

bool CSkinManager::GetGlyph(CImage& out, const std::string& name, int size) const
{
    const CGlyphPage* skin = FindPage(mSkin);
    if (skin && skin->GetGlyph(out, name, size))
        return true;
    const CGlyphPage* own = GetPage(0);
    return own && own->GetGlyph(out, name, size);
}
