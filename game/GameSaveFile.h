#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"
#include "qe/QuestFwd.h"
#include "qe/StateWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hx::game
{
class CGameWindow;
// The game window's save: the image the last capture filled, the current profile's ".save" it is
// written to, and the restore from that file. It captures the window's parts in a fixed order and
// reads them back the same way; the window owns it and calls it at the moments the game rests,
// leaves or changes level. Main thread only; the file is written synchronously inside the frame.
class CGameSaveFile
{
public:
    static constexpr std::uint32_t kHeaderSize = 208;

    explicit CGameSaveFile(CGameWindow& window) : m_Window(window) {}
    CGameSaveFile(const CGameSaveFile&) = delete;
    CGameSaveFile& operator=(const CGameSaveFile&) = delete;

    // False, with the image and the flag as they were, when there is no level, a script runs (unless
    // evenWhileBusy, a level's opening), the level is over, a part reports no state, or the capture
    // does not fit.
    bool Capture(bool evenWhileBusy);
    // The last capture to the current profile's ".save", through a temporary file renamed over the
    // old one; nothing before a first capture, without a profile, or once the game is over. A failed
    // write keeps the old file and is logged.
    void Write();
    std::uint32_t GetSize() const;
    // Restores the current profile's save in place of any running level. A missing file fails
    // quietly; any other refusal renames the file to "<uid>.save.bad", leaves the window without a
    // level and opens its message popup.
    bool Load();
    // Whether the current profile has a save file on disk, loadable or not.
    bool Exists() const;
    // The current profile's save goes for good (the game was finished).
    void Remove();
    // Sized afresh for the running level; it holds no capture of that level until the next one.
    void Allocate() { m_Image.Allocate(GetSize()); }

    const qe::CStateWriter& GetImage() const { return m_Image; }
    bool HasCapture() const { return m_CaptureTaken; }

private:
    bool GetPath(WString& path) const;
    // A save that does not load is kept for the player beside the new one.
    void SetAside(const WString& path);
    // True when the mapped save was restored (and released); false leaves it mapped.
    bool Read(const unsigned char* data, std::size_t size);
    void Adopt(std::unique_ptr<qe::CLevel> level, const NameKey& sceneId);

    CGameWindow& m_Window;
    qe::CStateWriter m_Image;
    bool m_CaptureTaken = false;
};
} // namespace hx::game
