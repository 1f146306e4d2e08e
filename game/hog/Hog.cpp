/*
 * Connects a hidden-object list to the quest engine and the HUD. Init reads the block's arguments
 * and builds the list; clicks, drawing and saved state are then passed on to it, with the panel
 * image drawn beneath. m_ModeHeld tracks the HUD mode that Activate pushes, so Deactivate and
 * ReturnToPreviousScene can both give it back without popping twice. OnActivated must run before
 * Render, as it sets the design size the panel is placed with.
 */
#include "game/hog/Hog.h"

#include "engine/core/Log.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
namespace
{
constexpr std::int32_t kDesignWidth = 1280;
constexpr std::int32_t kDesignHeight = 800;
const char kTag[] = "Hog";
} // namespace

CHog::CHog() = default;

// Names are matched by a contained word, in the order of the tests; a pair that matches none goes
// to the list as a reward. Build waits until after the loop because the index may stand anywhere
// among the arguments.
void CHog::Init()
{
    m_List.Reset(this);
    qe::CScene* scene = GetScene();
    const qe::CommandPair* arguments = GetArguments();
    for (std::uint32_t i = 0; i < GetArgumentCount(); ++i)
    {
        const qe::CommandPair& pair = arguments[i];
        if (pair.name.Find("leave_area") >= 0)
        {
            m_LeaveObject = scene != nullptr ? scene->FindObject(pair.value) : nullptr;
        }
        else if (pair.name.Find("index") >= 0)
        {
            m_ListIndex = hog::LeadingNumber(pair.value.c_str());
        }
        else if (pair.name.Find("prev_scene") >= 0)
        {
            qe::CLevel* level = scene != nullptr ? scene->GetLevel() : nullptr;
            m_PreviousScene = level != nullptr ? level->FindScene(pair.value) : nullptr;
            if (m_PreviousScene == nullptr)
                CLog::Instance().Write("game", kLogWarning, "hog: the level has no scene '%s' to return to",
                                       pair.value.c_str());
        }
        else
        {
            m_List.AddReward(pair, scene);
        }
    }
    m_Font = core::CFontManager::Instance().FindFont(names::Font("font_14").View());
    m_List.Build(m_ListIndex, scene, m_Font);
    m_PanelImage = CTextureManager::Instance().GetImage(names::Image("screens_hog_menu_hog").c_str());
}

// With no item to point at, the hint falls to the leave object, which is null if no argument named
// one.
qe::CSceneObject* CHog::GetHintObject(const char*)
{
    qe::CSceneObject* item = m_List.PickHintItem();
    return item != nullptr ? item : m_LeaveObject;
}

// The flag remembers a single push, so the mode has to be given back before the next activation.
void CHog::Activate(qe::CSceneView* view)
{
    m_View = view;
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(CMinigameHud::kModeMinigame);
    m_ModeHeld = true;
    // The names stand in the bar, where a title left by an earlier puzzle would lie over them.
    hud.SetPanelTitle(CMinigameHud::kNoText);
    // Nor may an earlier puzzle's skip stand there: it would complete the list without the way back,
    // and leave the player in the scene.
    hud.SetSkipShown(false);
    // The tip stands above the bar, clear of the names; without it the bar would only say "Mini game".
    hud.SetPanelTip(kTipId);
}

void CHog::Deactivate()
{
    if (!m_ModeHeld)
        return;
    // Left by a script, the penalty would keep the pointer hidden where nothing updates it any more.
    m_List.EndPenalty();
    GiveModeBack();
}

// Pops once per push: a later call finds the flag down and leaves the mode beneath alone.
void CHog::GiveModeBack()
{
    if (!m_ModeHeld)
        return;
    CMinigameHud& hud = CMinigameHud::Get();
    hud.SetPanelTip(CMinigameHud::kNoText);
    hud.PopMode();
    m_ModeHeld = false;
}

void CHog::OnActivated()
{
    m_DesignWidth = kDesignWidth;
    m_DesignHeight = kDesignHeight;
    const std::int32_t height = m_PanelImage != nullptr ? std::int32_t(m_PanelImage->GetHeight()) : 0;
    // An image 200 high gives a top of 800 - 200 + 50 = 650 and a height of 150, ending at the
    // bottom edge; Render draws the whole image from 600.
    m_PanelRect = {0, m_DesignHeight - height + kPanelTopMargin, m_DesignWidth, height - kPanelTopMargin};
}

void CHog::Render(CRenderer& renderer)
{
    if (m_List.IsDone())
        return;
    if (m_PanelImage != nullptr)
    {
        const float height = float(m_PanelImage->GetHeight());
        const Color16 white{255, 255, 255, 255};
        renderer.DrawImageFrame(m_PanelImage,
                                {0.0f, float(m_DesignHeight) - height, float(m_DesignWidth), height},
                                unsigned(-1), &white);
    }
    m_List.Render(renderer);
}

// True only when the list took the click, and only then is a save requested.
bool CHog::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_List.IsDone() || !m_List.OnClick(x, y))
        return false;
    qe::CScene* scene = GetScene();
    if (scene != nullptr && scene->GetLevel() != nullptr)
        scene->GetLevel()->RequestSave();
    // The list keeps every find: written at once, a kill loses none.
    CMinigameHud::Get().SaveSoon();
    return true;
}

bool CHog::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_List.IsDone())
        m_List.OnMouseMove(x, y);
    return false;
}

// The mode is given back before the scene is checked, so that happens even with nothing to open.
// With pop false it stays held until Deactivate.
void CHog::ReturnToPreviousScene(bool pop)
{
    if (pop)
        GiveModeBack();
    if (m_PreviousScene == nullptr)
    {
        CLog::Instance().Write("game", kLogWarning,
                               "hog: no previous scene to return to; the scene stays open");
        return;
    }
    CMinigameHud::Get().OpenScene(m_PreviousScene->GetId());
}

// LoadState reads in this same order, so a change to what is written here needs a new kVersion.
void CHog::SaveState(qe::CStateWriter& writer)
{
    writer.WriteString(NameKey(kTag));
    writer.WriteInt(kVersion);
    m_List.SaveState(writer);
}

// A wrong tag or version returns false before the list is touched; a state of version 3 is
// refused, not converted.
bool CHog::LoadState(qe::CStateReader& reader)
{
    const NameKey* tag = reader.ReadString();
    if (tag == nullptr || reader.HasFailed() || tag->CompareText(kTag) != 0)
        return false;
    const std::int32_t version = reader.ReadInt();
    if (reader.HasFailed() || version != kVersion)
        return false;
    return m_List.LoadState(reader);
}
} // namespace hx::game
