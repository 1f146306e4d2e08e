/*
 * Hosts a Flash movie off screen: the platform player draws into a pixel buffer, which is uploaded
 * to a texture, while a companion sound follows the movie's state. LoadMovie starts playback,
 * Update notices the end, and Play, Stop and PauseOne move m_state between stopped, playing and
 * paused, changing player and sound together. Each movie registers itself in a shared list,
 * through which PauseAll reaches them all.
 */
#include "engine/video/Flash.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/flash/FlashPlayer.h"
#include "engine/sound/AudioManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>

namespace hx::graphics
{
namespace
{
// CFlashMovieList: every live movie, in creation order.
std::vector<CFlash*>& MovieList()
{
    // Built on first use, so a movie created during static initialisation finds it ready. The
    // pointers do not own the movies.
    static std::vector<CFlash*> list;
    return list;
}

const WString kPauseCountVariable = u"pause_count";

int32_t PlayCompanionSound(const NameKey& name)
{
    return AudioManager::Instance().PlaySound(name);
}

// Handles of 0 or below mean no sound, so the call does nothing once Stop has set the handle to
// -1.
void StopCompanionSound(int32_t handle)
{
    if (handle > 0)
        AudioManager::Instance().StopSound(handle, 0.0f);
}

void PauseCompanionSound(int32_t handle, bool pause)
{
    if (handle > 0)
        AudioManager::Instance().PauseSound(handle, pause);
}

std::string ResolveMoviePath(const WString& path)
{
    std::string utf8 = WideToUtf8(path);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    const std::filesystem::path moviePath(utf8);
    if (moviePath.is_absolute())
        return utf8;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? utf8 : (folder / moviePath).string();
}

int ParseDecimal(const WString& text)
{
    const std::string narrow = WideToUtf8(text);
    int value = 0;
    // Text without a leading number, or with one too large for int, counts as 0; "12x" gives 12,
    // as parsing stops at the first other character.
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return result.ec == std::errc() ? value : 0;
}
} // namespace

CFlash::CFlash(const WString& path, uint32_t width, uint32_t height, const NameKey& soundName)
    : m_player(platform::CreateFlashPlayer())
{
    MovieList().push_back(this);
    // The result is dropped; after a failed load the object still exists, with state kStopped and
    // no image.
    LoadMovie(path, width, height, soundName);
}

CFlash::~CFlash()
{
    // A companion sound left playing would outlive its movie, looping sounds for ever.
    if (m_state != kStopped)
        StopCompanionSound(m_soundHandle);
    // The image goes first so that its hold on the texture is gone before the purge looks for
    // unused ones.
    m_image.reset();
    CTextureManager::Instance().PurgeUnused();
    m_player.reset();
    std::vector<CFlash*>& list = MovieList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool CFlash::LoadMovie(const WString& path, uint32_t width, uint32_t height, const NameKey& soundName)
{
    if (!m_player || path.empty())
        return false;
    const std::string fullPath = ResolveMoviePath(path);
    // Stopping comes before the load, so when the player refuses the new movie, the old one is
    // left stopped.
    if (m_state != kStopped)
        Stop();
    if (!m_player->LoadMovie(fullPath))
        return false;
    m_width = width;
    m_height = height;
    m_soundName = soundName;
    Play();
    // The old texture goes with its handle; a texture that cannot be made leaves the handle
    // without one, and drawing then has nothing to draw into.
    m_image = std::make_unique<CImage>();
    m_image->ConstructFromTexture(CTextureManager::Instance().CreateTexture(width, height));
    CTextureManager::Instance().PurgeUnused();
    // Four bytes per pixel, zeroed; empty without a texture, which RenderToTexture takes as
    // nothing to draw.
    m_pixels.assign(m_image->GetTexture() ? static_cast<size_t>(width) * height * 4 : 0, 0);
    m_player->SetRect(static_cast<int>(width), static_cast<int>(height));
    return true;
}

void CFlash::Play()
{
    if (m_state != kStopped || !m_player)
        return;
    m_pauseDepth = 0;
    m_player->Play();
    m_soundHandle = PlayCompanionSound(m_soundName);
    m_state = kPlaying;
}

void CFlash::Stop()
{
    if (m_state == kStopped || !m_player)
        return;
    m_player->GotoFrame(0);
    m_player->StopPlay();
    StopCompanionSound(m_soundHandle);
    m_soundHandle = -1;
    m_state = kStopped;
}

void CFlash::Update()
{
    // A paused movie is skipped because PauseOne has also stopped its player, and Stop would send
    // it back to frame 0.
    if (m_state == kPlaying && m_player && !m_player->IsPlaying())
        Stop();
}

CImage* CFlash::RenderToTexture(bool redraw)
{
    CTexture* texture = m_image ? m_image->GetTexture() : nullptr;
    if (redraw && m_player && texture && !m_pixels.empty())
    {
        // The movie draws over what the texture held: its background is transparent.
        m_player->Draw(m_pixels.data(), texture->GetWidth(), texture->GetHeight());
        texture->UploadPixels(reinterpret_cast<const uint32_t*>(m_pixels.data()));
    }
    return m_image.get();
}

WString CFlash::GetVariable(const WString& name)
{
    return m_player ? m_player->GetVariable(name) : WString();
}

void CFlash::StepPauseCount(int delta)
{
    if (!m_player)
        return;
    // "2" with delta -1 is written back as "1"; text that is no number starts from 0.
    const int count = ParseDecimal(m_player->GetVariable(kPauseCountVariable)) + delta;
    m_player->SetVariable(kPauseCountVariable, Utf8ToWide(std::to_string(count)));
}

void CFlash::PauseOne(bool pause)
{
    if (!m_player)
        return;
    if (pause)
    {
        ++m_pauseDepth;
        if (m_state == kPlaying)
        {
            m_player->StopPlay();
            PauseCompanionSound(m_soundHandle, true);
            m_state = kPaused;
        }
        return;
    }
    // Only the outermost resume restarts the movie: depth 2 drops to 1 and stays paused, then to 0
    // and plays. An unmatched resume is held at 0.
    if (--m_pauseDepth <= 0)
    {
        m_pauseDepth = 0;
        if (m_state == kPaused)
        {
            m_player->Play();
            PauseCompanionSound(m_soundHandle, false);
            m_state = kPlaying;
        }
    }
}

void CFlash::PauseAll(bool pause)
{
    for (CFlash* movie : MovieList())
    {
        movie->PauseOne(pause);
        movie->StepPauseCount(pause ? 1 : -1);
    }
}
} // namespace hx::graphics
