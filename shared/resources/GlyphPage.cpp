// A glyph page: one folder of image files, one glyph per file, found by name.
#include "shared/resources/GlyphPage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>

#include <boost/filesystem/operations.hpp>

#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Logger.h"
#include "shared/resources/Glyph.h"

namespace
{
const char* const kSender = "GlyphPage";

void Log(const std::string& text)
{
    // Dropped when no logger exists yet.
    if (gLogger)
        gLogger->Log(kSender, text, 1);
}

// The part after the last '/' (listings give generic paths).
std::string LeafName(const std::string& path)
{
    // Only '/' separates: "glyphs/display/arrow.png" gives "arrow.png", a path without '/' comes
    // back whole, and a trailing '/' gives the empty string.
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// The cast to unsigned char keeps bytes above 127 valid for std::toupper; letters fold by the
// current C locale, unlike IsSameNameIgnoringCase.
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::string::size_type i = 0; i < a.size(); ++i)
    {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<std::string> ListFolderSorted(const std::string& folder, bool subFolders)
{
    std::vector<std::string> entries;
    GetFileList(folder, "*.*", entries, !subFolders);
    if (subFolders)
    {
        // The listing mixes files and sub-folders; keep the sub-folders.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::string& path) {
                                         // The error_code overload does not throw; an entry whose
                                         // type cannot be read counts as no folder and is dropped.
                                         boost::system::error_code error;
                                         return !boost::filesystem::is_directory(path, error);
                                     }),
                      entries.end());
    }
    // Orders by leaf name, byte by byte and case-sensitive, so "Zoom" sorts before "arrow";
    // stable_sort keeps the listing's order for equal leaf names.
    std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return LeafName(a) < LeafName(b);
    });
    return entries;
}

void LoadSubFolderPages(const std::string& folder, std::vector<CGlyphPage*>& pages)
{
    for (const std::string& path : ListFolderSorted(folder, true))
    {
        // Each page is loaded before it is listed; the vector owns it from then on, and
        // DeletePageList frees it.
        CGlyphPage* page = new CGlyphPage(path);
        page->Load();
        pages.push_back(page);
    }
}

CGlyphPage* FindPageByName(const std::vector<CGlyphPage*>& pages, const std::string& name)
{
    for (CGlyphPage* page : pages)
    {
        if (EqualsIgnoringCase(page->GetName(), name))
            return page;
    }
    return nullptr;
}

void DeletePageList(std::vector<CGlyphPage*>& pages)
{
    // Works on a copy so the caller's list is already empty; sort and unique leave each pointer
    // once, so a page listed twice is deleted once.
    std::vector<CGlyphPage*> unique = pages;
    pages.clear();
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    for (CGlyphPage* page : unique)
        delete page;
}

CGlyphPage::CGlyphPage(const std::string& folder) : mFolder(folder) {}

CGlyphPage::~CGlyphPage()
{
    // A glyph may stand in the list more than once; delete each once.
    std::sort(mGlyphs.begin(), mGlyphs.end());
    mGlyphs.erase(std::unique(mGlyphs.begin(), mGlyphs.end()), mGlyphs.end());
    for (CGlyph* glyph : mGlyphs)
        delete glyph;
}

std::string CGlyphPage::GetName() const
{
    std::string folder = mFolder;
    // Trailing separators go first, keeping at least one character: "glyphs/display/" gives
    // "display".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return LeafName(folder);
}

void CGlyphPage::Load()
{
    Log("Loading from \"" + mFolder + "\"");
    for (const std::string& path : ListFolderSorted(mFolder, false))
    {
        const std::string fileName = LeafName(path);
        CGlyph* glyph = new CGlyph();
        // Named after the file without its extension, which is the name FindGlyph matches.
        glyph->SetName(RemoveExtension(fileName));
        bool loaded = false;
        // A decoder exception counts as a failed load, so one bad file does not stop the rest of
        // the folder.
        try
        {
            loaded = glyph->Load(path);
        }
        catch (const std::exception&)
        {
            loaded = false;
        }
        if (loaded)
        {
            // Only glyphs that loaded an image are kept; calling Load again appends another set,
            // and FindGlyph keeps returning the first.
            mGlyphs.push_back(glyph);
        }
        else
        {
            // Not a picture: no glyph, so look-ups fall back as they do for a missing one.
            Log("Error loading " + fileName);
            delete glyph;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "%u glyphs loaded", static_cast<unsigned>(mGlyphs.size()));
    Log(text);
}

CGlyph* CGlyphPage::FindGlyph(const std::string& name) const
{
    std::string underscored = name;
    // Only spaces become underscores: "corner on up" also matches a glyph named "corner_on_up",
    // never the reverse.
    std::replace(underscored.begin(), underscored.end(), ' ', '_');
    for (CGlyph* glyph : mGlyphs)
    {
        const std::string glyphName = glyph->GetName();
        if (EqualsIgnoringCase(glyphName, name) || EqualsIgnoringCase(glyphName, underscored))
            return glyph;
    }
    return nullptr;
}

bool CGlyphPage::GetGlyph(CImage& out, const std::string& name, int size) const
{
    const CGlyph* glyph = FindGlyph(name);
    if (!glyph)
        return false;
    // True once the glyph is found, whatever GetNearestImage does with the out image.
    glyph->GetNearestImage(out, size);
    return true;
}
