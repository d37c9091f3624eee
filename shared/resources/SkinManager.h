// The skin: the images of the button styles, the side bar and the window icon, chosen by skin name.
#pragma once

#include <string>
#include <vector>

#include "shared/resources/Image.h"

class CGlyphPage;

// Entry 0 is the page of the skin folder itself; every sub-folder is one more page.
// A look-up asks the page named like the skin first, then entry 0. GUI thread only.
class CSkinManager
{
public:
    static const char* const kDefaultSkin;  // "zorvik"

    CSkinManager();
    ~CSkinManager();
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    void SetSkin(const std::string& name) { mSkin = name; }
    const std::string& GetSkin() const { return mSkin; }

    // Loads gApplicationDirectory/skin.
    void Initialise();
    // Appends the folder's own page, then one page per sub-folder in folder-name order.
    void Load(const std::string& folder);

    // The first page whose name equals the name ignoring case, or null.
    CGlyphPage* FindPage(const std::string& name) const;
    // Null when the index is not below the number of pages.
    CGlyphPage* GetPage(unsigned index) const;
    const std::vector<CGlyphPage*>& GetPages() const { return mPages; }

    // True with the glyph's image nearest the size copied into the out image; false
    // leaves the out image as it was.
    bool GetGlyph(CImage& out, const std::string& name, int size) const;

private:
    std::vector<CGlyphPage*> mPages;
    std::string mSkin;
};

extern CSkinManager gSkinManager;
