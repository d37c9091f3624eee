// The font files of the application folder's "fonts" folder, found by name.
#pragma once

#include <string>
#include <vector>

// One font file. The entry only knows where the file is; it opens nothing.
//
// How text drawing gets a TTF_Font from an entry: the screen unit opens
// GetPath() itself with TTF_OpenFont (path, point size) and owns what it opens.
// It may cache the open font per (entry, size) and must close every font it
// opened before TTF_Quit (ShutdownVideo), since entries outlive each video pass
// while a TTF_Font does not. An entry stays valid until the manager's next Load
// or its destruction; callers keep plain pointers and never delete them.
// A null entry means "no font": text is then measured as 0 and not drawn.
class TFontEntry
{
public:
    explicit TFontEntry(const std::string& path);

    std::string GetPath() const { return mPath; }
    void SetPath(const std::string& path) { mPath = path; }
    // The file name without the part from its last '.' ("a.b.ttf" gives "a.b").
    std::string GetName() const;

private:
    std::string mPath;
};

// Checks at load time that a ".fon" file can be rendered by the TrueType
// library; the manager skips one that cannot. Replaceable for tests.
typedef bool (*TFontCheck)(const std::string& path);

// Opens the file with SDL_ttf and renders a short text with it; true on success.
// Starts and stops the TrueType library around the check when needed.
bool CanRenderFont(const std::string& path);

// Entries in load order: every usable ".fon" file, then every ".ttf" file, each
// group in file-name order. Names match ignoring case; the first listed wins.
// GUI thread only.
class CFontManager
{
public:
    static const char* const kDefaultFontName;  // "ProggySquare"

    explicit CFontManager(TFontCheck fonCheck = CanRenderFont);
    ~CFontManager();

    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // Lists the application folder's "fonts" folder (gApplicationDirectory).
    void Load();
    // Lists the given folder; Load() calls it. Frees the entries of an earlier load,
    // so every entry pointer handed out before becomes invalid.
    void LoadFolder(const std::string& folder);

    // The first entry of that name ignoring case, else the default; null when neither exists.
    TFontEntry* GetFont(const std::string& name) const;
    // "ProggySquare" when listed, else the first listed entry (reported once on
    // standard error at load); null before Load or when no font is listed.
    TFontEntry* GetDefaultFont() const { return mDefault; }
    // The entry at that index, the default when the index is out of range.
    TFontEntry* GetFontAt(unsigned int index) const;
    unsigned int GetFontCount() const { return static_cast<unsigned int>(mEntries.size()); }

private:
    TFontEntry* FindByName(const std::string& name) const;
    void Clear();

    std::vector<TFontEntry*> mEntries;
    TFontEntry* mDefault;
    TFontCheck mFonCheck;
};

// The program's font manager: empty before main, loaded once by the application object.
extern CFontManager gFontManager;
