#pragma once

#include "tools/content/MediaValues.h"

#include <string>
#include <vector>

namespace hx::tools
{
// Mixes the voices of a sound description into mono samples: tone (a wave sweeping from freq to
// freq2), noise (optionally smoothed, for rustles and wind) and melody (notes such as "C4:2 E4 -",
// a beat each unless ":n" says more, "-" a rest). Every voice has a start, a length, a volume and
// an attack/release envelope in seconds. Problems are reported, the voice left out.
class CSoundSynth
{
public:
    CSoundSynth(int rate, double seconds)
        : m_Rate(rate), m_Samples(std::size_t(std::max(1.0, rate * seconds)), 0.0f)
    {
    }

    void AddVoices(const core::CSettingsGroup& sound, const CMediaValues& values,
                   std::vector<std::string>& problems);
    const std::vector<float>& GetSamples() const { return m_Samples; }
    // The mix scaled down when it would clip.
    void Normalise();

private:
    // A voice's time as a sample index, held to the sound's length: a description's times may be
    // any number.
    std::size_t SampleAt(double seconds) const;
    void AddTone(double start, double length, double from, double to, const std::string& wave, double volume,
                 double attack, double release);
    void AddNoise(double start, double length, double smoothing, double volume, double attack,
                  double release);
    bool AddMelody(const core::CSettingsGroup& melody, const CMediaValues& values, std::string& problem);

    int m_Rate;
    std::vector<float> m_Samples;
    unsigned m_NoiseState = 0x2545F491u;
};

// Ogg Vorbis (libvorbisenc, VBR), mono. False with the reason; nothing is left behind on failure.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int rate, std::string& error);
} // namespace hx::tools
