/*
 * Imitates a movie player with a frame counter in place of a runtime. A path has to be registered
 * before LoadMovie accepts it, and a load resets the frame, the playing flag and the variables.
 * Frames pass only through Advance. Playback, sizing and drawing calls leave a text entry in the
 * call log.
 */
#include "engine/platform/flash/ScriptedFlashPlayer.h"

#include <algorithm>

namespace hx::platform
{
void CScriptedFlashPlayer::AddMovie(const std::string& path, int frameCount)
{
    m_movies[path] = frameCount;
}

void CScriptedFlashPlayer::Advance(int count)
{
    if (!m_playing)
        return;
    m_frame += count;
    if (m_frame >= m_frameCount)
    {
        // Rests on the last frame: with 3 frames, advancing by 5 from frame 0 comes back to 2 and
        // ends playback.
        m_frame = std::max(m_frameCount - 1, 0);
        m_playing = false;
    }
}

uint32_t CScriptedFlashPlayer::FrameColour(int frame)
{
    // Only red varies with the frame: frame 0 gives 0xFF14AA11, and frame 6 wraps from 260 to 4.
    return 0xFF000000u | (static_cast<uint32_t>(frame * 40 + 20) & 0xFF) << 16 | 0x00AA00u | 0x11u;
}

bool CScriptedFlashPlayer::LoadMovie(const std::string& path)
{
    m_calls.push_back("LoadMovie " + path);
    auto movie = m_movies.find(path);
    if (movie == m_movies.end())
        return false;
    m_path = path;
    m_frameCount = movie->second;
    m_frame = 0;
    m_playing = false;
    m_variables.clear();
    return true;
}

void CScriptedFlashPlayer::SetRect(int width, int height)
{
    m_calls.push_back("SetRect " + std::to_string(width) + "x" + std::to_string(height));
    m_rectWidth = width;
    m_rectHeight = height;
}

void CScriptedFlashPlayer::Play()
{
    m_calls.push_back("Play");
    if (!m_path.empty() && m_frame < m_frameCount)
        m_playing = true;
}

void CScriptedFlashPlayer::StopPlay()
{
    m_calls.push_back("StopPlay");
    m_playing = false;
}

void CScriptedFlashPlayer::GotoFrame(int frame)
{
    m_calls.push_back("GotoFrame " + std::to_string(frame));
    // Leaves the playing flag alone, so a finished movie needs Play as well.
    m_frame = std::clamp(frame, 0, std::max(m_frameCount - 1, 0));
}

bool CScriptedFlashPlayer::IsPlaying()
{
    return m_playing;
}

std::u16string CScriptedFlashPlayer::GetVariable(const std::u16string& name)
{
    auto it = m_variables.find(name);
    return it == m_variables.end() ? std::u16string() : it->second;
}

void CScriptedFlashPlayer::SetVariable(const std::u16string& name, const std::u16string& value)
{
    m_variables[name] = value;
}

void CScriptedFlashPlayer::Draw(uint8_t* pixels, int width, int height)
{
    m_calls.push_back("Draw");
    if (!pixels)
        return;
    const uint32_t colour = FrameColour(m_frame);
    // The smallest bound wins, so nothing is drawn until SetRect has given a size.
    const int size = std::min({kSquareSize, width, height, m_rectWidth, m_rectHeight});
    if (size <= 0)
        return;
    // Wraps so the square stays inside the row: width 10, size 4, frame 2 gives 8 % 7 = 1.
    const int left = (m_frame * size) % (width - size + 1);
    for (int y = 0; y < size; ++y)
        for (int x = left; x < left + size; ++x)
        {
            uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = static_cast<uint8_t>(colour);
            p[1] = static_cast<uint8_t>(colour >> 8);
            p[2] = static_cast<uint8_t>(colour >> 16);
            p[3] = static_cast<uint8_t>(colour >> 24);
        }
}
} // namespace hx::platform
