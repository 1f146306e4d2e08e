#pragma once

#include "engine/platform/flash/FlashPlayer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// A Flash player driven by a script instead of a movie runtime, for tests: it accepts the movie
// paths it was told about, each with a number of frames; the test moves the frames on; a frame
// draws as a solid square in the top row, of a colour given by its index, over whatever
// the picture held, frame n at n square widths from the left edge. Records every call the host makes.

namespace hx::platform
{
class CScriptedFlashPlayer : public CFlashPlayer
{
public:
    // A movie the player accepts; it ends after frameCount frames.
    void AddMovie(const std::string& path, int frameCount);
    // Moves the playing movie on by count frames; past its last frame it stops playing.
    void Advance(int count);
    // The colour (0xAARRGGBB) the square of a frame is drawn in.
    static uint32_t FrameColour(int frame);
    static constexpr int kSquareSize = 4;

    bool LoadMovie(const std::string& path) override;
    void SetRect(int width, int height) override;
    void Play() override;
    void StopPlay() override;
    void GotoFrame(int frame) override;
    bool IsPlaying() override;
    std::u16string GetVariable(const std::u16string& name) override;
    void SetVariable(const std::u16string& name, const std::u16string& value) override;
    void Draw(uint8_t* pixels, int width, int height) override;

    // ---- What the host did ----
    const std::string& GetMoviePath() const { return m_path; }
    int GetFrame() const { return m_frame; }
    int GetRectWidth() const { return m_rectWidth; }
    int GetRectHeight() const { return m_rectHeight; }
    const std::vector<std::string>& GetCalls() const { return m_calls; }

private:
    std::map<std::string, int> m_movies;
    std::map<std::u16string, std::u16string> m_variables;
    std::vector<std::string> m_calls;
    std::string m_path;
    int m_frameCount = 0;
    int m_frame = 0;
    bool m_playing = false;
    int m_rectWidth = 0;
    int m_rectHeight = 0;
};
} // namespace hx::platform
