#pragma once

#include <cstdint>
#include <vector>

#include "engine/misc/WideChar.h"

namespace hx
{
class CRenderer;
namespace gui
{
class CGuiManager;
}

// One recorded input event of a "replay" file (16 bytes on disk).
struct InputReplayRecord
{
    std::int32_t time = 0; // ms of the clock's root time after the start of the playback
    std::uint8_t kind = 0; // 0 down, 1 up, 2 move, 3 double click, 4 wheel, 5 key down, 6 key up, 7 char
    std::uint8_t modifiers = 0;
    std::uint16_t code = 0; // button, wheel notches, key code or character, by kind
    std::int16_t x = 0;     // design units
    std::int16_t y = 0;
    std::uint32_t keyData = 0; // the same 4 bytes as x and y, for the key kinds
};

// Plays recorded keyboard and mouse input from a file into the GUI root holder in real time, as
// if the player produced it; while it plays, real input is ignored and a green marker shows. The
// engine only plays such files. Main thread only.
class CInputReplay
{
public:
    static constexpr std::uint32_t kFileVersion = 16;
    static constexpr std::size_t kRecordSize = 16;
    static constexpr std::size_t kHeaderSize = 8;

    // Created on first use, destroyed at exit.
    static CInputReplay& Instance();

    bool IsPlaying() const { return m_Playing; }
    // Reads a replay file. A file that cannot be opened keeps the records loaded before; one of
    // another version drops them, shows a message and returns false.
    bool Load(const WString& path);
    void Start();
    void Stop() { m_Playing = false; }
    // Plays every record that has come due; once per running frame.
    void Feed(gui::CGuiManager& holder);
    void Draw(CRenderer& renderer);

    const std::vector<InputReplayRecord>& GetRecords() const { return m_Records; }

private:
    CInputReplay() = default;
    void Play(const InputReplayRecord& record, gui::CGuiManager& holder);

    bool m_Playing = false;
    std::vector<InputReplayRecord> m_Records;
    std::size_t m_Next = 0;
    float m_Start = 0;
};
} // namespace hx
