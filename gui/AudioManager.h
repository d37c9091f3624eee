// Short sounds of the application folder's "audio" folder, played by name through SDL_mixer.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Mix_Chunk;

// One sound: its name (file name without the part from the last '.') and its
// sample, null when the file did not load. Owns the sample.
class TSound
{
public:
    TSound(const std::string& name, Mix_Chunk* sample);
    ~TSound();

    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    std::string GetName() const { return mName; }
    Mix_Chunk* GetSample() const { return mSample; }

private:
    Mix_Chunk* mSample;
    std::string mName;
};

// Every regular file of the folder is one sound, in file-name order; names match
// ignoring case and the first listed wins. Playing never fails: a disabled
// manager, an unknown name, a sound without sample or no free mixing channel is
// silence. GUI thread only.
//
// Lifetime: the screen unit creates gAudioManager in InitVideo (after
// Mix_OpenAudio), loads it, and deletes it in ShutdownVideo before
// Mix_CloseAudio, since deleting frees the samples (Mix_FreeChunk).
class CAudioManager
{
public:
    explicit CAudioManager(bool enabled);
    ~CAudioManager();

    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // Lists the application folder's "audio" folder (gApplicationDirectory).
    void Load();
    // Lists the given folder; Load() calls it. Frees the sounds of an earlier load.
    void LoadFolder(const std::string& folder);

    // The first sound of that name ignoring case, or null.
    TSound* Find(const std::string& name) const;
    // Plays the named sound once on a free channel. The flag has no effect.
    void Play(const std::string& name, bool flag = false);
    // Test seam: every Play request's name is handed to the listener first
    // (also when the sound is unknown or the manager disabled); empty removes it.
    void SetPlayListener(std::function<void(const std::string&)> listener) { mPlayListener = std::move(listener); }
    void PlaySound(TSound* sound, bool flag = false);

    TSound* GetSound(unsigned int index) const;
    unsigned int GetSoundCount() const { return static_cast<unsigned int>(mSounds.size()); }
    int IndexOf(const TSound* sound) const;
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    // Deletes every sound and its sample.
    void Clear();

private:
    std::vector<TSound*> mSounds;
    bool mEnabled;
    std::function<void(const std::string&)> mPlayListener;
};

// The audio manager of the current video pass; null outside a pass. Defined here;
// created and deleted only by the screen unit (InitVideo, ShutdownVideo).
extern CAudioManager* gAudioManager;

// Plays the refusal sound ("negative") when there is an audio manager: what the operator hears
// when an input or a command is refused.
void PlayRefused();
