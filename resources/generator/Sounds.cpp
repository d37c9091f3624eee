// The sounds of the audio folder: short feedback tones written as 44.1 kHz 16-bit mono WAV files.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "resources/generator/Generator.h"

namespace
{
constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kAttackSeconds = 0.004;

// One note: a sine with a touch of its odd harmonics for body, a short attack and an
// exponential decay, so that it starts and ends without a click.
struct TNote
{
    double frequencyHz;
    double seconds;
    double harmonics;  // share of the 3rd and 5th harmonics, 0 = pure sine
    double decay;      // per second
};

void AppendNote(std::vector<int16_t>& samples, const TNote& note, double level)
{
    const int count = static_cast<int>(note.seconds * kSampleRate);
    const int releaseCount = static_cast<int>(0.006 * kSampleRate);
    for (int i = 0; i < count; ++i)
    {
        const double t = double(i) / kSampleRate;
        const double phase = 2.0 * kPi * note.frequencyHz * t;
        double wave = std::sin(phase) + note.harmonics * (std::sin(3.0 * phase) / 3.0 + std::sin(5.0 * phase) / 5.0);
        wave /= 1.0 + note.harmonics * (1.0 / 3.0 + 1.0 / 5.0);
        double envelope = std::exp(-note.decay * t);
        if (t < kAttackSeconds)
            envelope *= t / kAttackSeconds;
        if (i > count - releaseCount)
            envelope *= double(count - i) / releaseCount;
        samples.push_back(static_cast<int16_t>(std::lround(wave * envelope * level * 32767.0)));
    }
}

void Put16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(uint8_t(value & 0xFF));
    bytes.push_back(uint8_t((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

void PutText(std::vector<uint8_t>& bytes, const char* text)
{
    for (const char* c = text; *c; ++c)
        bytes.push_back(uint8_t(*c));
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    PutText(bytes, "RIFF");
    Put32(bytes, 36 + dataBytes);
    PutText(bytes, "WAVE");
    PutText(bytes, "fmt ");
    Put32(bytes, 16);              // PCM format chunk size
    Put16(bytes, 1);               // PCM
    Put16(bytes, 1);               // mono
    Put32(bytes, kSampleRate);
    Put32(bytes, kSampleRate * 2); // bytes per second
    Put16(bytes, 2);               // bytes per frame
    Put16(bytes, 16);              // bits per sample
    PutText(bytes, "data");
    Put32(bytes, dataBytes);
    for (int16_t sample : samples)
        Put16(bytes, static_cast<uint16_t>(sample));

    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        std::fprintf(stderr, "Could not write \"%s\"\n", path.c_str());
    return written;
}

bool WriteSound(const std::string& folder, const char* name, const std::vector<TNote>& notes, double level)
{
    std::vector<int16_t> samples;
    for (const TNote& note : notes)
        AppendNote(samples, note, level);
    // A little silence at the end lets the mixer's channel close cleanly.
    samples.insert(samples.end(), kSampleRate / 100, 0);
    return WriteWav(folder + "/" + name + ".wav", samples);
}
}  // namespace

bool WriteSounds(const std::string& folder)
{
    // success: a bright rising pair; failure: a dull falling pair;
    // positive: a short tick on a press; negative: a low blip on a refused press.
    return WriteSound(folder, "success", {{880.0, 0.08, 0.1, 8.0}, {1318.5, 0.16, 0.1, 10.0}}, 0.35) &&
           WriteSound(folder, "failure", {{392.0, 0.12, 0.6, 6.0}, {261.6, 0.22, 0.6, 6.0}}, 0.35) &&
           WriteSound(folder, "positive", {{1760.0, 0.03, 0.0, 60.0}}, 0.3) &&
           WriteSound(folder, "negative", {{196.0, 0.09, 0.5, 20.0}}, 0.35);
}
