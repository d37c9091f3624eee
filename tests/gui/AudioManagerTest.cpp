// The audio manager: which files become sounds, look-up by name, playing under the dummy audio driver, silence otherwise.
#include "gui/AudioManager.h"

#include "shared/foundation/Globals.h"
#include "shared/foundation/Logger.h"
#include "support/MemoryLog.h"
#include "support/ScopedValue.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The mixer's format, as the screen opens it.
const int kRate = 44100;
// kChannels is the stereo format of both the WAV files and the mixer; kMixingChannels allows only
// two sounds at once, which the busy-channel test relies on.
const int kChannels = 2;
const int kMixingChannels = 2;
// Long enough that a sound still plays when the test looks, however slow the machine.
const unsigned int kLongSoundSeconds = 10;

// Writes the lowest byte first, as WAV headers store their numbers.
void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit stereo PCM WAV file of silence.
void WriteWav(const std::string& path, unsigned int frames)
{
    // Two bytes per sample on each channel: kRate / 10 gives 4410 frames and 4410 * 2 * 2 = 17640
    // data bytes.
    const uint32_t dataBytes = frames * kChannels * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 for WAVE, 8 + 16 for the format block, 8 for
    // the data header, making 36, plus the data.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);                    // format block size
    PutLittleEndian(out, 1, 2);                     // PCM
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * kChannels * 2, 4); // bytes per second
    PutLittleEndian(out, kChannels * 2, 2);         // bytes per frame
    PutLittleEndian(out, 16, 2);                    // bits per sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    const std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// An application folder with an "audio" folder, a logger that keeps its lines in
// memory, and the mixer opened as the screen opens it unless the test says not to.
class AudioManagerTest : public ::testing::Test
{
protected:
    // Each test gets an empty audio folder under the temporary root that mApplication sets as
    // gApplicationDirectory.
    void SetUp() override { boost::filesystem::create_directory(Audio()); }
    void TearDown() override
    {
        // The manager goes before the audio device closes, as in the screen's teardown.
        mManager.reset();
        CloseAudio();
    }
    void OpenAudio()
    {
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
        // Mix_OpenAudio returns 0 on success; mAudioOpen is set only after it succeeds, so
        // CloseAudio does not close what never opened.
        ASSERT_EQ(0, Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024)) << Mix_GetError();
        mAudioOpen = true;
        Mix_AllocateChannels(kMixingChannels);
    }
    void CloseAudio()
    {
        // Tests that never opened the device return here, so TearDown can always call CloseAudio.
        if (!mAudioOpen)
            return;
        // Every channel is halted before the channels are freed and the device closed.
        Mix_HaltChannel(-1);
        Mix_AllocateChannels(0);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mAudioOpen = false;
    }
    // Positive (long), negative, success twice, a text file and a sub-folder holding a sound.
    void FillAudioFolder()
    {
        WriteWav(Audio() + "/Positive.wav", kRate * kLongSoundSeconds);
        WriteWav(Audio() + "/negative.WAV", kRate / 10);
        WriteWav(Audio() + "/success.wav", kRate / 10);
        WriteWav(Audio() + "/success.ogg", kRate / 10);  // WAV data: the mixer looks at the content
        WriteText(Audio() + "/notes.txt", "not a sound\n");
        boost::filesystem::create_directory(Audio() + "/clicks");
        WriteWav(Audio() + "/clicks/click.wav", kRate / 10);
    }
    CAudioManager& Load(bool enabled = true)
    {
        // reset deletes any earlier manager before the new one loads.
        mManager.reset(new CAudioManager(enabled));
        mManager->Load();
        return *mManager;
    }
    std::string Audio() const { return mRoot / "audio"; }
    std::vector<std::string> Lines() const { return mLog.Lines("AudioManager"); }
    static std::vector<std::string> Names(const CAudioManager& manager)
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < manager.GetSoundCount(); ++i)
            names.push_back(manager.GetSound(i)->GetName());
        return names;
    }

    CTempDir mRoot;
    CMemoryLog mLog;
    // Sets gApplicationDirectory to the temporary root while the fixture lives, so Load reads
    // Audio().
    CScopedValue<boost::filesystem::path> mApplication{gApplicationDirectory, mRoot.Path()};
    std::unique_ptr<CAudioManager> mManager;

private:
    bool mAudioOpen = false;
};
}

