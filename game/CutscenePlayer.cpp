/*
 * Runs a cut-scene as a list of videos. Play copies the definitions into m_Entries, silences the
 * background sounds and starts the first video through PlayNext. Update, or a press on the skip
 * label, calls PlayNext again, and when that finds no further entry the caller calls Stop, which
 * brings the background sounds back. m_Current and m_EntryCount together are the playing state
 * that the other methods test.
 */
#include "game/CutscenePlayer.h"

#include "engine/core/CursorManager.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/IntRect.h"
#include "engine/sound/AudioManager.h"
#include "game/BackgroundSounds.h"
#include "game/interface/SayBoxPanel.h"

namespace hx::game
{
namespace
{
constexpr std::int32_t kDesignWidth = 1280;
constexpr std::int32_t kDesignHeight = 800;
constexpr int kSkipTextId = 898;
constexpr const char* kFontName = "forum_22st";
constexpr const char* kDefinitionsPath = "properties/cutscenes.xml";
constexpr std::int32_t kHandCursor = 101;
constexpr std::int32_t kArrowCursor = 100;
// Subtitle clips are authored around the middle of a 1024 x 768 screen.
constexpr float kSubtitleX = 512.0f;
constexpr float kSubtitleY = 384.0f;
} // namespace

CCutscenePlayer::CCutscenePlayer(CSayBoxPanel& sayBox, CBackgroundSounds& backgroundSounds)
    : m_SayBox(sayBox), m_BackgroundSounds(backgroundSounds)
{
    if (const WChar* text = CStringTable::Instance().GetString(names::StringId(kSkipTextId).Get()))
        m_SkipText = text;
    // A missing font costs just the skip label; the videos still play, but cannot be skipped.
    m_Font = core::CFontManager::Instance().FindFont(kFontName);
    if (m_Font == nullptr)
        ShowMessageBox("Error", "Font '%s' is not found.", kFontName);
    CSettings::LoadXml(m_Definitions, kDefinitionsPath);
    // Comes after the text and the font are set, as it measures one with the other.
    PlaceSkipLabel();
}

// The background sounds may already be gone (the game window holds them after the player), so
// the end of the player ends its video and sound without letting them play again.
CCutscenePlayer::~CCutscenePlayer()
{
    EndVideo();
    m_Subtitles.Clear();
}

void CCutscenePlayer::EndVideo()
{
    // IsPlaying depends on m_Current and m_EntryCount, so callers must run this before they change
    // either, or the open video would not be closed.
    if (IsPlaying())
        m_Video.Close();
    if (m_Sound != 0)
        AudioManager::Instance().StopSound(m_Sound, 0.0f);
    // 0 stands for no sound, so a second call does not stop the same handle again.
    m_Sound = 0;
}

// Centred one line above the bottom edge. Without the font there is no label to hit.
void CCutscenePlayer::PlaceSkipLabel()
{
    if (m_Font == nullptr)
    {
        m_SkipRect = {};
        return;
    }
    const std::int32_t w = std::int32_t(m_Font->GetTextWidth(m_SkipText));
    const std::int32_t h = m_Font->GetLineHeight();
    // With a text 100 wide and a line height of 30, the label starts at x 590, y 740 and ends at y
    // 770, one line above the edge.
    m_SkipRect = {(kDesignWidth - w) / 2, kDesignHeight - 2 * h, w, h};
}

bool CCutscenePlayer::Play(const char* name)
{
    // Ends the old run while its counts still hold, before its entries are overwritten below.
    if (IsPlaying())
        Stop();
    m_SayBox.SetText(WStringView());
    // A null name is looked up as an empty id, because a std::string must not be built from null.
    const std::string id = name != nullptr ? name : "";
    const core::CSettingsGroup* top = m_Definitions.GetFirstChildOrNull();
    const core::CSettingsGroup* cutscene =
        top != nullptr ? top->FindChildByAttributeOrNull("cutscene", "id", id) : nullptr;
    if (cutscene == nullptr)
    {
        ShowMessageBox("Error", "Can't find '%s' cutscene in properties/cutscenes.xml.", id.c_str());
        // Leaves before Silence, so an unknown name does not mute the level.
        return false;
    }
    m_EntryCount = 0;
    const NameKey videoName("video");
    bool reportedExtra = false;
    for (const core::CSettingsGroup* child = cutscene->GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
    {
        if (!child->GetName().Equals(1, videoName))
            continue;
        // From the eighth video on, entries are passed over; the flag keeps this to one log line
        // per call.
        if (std::size_t(m_EntryCount) == kMaxVideos)
        {
            if (!reportedExtra)
                CLog::Instance().Write("game", kLogError,
                                       "cutscene '%s' lists more than %zu videos; the rest are not played",
                                       id.c_str(), kMaxVideos);
            reportedExtra = true;
            continue;
        }
        Entry& entry = m_Entries[std::size_t(m_EntryCount++)];
        entry.video = child->GetAttribute("path");
        entry.sound = child->GetAttribute("sound");
        entry.subtitles = child->GetAttribute("subtitles");
        // Any other value, such as "1", leaves the video without a skip label.
        entry.skip = child->GetAttribute("enable_skip") == "true";
    }
    // Goes on after the message: PlayNext then finds no entry and returns false, and Stop undoes
    // the Silence below.
    if (m_EntryCount == 0)
        ShowMessageBox("Error", "Cutscene '%s' contains no video definitions. See properties\\cutscenes.xml.",
                       id.c_str());
    m_BackgroundSounds.Silence();
    // PlayNext increments first, so -1 makes it begin with entry 0.
    m_Current = -1;
    const bool started = PlayNext();
    if (!started)
        Stop();
    // The label starts unlit even under a resting pointer; the next mouse move lights it.
    m_Hovered = false;
    return started;
}

// On false, m_Current has reached m_EntryCount and nothing plays, but the background sounds stay
// silent until the caller calls Stop.
bool CCutscenePlayer::PlayNext()
{
    // Must precede the increment: after the last entry IsPlaying would already be false and the
    // video would stay open.
    EndVideo();
    PlaceSkipLabel();
    ++m_Current;
    if (m_Current >= m_EntryCount)
        return false;
    const Entry& entry = m_Entries[std::size_t(m_Current)];
    // A video that does not open has no length: the next update moves on.
    if (!m_Video.Open(entry.video))
        ShowMessageBox("Error", "Can't load video '%s'.", entry.video.c_str());
    // Without a sound, m_Sound keeps the 0 that EndVideo left.
    if (!entry.sound.empty())
        m_Sound = AudioManager::Instance().PlaySound(NameKey(entry.sound.c_str()));
    m_Subtitles.Load(entry.subtitles.c_str(), true);
    m_Subtitles.SetPosition(kSubtitleX, kSubtitleY);
    return true;
}

void CCutscenePlayer::Update()
{
    if (!IsPlaying())
        return;
    m_Video.Update();
    m_Subtitles.Update();
    // PlayNext runs just when the time is up. After the last of three videos m_Current goes from 2
    // to 3, PlayNext returns false and Stop follows.
    if (m_Video.GetTime() >= m_Video.GetDuration() && !PlayNext())
        Stop();
}

void CCutscenePlayer::Draw(CRenderer& renderer)
{
    if (!IsPlaying())
        return;
    const Color16 white{255, 255, 255, 255};
    m_Video.Draw(renderer, 0.0f, 0.0f, float(kDesignWidth), float(kDesignHeight), white);
    m_Subtitles.Render(renderer);
    if (CanSkip() && m_Font != nullptr)
    {
        const Color16 orange{230, 115, 60, 255};
        const IntRect box{m_SkipRect.x, m_SkipRect.y, m_SkipRect.width, m_SkipRect.height};
        renderer.DrawString(m_Font, m_SkipText, box, graphics::kTextUnderline, 0, m_Hovered ? &orange : &white,
                            nullptr, nullptr, nullptr, -1, -1);
    }
}

bool CCutscenePlayer::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (!IsPlaying())
        return false;
    // CanSkip is asked about the current video before PlayNext moves on. A press elsewhere changes
    // nothing but is still taken.
    if (CanSkip() && m_SkipRect.Contains(x, y) && !PlayNext())
        Stop();
    return true;
}

bool CCutscenePlayer::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!IsPlaying())
        return false;
    // On a video that cannot be skipped this is false everywhere, so the pointer stays an arrow.
    m_Hovered = CanSkip() && m_SkipRect.Contains(x, y);
    CCursorManager::Instance().SetCursor(m_Hovered ? kHandCursor : kArrowCursor);
    return true;
}

// Also works when nothing plays, as Init relies on; the background sounds are refreshed even then.
void CCutscenePlayer::Stop()
{
    // Comes first because it needs the counts reset below, and so the cut-scene's sound ends
    // before the background sounds return.
    EndVideo();
    m_BackgroundSounds.Refresh();
    m_Subtitles.Clear();
    m_EntryCount = 0;
    m_Current = -1;
}
} // namespace hx::game
