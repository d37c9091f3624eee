// A glyph page: one folder of image files, one glyph per file, found by name.
#pragma once

#include <string>
#include <vector>

#include "shared/resources/Image.h"

class CGlyph;

// Glyph and page names compare ignoring case. The page owns its glyphs; it is
// built once at start-up and then only read, on the GUI thread.
class CGlyphPage
{
public:
    explicit CGlyphPage(const std::string& folder);
    ~CGlyphPage();
    CGlyphPage(const CGlyphPage&) = delete;
    CGlyphPage& operator=(const CGlyphPage&) = delete;

    // The last component of the folder path ("display" for .../glyphs/display).
    std::string GetName() const;
    const std::string& GetFolder() const { return mFolder; }

    // Appends one glyph per decodable file of the folder, in file-name order, each named
    // by its file name without extension. Files that do not decode are skipped and logged.
    // The page is not emptied first: loading twice holds every glyph twice.
    void Load();

    // The first glyph whose name equals the name ignoring case, or equals it with every
    // blank of the name turned into "_"; null when none does.
    CGlyph* FindGlyph(const std::string& name) const;
    bool HasGlyph(const std::string& name) const { return FindGlyph(name) != nullptr; }
    // Copies the glyph's image nearest the size into the out image. False, the out image
    // unchanged, when the page has no such glyph.
    bool GetGlyph(CImage& out, const std::string& name, int size) const;
    unsigned GetGlyphCount() const { return static_cast<unsigned>(mGlyphs.size()); }

private:
    std::vector<CGlyph*> mGlyphs;
    const std::string mFolder;
};

// Equal ignoring ASCII case: same length, same bytes after upper-casing each.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

// Lists a folder's regular files (subFolders false) or its sub-folders (true) as full
// paths, sorted by their file names, so that what wins between same-named entries
// does not depend on the file system's order.
std::vector<std::string> ListFolderSorted(const std::string& folder, bool subFolders);

// Lists of pages, as the glyph and skin managers hold them.
// Appends a loaded page for every sub-folder of the folder, in ListFolderSorted's order.
void LoadSubFolderPages(const std::string& folder, std::vector<CGlyphPage*>& pages);
// The first page whose name equals the name ignoring case; null when none does.
CGlyphPage* FindPageByName(const std::vector<CGlyphPage*>& pages, const std::string& name);
// Empties the list and deletes each page once: a page may stand in it more than once.
void DeletePageList(std::vector<CGlyphPage*>& pages);