TEST_F(AudioManagerTest, EveryRegularFileIsASoundInFileNameOrder)
{
    OpenAudio();
    FillAudioFolder();
    CAudioManager& manager = Load();

    // Names lose their extension and sort by file name byte order, so "Positive" with a capital
    // comes before "negative"; notes.txt is listed, the sub-folder is not, and both success files
    // are kept.
    EXPECT_EQ(std::vector<std::string>({"Positive", "negative", "notes", "success", "success"}), Names(manager));
    struct Case
    {
        const char* name;
        int index;
        bool sample;
    };
    // Look-up ignores case and matches only the name without extension; of two same-named files
    // the first listed, index 3, is found; notes has no sample since its text cannot load as a
    // sound.
    const Case cases[] = {
        {"positive", 0, true}, {"POSITIVE", 0, true}, {"Negative", 1, true},
        {"success", 3, true},  // the first listed of two same-named files
        {"notes", 2, false},   // listed without a sample
        {"clicks", -1, false}, {"click", -1, false}, {"", -1, false}, {"success.wav", -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TSound* sound = manager.Find(c.name);
        EXPECT_EQ(c.index, manager.IndexOf(sound));
        if (sound)
        {
            EXPECT_EQ(c.sample, sound->GetSample() != nullptr);
        }
    }
    EXPECT_EQ(nullptr, manager.GetSound(5));
    EXPECT_EQ(-1, manager.IndexOf(nullptr));
    // The count of 5 includes the text file.
    EXPECT_EQ(std::vector<std::string>({"Loading audios from \"" + Audio() + "\"", "5 files loaded"}), Lines());
}

TEST_F(AudioManagerTest, PlaysOnAFreeChannelUnderTheDummyDriver)
{
    OpenAudio();
    FillAudioFolder();
    CAudioManager& manager = Load();
    ASSERT_EQ(0, Mix_Playing(-1));

    manager.Play("positive");
    // Mix_Playing(-1) counts the busy channels across the whole mixer.
    EXPECT_EQ(1, Mix_Playing(-1));
    manager.Play("Positive", true);
    EXPECT_EQ(2, Mix_Playing(-1));
    // Every channel busy: the third is dropped and nothing fails.
    manager.Play("POSITIVE");
    EXPECT_EQ(2, Mix_Playing(-1));
}

TEST_F(AudioManagerTest, SilentRequests)
{
    OpenAudio();
    FillAudioFolder();
    CAudioManager& manager = Load(false);

    // While disabled nothing plays, known names included.
    const char* const silent[] = {"positive", "unknown", "notes", "clicks", ""};
    for (const char* name : silent)
    {
        manager.Play(name);
        EXPECT_EQ(0, Mix_Playing(-1)) << name << " while disabled";
    }
    manager.SetEnabled(true);
    // Enabled, names with no sample or no match still play nothing.
    for (const char* name : {"unknown", "notes", "clicks", ""})
    {
        manager.Play(name);
        EXPECT_EQ(0, Mix_Playing(-1)) << name;
    }
    // A null sound is ignored.
    manager.PlaySound(nullptr);
    EXPECT_EQ(0, Mix_Playing(-1));
    manager.Play("positive");
    EXPECT_EQ(1, Mix_Playing(-1));
}

TEST_F(AudioManagerTest, MissingFolderGivesNoSounds)
{
    OpenAudio();
    // With the folder gone, loading still logs its two lines and lists nothing.
    boost::filesystem::remove(Audio());
    CAudioManager& manager = Load();
    EXPECT_EQ(0u, manager.GetSoundCount());
    manager.Play("positive");
    EXPECT_EQ(0, Mix_Playing(-1));
    EXPECT_EQ(std::vector<std::string>({"Loading audios from \"" + Audio() + "\"", "0 files loaded"}), Lines());
}

TEST_F(AudioManagerTest, WithoutAudioDeviceSoundsAreListedAndSilent)
{
    // The device is never opened: every file is still listed, each sample is null, and Play
    // returns quietly.
    FillAudioFolder();
    CAudioManager& manager = Load();
    ASSERT_EQ(5u, manager.GetSoundCount());
    for (unsigned int i = 0; i < manager.GetSoundCount(); ++i)
        EXPECT_EQ(nullptr, manager.GetSound(i)->GetSample()) << manager.GetSound(i)->GetName();
    manager.Play("positive");
    manager.Play("unknown");
}

TEST_F(AudioManagerTest, SecondLoadReplacesTheSounds)
{
    OpenAudio();
    FillAudioFolder();
    CAudioManager& manager = Load();
    manager.Play("positive");
    boost::filesystem::remove(Audio() + "/success.ogg");
    boost::filesystem::remove(Audio() + "/notes.txt");
    // Reloading frees the playing sample too: its channel stops rather than reading freed memory.
    manager.Load();
    EXPECT_EQ(std::vector<std::string>({"Positive", "negative", "success"}), Names(manager));
    // The long sound started before the reload no longer plays.
    EXPECT_EQ(0, Mix_Playing(-1));
    manager.Play("success");
    EXPECT_EQ(1, Mix_Playing(-1));
}

TEST_F(AudioManagerTest, DeletingWhilePlayingStopsTheSoundAndFreesItsSample)
{
    OpenAudio();
    FillAudioFolder();
    Load().Play("positive");
    ASSERT_EQ(1, Mix_Playing(-1));
    // Destroying the manager halts its channel.
    mManager.reset();
    EXPECT_EQ(0, Mix_Playing(-1));
}

TEST(AudioManager, LoadsWithoutLoggerOrDevice)
{
    CTempDir root;
    boost::filesystem::create_directory(root / "audio");
    // "short" is not a valid WAV, yet the file is listed by name, and loading runs with the logger
    // set to null.
    WriteText(root / "audio/positive.wav", "short");
    CLogger* const savedLogger = gLogger;
    gLogger = nullptr;
    CAudioManager manager(true);
    manager.LoadFolder(root / "audio");
    gLogger = savedLogger;
    ASSERT_EQ(1u, manager.GetSoundCount());
    EXPECT_EQ("positive", manager.GetSound(0)->GetName());
    manager.Play("positive");
}

TEST(AudioManager, PlayListenerHearsEveryRequest)
{
    CAudioManager manager(false);
    std::vector<std::string> heard;
    // The listener hears every Play request, whether the manager is enabled or the name exists;
    // after setting it to null, "success" is not heard.
    manager.SetPlayListener([&heard](const std::string& name) { heard.push_back(name); });
    manager.Play("negative");
    manager.Play("unknown");
    manager.SetEnabled(true);
    manager.Play("positive");
    manager.SetPlayListener(nullptr);
    manager.Play("success");
    EXPECT_EQ(std::vector<std::string>({"negative", "unknown", "positive"}), heard);
}
