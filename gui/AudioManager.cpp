// Short sounds of the application folder's "audio" folder, played by name through SDL_mixer.
#include "gui/AudioManager.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

#include "shared/foundation/FileHelpers.h"
#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "shared/foundation/names/NameLookup.h"

CAudioManager* gAudioManager = nullptr;

namespace
{
const char* const kSender = "AudioManager";

void LogAudio(const std::string& text)
{
    if (gLogger)
        gLogger->Log(kSender, text, 1);
}

// Loads a sample; null when the file cannot be read or decoded, or no audio device is open.
Mix_Chunk* LoadSample(const std::string& path)
{
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (!stream)
        return nullptr;
    // The mixer closes the stream, also when loading fails.
    return Mix_LoadWAV_RW(stream, 1);
}
}

TSound::TSound(const std::string& name, Mix_Chunk* sample) : mSample(sample), mName(name)
{
}

TSound::~TSound()
{
    if (mSample)
        Mix_FreeChunk(mSample);
}

CAudioManager::CAudioManager(bool enabled) : mEnabled(enabled)
{
}

CAudioManager::~CAudioManager()
{
    Clear();
}

void CAudioManager::Load()
{
    LoadFolder((gApplicationDirectory / "audio").generic_string());
}

void CAudioManager::LoadFolder(const std::string& folder)
{
    LogAudio("Loading audios from \"" + folder + "\"");
    Clear();

    std::vector<std::string> paths;
    GetFileList(folder, "*.*", paths, true);
    // File-name order, so which of two same-named files plays does not depend on the file system.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths)
        mSounds.push_back(new TSound(GetFileName(path, false), LoadSample(path)));

    char line[64];
    std::snprintf(line, sizeof(line), "%u files loaded", GetSoundCount());
    LogAudio(line);
}

TSound* CAudioManager::Find(const std::string& name) const
{
    for (TSound* sound : mSounds)
    {
        if (IsSameNameIgnoringCase(sound->GetName(), name))
            return sound;
    }
    return nullptr;
}

void CAudioManager::Play(const std::string& name, bool flag)
{
    if (mPlayListener)
        mPlayListener(name);
    PlaySound(Find(name), flag);
}

void CAudioManager::PlaySound(TSound* sound, bool /*flag*/)
{
    if (!sound || !mEnabled || !sound->GetSample())
        return;
    // -1 when every channel is busy: the sound is dropped.
    Mix_PlayChannelTimed(-1, sound->GetSample(), 0, -1);
}

TSound* CAudioManager::GetSound(unsigned int index) const
{
    return index < mSounds.size() ? mSounds[index] : nullptr;
}

int CAudioManager::IndexOf(const TSound* sound) const
{
    for (size_t i = 0; i < mSounds.size(); ++i)
    {
        if (mSounds[i] == sound)
            return static_cast<int>(i);
    }
    return -1;
}

void CAudioManager::Clear()
{
    for (TSound* sound : mSounds)
        delete sound;
    mSounds.clear();
}

void PlayRefused()
{
    if (gAudioManager != nullptr)
        gAudioManager->Play("negative");
}
