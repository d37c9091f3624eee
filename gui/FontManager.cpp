// The font files of the application folder's "fonts" folder, found by name.
#include "gui/FontManager.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>
#include <SDL_ttf.h>

#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/NameLookup.h"

CFontManager gFontManager;

const char* const CFontManager::kDefaultFontName = "ProggySquare";

namespace
{
const char* const kSender = "FontManager";
// The size and text with which a ".fon" file is tried at load time.
const int kCheckPointSize = 12;
const char* const kCheckText = "Ag";

void LogFont(const std::string& text)
{
    if (gLogger)
        gLogger->Log(kSender, text, 1);
}

// The folder's files of one extension in file-name order, so which of two
// same-named files wins does not depend on the file system's listing order.
std::vector<std::string> ListSorted(const std::string& folder, const char* pattern)
{
    std::vector<std::string> paths;
    GetFileList(folder, pattern, paths, true);
    std::sort(paths.begin(), paths.end());
    return paths;
}
}

TFontEntry::TFontEntry(const std::string& path) : mPath(path)
{
}

std::string TFontEntry::GetName() const
{
    return GetFileName(mPath, false);
}

bool CanRenderFont(const std::string& path)
{
    const bool started = TTF_WasInit() == 0;
    if (started && TTF_Init() != 0)
        return false;
    bool renders = false;
    if (TTF_Font* font = TTF_OpenFont(path.c_str(), kCheckPointSize))
    {
        const SDL_Color white = {255, 255, 255, 0};
        if (SDL_Surface* surface = TTF_RenderText_Blended(font, kCheckText, white))
        {
            renders = true;
            SDL_FreeSurface(surface);
        }
        TTF_CloseFont(font);
    }
    if (started)
        TTF_Quit();
    return renders;
}

CFontManager::CFontManager(TFontCheck fonCheck) : mDefault(nullptr), mFonCheck(fonCheck)
{
}

CFontManager::~CFontManager()
{
    Clear();
}

void CFontManager::Load()
{
    LoadFolder((gApplicationDirectory / "fonts").generic_string());
}

void CFontManager::LoadFolder(const std::string& folder)
{
    LogFont("Loading fonts from \"" + folder + "\"");
    // The entries of an earlier load go, and with them the default that pointed into them.
    Clear();

    for (const std::string& path : ListSorted(folder, "*.fon"))
    {
        if (mFonCheck && !mFonCheck(path))
        {
            LogFont("Skipped \"" + path + "\": the TrueType library cannot render it");
            continue;
        }
        mEntries.push_back(new TFontEntry(path));
    }
    for (const std::string& path : ListSorted(folder, "*.ttf"))
        mEntries.push_back(new TFontEntry(path));

    mDefault = FindByName(kDefaultFontName);
    if (!mDefault && !mEntries.empty())
    {
        // Text falls back to another face rather than vanishing.
        mDefault = mEntries.front();
        std::fprintf(stderr, "Default font \"%s\" not found in \"%s\"; using \"%s\"\n", kDefaultFontName,
                     folder.c_str(), mDefault->GetName().c_str());
    }
    else if (!mDefault)
    {
        std::fprintf(stderr, "Default font \"%s\" not found in \"%s\"; no fonts to draw text with\n",
                     kDefaultFontName, folder.c_str());
    }

    char line[64];
    std::snprintf(line, sizeof(line), "%u fonts loaded", GetFontCount());
    LogFont(line);
}

TFontEntry* CFontManager::GetFont(const std::string& name) const
{
    TFontEntry* entry = FindByName(name);
    return entry ? entry : mDefault;
}

TFontEntry* CFontManager::GetFontAt(unsigned int index) const
{
    return index < mEntries.size() ? mEntries[index] : mDefault;
}

TFontEntry* CFontManager::FindByName(const std::string& name) const
{
    for (TFontEntry* entry : mEntries)
    {
        if (IsSameNameIgnoringCase(entry->GetName(), name))
            return entry;
    }
    return nullptr;
}

void CFontManager::Clear()
{
    for (TFontEntry* entry : mEntries)
        delete entry;
    mEntries.clear();
    mDefault = nullptr;
}
