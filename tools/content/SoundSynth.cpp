/*
 * Builds a mono sound by adding voices into one sample buffer and encodes samples as Ogg Vorbis.
 * AddVoices reads each child element and passes it to a tone, noise or melody; a melody is itself
 * a row of tones. Voices add to what is already in the buffer, so they may overlap and the sum may
 * pass full scale. Normalise brings the peak down and therefore belongs after the last voice. The
 * encoder collects the whole file in memory and hands it to WriteOutputFile.
 */
#include "tools/content/SoundSynth.h"

#include "engine/core/SettingsGroup.h"
#include "tools/content/OutputFile.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vorbis/vorbisenc.h>

namespace hx::tools
{
namespace
{
// The gain rises and falls in straight lines, and the smaller one counts where the two ramps
// overlap. With a length of 1 and a release of 0.2, the gain at 0.9 is 0.5. A ramp of zero length
// is skipped, which also avoids dividing by it.
double Envelope(double t, double length, double attack, double release)
{
    double gain = 1;
    if (attack > 0 && t < attack)
        gain = t / attack;
    if (release > 0 && t > length - release)
        gain = std::min(gain, std::max(0.0, (length - t) / release));
    return gain;
}

// The phase is counted in cycles, not radians, so 1.25 is a quarter of the way through the second
// cycle. A kind that is not listed, the empty one included, gives a sine.
double Wave(const std::string& kind, double phase)
{
    const double cycle = phase - std::floor(phase);
    if (kind == "square")
        return cycle < 0.5 ? 0.6 : -0.6;
    if (kind == "saw")
        return 2 * cycle - 1;
    if (kind == "triangle")
        return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
    if (kind == "bell") // a sine with a soft octave and twelfth over it
        return 0.7 * std::sin(2 * M_PI * cycle) + 0.2 * std::sin(4 * M_PI * phase) +
               0.1 * std::sin(6 * M_PI * phase);
    return std::sin(2 * M_PI * cycle);
}

// "C4", "F#3", "Bb5": the frequency in Hz, or 0 when the name does not read.
double NoteFrequency(const std::string& name)
{
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return 0;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    // Exactly one character, the octave digit, must be left after the optional sharp or flat, so
    // "C", "C#" and "C10" are refused.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        return 0;
    // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C4 gives 60, about 261.6 Hz.
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}
} // namespace

std::size_t CSoundSynth::SampleAt(double seconds) const
{
    const double at = seconds * m_Rate;
    // The negated test sends NaN to 0 along with negative times. The upper limit is applied before
    // the cast, so a huge time cannot overflow the index.
    if (!(at > 0.0))
        return 0;
    return at >= double(m_Samples.size()) ? m_Samples.size() : std::size_t(at);
}

void CSoundSynth::AddTone(double start, double length, double from, double to, const std::string& wave,
                          double volume, double attack, double release)
{
    const std::size_t first = SampleAt(start);
    const std::size_t count = SampleAt(length);
    double phase = 0;
    // A voice that runs past the end of the sound is cut off there. Both terms of the sum are at
    // most the buffer size.
    for (std::size_t i = 0; i < count && first + i < m_Samples.size(); ++i)
    {
        const double t = double(i) / m_Rate;
        const double frequency = from + (to - from) * (length > 0 ? t / length : 0);
        // The phase is summed sample by sample, so a gliding pitch bends smoothly without jumps in
        // the wave. At 441 Hz and a rate of 44100 each sample adds 0.01 of a cycle.
        phase += frequency / m_Rate;
        m_Samples[first + i] += float(volume * Envelope(t, length, attack, release) * Wave(wave, phase));
    }
}

void CSoundSynth::AddNoise(double start, double length, double smoothing, double volume, double attack,
                           double release)
{
    const std::size_t first = SampleAt(start);
    const std::size_t count = SampleAt(length);
    double smooth = 0;
    // A value of 1 would hold the filter at 0 for good. At 0 the noise is left unsmoothed; at 0.6
    // the power falls to 0.4 / 1.6 = 0.25, so the gain below is 2.
    const double keep = std::clamp(smoothing, 0.0, 0.999);
    for (std::size_t i = 0; i < count && first + i < m_Samples.size(); ++i)
    {
        // The state carries on from one noise voice to the next, so two of them do not repeat the
        // same samples. The low bits are dropped because they are the least random in a generator
        // of this kind.
        m_NoiseState = m_NoiseState * 1664525u + 1013904223u;
        const double white = double(m_NoiseState >> 8) / double(1u << 24) * 2 - 1;
        smooth = keep * smooth + (1 - keep) * white;
        // Smoothing takes power away; give it back so the volume means the same for every setting.
        const double gain = 1 / std::sqrt(std::max(1e-3, (1 - keep) / (1 + keep)));
        const double t = double(i) / m_Rate;
        m_Samples[first + i] += float(volume * Envelope(t, length, attack, release) * smooth * gain);
    }
}

bool CSoundSynth::AddMelody(const core::CSettingsGroup& melody, const CMediaValues& values,
                            std::string& problem)
{
    double at = values.Number(melody, "start", 0);
    const double beat = values.Number(melody, "beat", 0.25);
    const std::string wave = values.Text(melody, "wave");
    const double volume = values.Number(melody, "volume", 0.3);
    const double transpose = values.Number(melody, "transpose", 0);
    const std::string notes = values.Text(melody, "notes");
    std::size_t position = 0;
    while (position < notes.size())
    {
        // The last token has no space after it, so the failed search is cut back to the end of the
        // text.
        const std::size_t end = std::min(notes.find(' ', position), notes.size());
        const std::string token = notes.substr(position, end - position);
        position = end + 1;
        if (token.empty())
            continue;
        const std::size_t colon = token.find(':');
        const std::string name = token.substr(0, colon);
        double beats = 1;
        if (colon != std::string::npos)
            beats = values.ParseNumber(token.substr(colon + 1), "melody note \"" + token + "\"");
        const double length = beats * beat;
        if (name != "-")
        {
            const double frequency = NoteFrequency(name);
            // A bad name ends the melody, but the notes before it are already in the buffer and
            // stay there.
            if (frequency <= 0)
            {
                problem = "melody: \"" + name + "\" is not a note";
                return false;
            }
            const double f = frequency * std::pow(2.0, transpose / 12.0);
            // Playing 95 percent of the length leaves a small gap, so repeated notes are heard
            // apart. The ramps shrink with short notes: one of 0.04 seconds gets an attack of 0.01
            // and a release of 0.02.
            AddTone(at, length * 0.95, f, f, wave, volume, std::min(0.02, length / 4),
                    std::min(0.08, length / 2));
        }
        at += length;
    }
    return true;
}

void CSoundSynth::AddVoices(const core::CSettingsGroup& sound, const CMediaValues& values,
                            std::vector<std::string>& problems)
{
    for (const core::CSettingsGroup* voice = sound.GetFirstChildOrNull(); voice != nullptr;
         voice = voice->GetNextSibling())
    {
        const std::string kind = KeyText(voice->GetName());
        const double start = values.Number(*voice, "start", 0);
        // Without a length the voice lasts to the end of the sound: in a sound of 3 seconds a
        // start at 1 gives 2.
        const double length = values.Number(*voice, "length", double(m_Samples.size()) / m_Rate - start);
        const double volume = values.Number(*voice, "volume", 0.5);
        const double attack = values.Number(*voice, "attack", 0.005);
        const double release = values.Number(*voice, "release", 0.02);
        if (kind == "tone")
        {
            const double from = values.Number(*voice, "freq", 440);
            // Without freq2 the tone ends on its starting pitch and so does not glide.
            AddTone(start, length, from, values.Number(*voice, "freq2", from), values.Text(*voice, "wave"),
                    volume, attack, release);
        }
        else if (kind == "noise")
            AddNoise(start, length, values.Number(*voice, "smooth", 0), volume, attack, release);
        else if (kind == "melody")
        {
            std::string problem;
            if (!AddMelody(*voice, values, problem))
                problems.push_back(problem);
        }
        else
            problems.push_back("unknown voice <" + kind + ">");
    }
}

void CSoundSynth::Normalise()
{
    float peak = 0;
    for (float sample : m_Samples)
        peak = std::max(peak, std::fabs(sample));
    // Only loud mixes are changed: a peak of 1.96 halves every sample, while a quiet sound keeps
    // its level. A silent or empty buffer has a peak of 0 and never reaches the division.
    if (peak > 0.98f)
        for (float& sample : m_Samples)
            sample *= 0.98f / peak;
}

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int rate, std::string& error)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.4f) != 0)
    {
        vorbis_info_clear(&info);
        error = "the Vorbis encoder refuses rate " + std::to_string(rate);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number keeps the output the same from one build to the next.
    ogg_stream_init(&stream, 0x48585344);
    std::vector<std::uint8_t> bytes;
    // Moves finished pages into the output. Flushing also forces out a page that is only partly
    // full; otherwise libogg waits until it has enough data. The page points into the stream's own
    // memory, so it is copied before the next call.
    auto pages = [&](bool flush)
    {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) != 0 : ogg_stream_pageout(&stream, &page) != 0)
        {
            bytes.insert(bytes.end(), page.header, page.header + page.header_len);
            bytes.insert(bytes.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // The three headers must come first, and Vorbis requires the audio to begin on a new page,
    // hence the flush.
    pages(true);

    constexpr std::size_t kChunk = 1024;
    // The comparison includes the end so that one last pass runs with a count of 0, even for an
    // empty sound. 2500 samples are sent as 1024, 1024, 452 and 0.
    for (std::size_t done = 0; done <= samples.size();)
    {
        const std::size_t count = std::min(kChunk, samples.size() - done);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            std::copy(samples.begin() + std::ptrdiff_t(done), samples.begin() + std::ptrdiff_t(done + count),
                      buffer[0]);
        }
        vorbis_analysis_wrote(&dsp, int(count)); // 0 marks the end of the stream
        done += count;
        // One chunk may complete several blocks or none, so blocks and their packets are drained
        // until the encoder asks for more samples.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                pages(false);
            }
        }
        // The last pass does not advance, so without this the loop would not end.
        if (count == 0)
            break;
    }
    pages(true);
    // Torn down in the reverse order of setup, since the block uses the encoder state and that
    // state uses the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return WriteOutputFile(path, bytes, error);
}
} // namespace hx::tools
