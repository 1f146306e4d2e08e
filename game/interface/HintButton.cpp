/*
 * Runs the hint button as a small state machine of ready, using and recharging, with one film for
 * each state and m_Elapsed as the clock that sets the film's frame. A press goes from OnMouseDown
 * to UseHint, which searches the top scene, or the ones below it once a minigame scene has nothing
 * left, and puts a glow on what it finds. The use film starts only when UseHint returns true;
 * Update then leads through the recharge back to ready. Init has to come first, since presses and
 * searches are refused without the interface. The target and the hinted item are borrowed
 * pointers, so CancelHint or Reset has to drop them before their objects go.
 */
#include "game/interface/HintButton.h"

#include "engine/core/Log.h"
#include "engine/core/PackFileSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/IntRect.h"
#include "engine/video/Video.h"
#include "engine/video/VideoFactory.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/SceneBlock.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace hx::game
{
namespace
{
constexpr names::StringId kLabelString = 912;
constexpr std::uint32_t kLabelFlags = graphics::kTextCenter | graphics::kTextWordWrap;
constexpr std::uint32_t kMinigameSceneFlag = 2;
// Every pass of the search closes one miniscene, and no more can be open than the stack holds.
constexpr int kMaxSearchPasses = 8;

// The hidden-object scenes whose minigame shows its own targets for a press on the button.
constexpr std::array<std::string_view, 9> kPassOnScenes = {
    "MG_Hog_Shkaf", "MG_HogPlot1",    "MG_HogPlot2",  "MG_HogFontan",  "HOG_Ice_Cream",
    "MG_HOG_Ulica", "MG_HOG_Palatka", "MG_HOG_Arhiv", "MG_HOG_Kareta",
};

struct SkinAssets
{
    names::Image frame;
    names::Image ready;
    names::Image waiting;
    names::Font font;
};
constexpr SkinAssets kRealAssets = {"gui_gui_velmoria_real_pravo", "gui_gui_velmoria_real_podskazka",
                                    "gui_gui_velmoria_real_podskazka0", "interface_real"};
constexpr SkinAssets kDreamAssets = {"gui_gui_velmoria_son_pravo", "gui_gui_velmoria_son_podskazka",
                                     "gui_gui_velmoria_son_podskazka0", "interface_son"};

// A film with its alpha film beside it.
struct FilmFiles
{
    names::File colour;
    names::File alpha;
};
// The three films of a character: ready, use, recharge.
struct Character
{
    // SetSkin opens entry i into m_Films[i], which is read through FilmIndex, so the order here
    // has to follow that enum.
    FilmFiles films[3];
};
constexpr Character kRealCharacter = {{
    {"video/gui_velmoria/vavevo_activ.ogv", "video/gui_velmoria/vavevo_activ_alpha.ogv"},
    {"video/gui_velmoria/vavevo_finish.ogv", "video/gui_velmoria/vavevo_finish_alpha.ogv"},
    {"video/gui_velmoria/vavevo_passive.ogv", "video/gui_velmoria/vavevo_passive_alpha.ogv"},
}};
constexpr Character kDennyCharacter = {{
    {"video/gui_velmoria/denny_activ.ogv", "video/gui_velmoria/denny_activ_alpha.ogv"},
    {"video/gui_velmoria/denny_finish.ogv", "video/gui_velmoria/denny_finish_alpha.ogv"},
    {"video/gui_velmoria/denny_pasive.ogv", "video/gui_velmoria/denny_pasive_alpha.ogv"},
}};
constexpr Character kQuestionCharacter = {{
    {"video/gui_velmoria/vopros_activ.ogv", "video/gui_velmoria/vopros_activ_alpha.ogv"},
    {"video/gui_velmoria/vopros_finish.ogv", "video/gui_velmoria/vopros_finish_alpha.ogv"},
    {"video/gui_velmoria/vopros_pasive.ogv", "video/gui_velmoria/vopros_pasive_alpha.ogv"},
}};

// A missing film is the content author's to add: a log line, and the button goes on without it.
// A film that is there but will not open gets the factory's own message.
std::unique_ptr<graphics::CVideo> OpenFilm(const FilmFiles& film)
{
    // The two files count as one film: with either of them absent there is no video, and the log
    // line gives the colour path in both cases.
    const std::string colour = film.colour.c_str();
    const std::string alpha = film.alpha.c_str();
    const CPackFileSystem& files = CPackFileSystem::Instance();
    if (!files.FileExists(colour) || !files.FileExists(alpha))
    {
        CLog::Instance().Write("game", kLogWarning, "hint button: no film '%s'", colour.c_str());
        return nullptr;
    }
    bool ok = false;
    std::unique_ptr<graphics::CVideo> video = graphics::CreateTranslucentVideo(colour, alpha, &ok);
    // The flag decides, not the pointer: a video that comes back with ok false is destroyed as the
    // function ends.
    return ok ? std::move(video) : nullptr;
}

// A missing glow clip is logged, as for the other parts' clips; the button works without a glow.
void LoadGlow(misc::anim::CClipInstance& glow)
{
    if (!glow.Load(CHintButton::kGlowClip, true))
        CLog::Instance().Write("game", kLogError, "Can't load clip '%s'.", CHintButton::kGlowClip);
}
} // namespace

CHintButton::CHintButton()
{
    // Two instances of the same clip, because an inventory item and its target in the scene can
    // glow together, each with its own place and time.
    LoadGlow(m_TargetGlow);
    LoadGlow(m_CellGlow);
}

// Defined here because the header only forward-declares CVideo, and the unique_ptr in each Film
// needs the complete type to delete it.
CHintButton::~CHintButton() = default;

void CHintButton::Init(CInterface& hud)
{
    m_Hud = &hud;
    // The skin comes before the layout: the rectangles below are measured from the images it
    // loads. A later SetSkin changes the images but leaves these rectangles as they are.
    SetSkin(2);
    m_CurrentFilm = kReadyFilm;
    // A missing image counts as 0 by 0, so its rectangle is empty and the layout still goes
    // through.
    const float frameWidth = m_FrameImage != nullptr ? float(m_FrameImage->GetWidth()) : 0.0f;
    const float frameHeight = m_FrameImage != nullptr ? float(m_FrameImage->GetHeight()) : 0.0f;
    const float buttonWidth = m_ReadyImage != nullptr ? float(m_ReadyImage->GetWidth()) : 0.0f;
    const float buttonHeight = m_ReadyImage != nullptr ? float(m_ReadyImage->GetHeight()) : 0.0f;
    const float width = float(hud::kDesignWidth);
    const float height = float(hud::kDesignHeight);
    // The frame sits in the bottom right corner of the design area: its right and bottom edges
    // fall on the design width and height.
    m_FrameRect = {width - frameWidth, height - frameHeight, frameWidth, frameHeight};
    // Serves the hit test in IsOver only; Render places the film by its own offsets from the
    // frame.
    m_CharacterRect = {m_FrameRect.x + 9.0f, m_FrameRect.y + 9.0f, 168.0f, 163.0f};
    m_ButtonRect = {m_FrameRect.x - 60.0f, height - buttonHeight, buttonWidth, buttonHeight};
    m_Label = hud::String(kLabelString);
}

// Swaps films, font and images while the state and its clock stay as they are, so the skin may
// change in the middle of a use or a recharge. Skin 1 is the real world; any other value takes the
// dream assets.
void CHintButton::SetSkin(std::int32_t skin)
{
    // Read before the loop below replaces the films, as the old video and its time are gone after
    // that. The new film is then put at the same moment.
    const std::int32_t time = GetCurrentVideo() != nullptr ? std::int32_t(GetCurrentVideo()->GetTime()) : 0;
    const Character* character = &kRealCharacter;
    const SkinAssets* assets = &kRealAssets;
    if (skin == 1)
    {
        // Never cleared by this method, so one visit to the real world changes the character shown
        // in the dream skin from then on.
        m_RealWorldSeen = true;
    }
    else
    {
        character = m_RealWorldSeen ? &kDennyCharacter : &kQuestionCharacter;
        assets = &kDreamAssets;
    }
    for (int i = 0; i < 3; ++i)
    {
        Film& film = m_Films[i];
        film.video = OpenFilm(character->films[i]);
        // A missing film has length 0: the ready clock then stays at 0, and a use ends on the next
        // Update.
        film.length = film.video != nullptr ? std::int32_t(film.video->GetDuration()) : 0;
    }
    m_LabelFont = hud::Font(assets->font);
    m_FrameImage = hud::Image(assets->frame);
    m_ReadyImage = hud::Image(assets->ready);
    m_WaitingImage = hud::Image(assets->waiting);
    m_CurrentFilm = m_State == State::kUsing        ? kUseFilm
                    : m_State == State::kRecharging ? kRechargeFilm
                                                    : kReadyFilm;
    SeekCurrent(time);
    m_Skin = skin;
    if (m_Films[kReadyFilm].video != nullptr)
        m_Films[kReadyFilm].video->SetLooping(true);
}

graphics::CVideo* CHintButton::GetCurrentVideo() const
{
    return m_Films[m_CurrentFilm].video.get();
}

void CHintButton::SeekCurrent(std::int32_t time)
{
    if (graphics::CVideo* video = GetCurrentVideo())
        video->Seek(std::uint32_t(std::max(time, 0)));
}

// The common way into each state: the clock, the film and the button's look change together here.
// It plays no sound and leaves the glows and the hinted objects alone, so callers see to those
// themselves.
void CHintButton::Enter(State state)
{
    m_State = state;
    m_Elapsed = 0;
    m_CurrentFilm = state == State::kUsing        ? kUseFilm
                    : state == State::kRecharging ? kRechargeFilm
                                                  : kReadyFilm;
    m_ReadyLook = state == State::kReady;
    SeekCurrent(0);
}

void CHintButton::Reset()
{
    // The hinted objects belong to the level that ends.
    CancelHint();
    // The answer is dropped here, as at the other state changes; only the check at the end of
    // Update acts on a removal.
    if (m_Hud != nullptr)
        m_Hud->GetInventory().ConsumeRemovalMark();
    Enter(State::kReady);
}

// Render and Update look at these two pointers before they touch a glow, so clearing them is
// enough to put both glows out. The inventory closes only if an item was hinted, since Search
// opened it for that.
void CHintButton::CancelHint()
{
    m_Target = nullptr;
    if (m_HintedItem != nullptr)
    {
        m_HintedItem = nullptr;
        if (m_Hud != nullptr)
            m_Hud->GetInventory().Close();
    }
}

void CHintButton::StartUse()
{
    // A use or recharge that is already running is neither restarted nor prolonged.
    if (m_State != State::kReady)
        return;
    CancelHint();
    Enter(State::kUsing);
}

// For kUsing this runs a real search, and the state stays as it was when UseHint returns false.
// The other two states are entered without conditions, with their clock at 0.
void CHintButton::SetState(State state)
{
    if (m_Hud != nullptr)
        m_Hud->GetInventory().ConsumeRemovalMark();
    if (state == State::kUsing && !UseHint())
        return;
    Enter(state);
}

// Difficulty 0 gives 60000 ms, 1 gives 120000, and 2 or more gives 180000. Without an interface
// the shortest time holds. Update asks again on each frame, so a changed difficulty or switch also
// acts on a recharge already under way.
std::int64_t CHintButton::GetRechargeMs() const
{
    if (m_RechargeOff)
    {
        return 0;
    }
    // A damaged profile's difficulty word cannot stretch the recharge past the hardest one.
    const std::int64_t difficulty = m_Hud != nullptr ? std::min<std::int64_t>(m_Hud->GetDifficulty(), 2) : 0;
    return (difficulty + 1) * kRechargeStepMs;
}

// Difficulty 1 alone refuses hints in the two minigame modes; at 0 and 2 the button works there as
// elsewhere.
bool CHintButton::IsRefusedInMinigame() const
{
    if (m_Hud == nullptr || m_Hud->GetDifficulty() != 1)
        return false;
    const std::int32_t mode = m_Hud->GetMode();
    return mode == CInterface::kModeMinigame || mode == CInterface::kModeMinigameInventory;
}

void CHintButton::Update()
{
    // A negative frame time counts as 0, so the clock cannot run backwards.
    const std::int32_t dt = std::max(hud::FrameDelta(), 0);
    if (m_State == State::kReady)
    {
        const std::int32_t length = m_Films[kReadyFilm].length;
        m_Elapsed += dt;
        // The loop starts again at exactly 0 and drops the overshoot: with a film of 4000 ms, 3990
        // plus a frame of 16 gives 0, not 6.
        if (m_Elapsed >= length)
            m_Elapsed = 0;
        SeekCurrent(m_Elapsed);
    }
    else if (m_State == State::kUsing)
    {
        m_Elapsed += dt;
        if (m_Elapsed >= m_Films[kUseFilm].length)
        {
            if (m_Hud != nullptr)
                m_Hud->GetInventory().ConsumeRemovalMark();
            Enter(State::kRecharging);
        }
        // When the use has just ended, Enter has already changed the film and zeroed the clock, so
        // this seek falls on the first frame of the recharge film.
        SeekCurrent(m_Elapsed);
    }
    else if (m_State == State::kRecharging)
    {
        const std::int64_t recharge = GetRechargeMs();
        // A loaded game may bring in a time as large as 32 bits hold, so the sum is made in 64.
        // Once it has proved smaller than the recharge, at most 180000, it fits back into
        // m_Elapsed.
        const std::int64_t elapsed = std::int64_t(m_Elapsed) + dt;
        if (elapsed >= recharge)
        {
            if (m_Hud != nullptr)
                m_Hud->GetInventory().ConsumeRemovalMark();
            Enter(State::kReady);
            // Sounds only when a recharge runs out here; Reset, SetState and LoadState make the
            // button ready in silence.
            hud::PlaySound("hint_ready");
        }
        else
        {
            // The recharge film reaches its last frame as the button becomes ready; the
            // recharge is never 0 here, so no division by it.
            m_Elapsed = std::int32_t(elapsed);
            // The share of the recharge that has passed is the share of the film shown: 30000 of
            // 120000 ms in a film of 4000 ms seeks to 1000.
            SeekCurrent(
                std::int32_t(double(elapsed) / double(recharge) * double(m_Films[kRechargeFilm].length)));
        }
    }
    if (m_HintedItem != nullptr && m_Hud != nullptr)
    {
        CInventoryPanel& inventory = m_Hud->GetInventory();
        // A removal from the inventory ends the whole hint, target included, because m_HintedItem
        // and the cell number may no longer belong together.
        if (inventory.ConsumeRemovalMark())
        {
            m_Target = nullptr;
            m_TargetGlow.Stop();
            m_HintedItem = nullptr;
            m_CellGlow.Stop();
        }
        else
        {
            // The glow follows its cell as the panel scrolls. While the cell is out of sight the
            // last place is kept, and Render leaves the glow out.
            if (inventory.IsCellVisible(m_HintedCell))
            {
                const FloatPoint centre = inventory.GetCellCenter(m_HintedCell);
                m_CellGlow.SetPosition(centre.x, centre.y);
            }
            m_CellGlow.Update();
        }
    }
    if (m_Target != nullptr)
        m_TargetGlow.Update();
}

void CHintButton::Render(CRenderer& renderer)
{
    // The switch-off outlasts the minigame: within this class only SetEnabled can turn the button
    // on again.
    if (IsRefusedInMinigame())
        m_Enabled = false;
    if (!m_Enabled)
        return;
    const Color16 white;
    if (m_FrameImage != nullptr)
        renderer.DrawImageFrame(m_FrameImage, m_FrameRect, 0, &white);
    // The film is drawn from a point 140 to the left of the frame and 162 above it, so it reaches
    // well outside the frame it covers.
    if (graphics::CVideo* video = GetCurrentVideo())
        video->Draw(renderer, m_FrameRect.x - 140.0f, m_FrameRect.y - 162.0f);
    if (CImage* button = m_ReadyLook ? m_ReadyImage : m_WaitingImage)
        renderer.DrawImageFrame(button, m_ButtonRect, 0, &white);
    if (m_LabelFont != nullptr && m_Label != nullptr)
    {
        const Color16 black{0, 0, 0, 255};
        // The text is drawn three times. The two white copies lie one unit to either side of the
        // black one along a diagonal, -5 and -7 around -6, 25 and 23 around 24, which leaves a
        // light rim. Black has to come last or the white would cover it.
        const struct
        {
            float dx, dy;
            const Color16* colour;
        } passes[] = {{-5.0f, 25.0f, &white}, {-7.0f, 23.0f, &white}, {-6.0f, 24.0f, &black}};
        for (const auto& pass : passes)
        {
            const IntRect box{std::int32_t(m_ButtonRect.x + pass.dx), std::int32_t(m_ButtonRect.y + pass.dy),
                              std::int32_t(m_ButtonRect.width), std::int32_t(m_ButtonRect.height)};
            renderer.DrawText(m_LabelFont, m_Label, box, kLabelFlags, 0, pass.colour, nullptr, nullptr,
                              nullptr, -1, -1);
        }
    }
    if (m_Target != nullptr)
        m_TargetGlow.Render(renderer);
    // Scrolled out of the window, the hinted item's glow waits for it rather than light another.
    if (m_HintedItem != nullptr && m_CellGlow.GetPosition().x > 0.0f &&
        (m_Hud == nullptr || m_Hud->GetInventory().IsCellVisible(m_HintedCell)))
        m_CellGlow.Render(renderer);
}

bool CHintButton::InPassOnScene(const NameKey& sceneId)
{
    return std::find(kPassOnScenes.begin(), kPassOnScenes.end(), sceneId.View()) != kPassOnScenes.end();
}

// True means that the press ends here; false hands it on to whatever lies below the button. A
// refused or disabled button lets presses through, but one that is merely busy swallows them.
bool CHintButton::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (m_Hud == nullptr || IsRefusedInMinigame() || m_Hud->IsScriptRunning() || !m_Enabled)
        return false;
    if (!IsOver(x, y))
        return false;
    if (m_State != State::kReady)
        return true;
    m_Hud->GetInventory().ConsumeRemovalMark();
    // UseHint may have shown a glow and still return false, as for the way to another scene; the
    // button then stays ready and can be pressed again at once.
    if (UseHint())
        Enter(State::kUsing);
    // Comes after the search on purpose of order: whatever HeldObjectPress marks replaces the
    // target that UseHint has just set.
    if (!m_Hud->GetActiveObject().IsEmpty())
        return HeldObjectPress();
    const std::int32_t mode = m_Hud->GetMode();
    if (mode != CInterface::kModeMinigame && mode != CInterface::kModeMinigameInventory)
        return true;
    // Fetched after UseHint, which may have closed minigame scenes, so this is the scene now on
    // top and not the one that was pressed over.
    const qe::CSceneView* view = m_Hud->GetTopView();
    const qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    // The running hidden-object minigame takes the press on and lights one of its own targets.
    return scene == nullptr || !InPassOnScene(scene->GetId());
}

// Called with an interface and a held object, as OnMouseDown has checked. In the one scene named
// below, a held piece gets a glow on the place with its own number and stays in hand; in all other
// cases the object is let go.
bool CHintButton::HeldObjectPress()
{
    CActiveObject& held = m_Hud->GetActiveObject();
    const qe::CSceneView* view = m_Hud->GetTopView();
    qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (scene != nullptr && scene->GetId().View() == "HOG_Drovosek" && held.GetObject() != nullptr)
    {
        const std::string_view id = held.GetObject()->GetId().View();
        for (char slot : {'0', '1', '2'})
        {
            // The digit ties a piece to its place: imgTake1 lights areaPut1. An id with any other
            // ending falls out of the loop and the object is released.
            if (id != std::string("imgTake") + slot)
                continue;
            if (qe::CAreaObject* area = scene->GetArea(NameKey((std::string("areaPut") + slot).c_str())))
            {
                m_Target = area;
                // The area's place is taken as a screen point as it stands.
                const FloatPoint at = area->GetPosition();
                ShowGlow(m_TargetGlow, at.x, at.y);
            }
            return true;
        }
    }
    held.Release();
    return true;
}

// Stopping and rewinding first makes a clip still playing from an earlier hint start again from
// its beginning at the new place.
void CHintButton::ShowGlow(misc::anim::CClipInstance& glow, float x, float y)
{
    glow.SetPosition(x, y);
    glow.Stop();
    glow.SetTime(0);
    glow.Play();
}

namespace
{
// Where the player sees the object: a group stands where its first drawn child does (at the
// scene's origin, or on a child still hidden, its glow would lie on nothing to press); a group
// with nothing drawn, where its first child is.
bool ShownPoint(const qe::CSceneObject& object, FloatPoint& point)
{
    constexpr std::uint16_t kNotDrawn = qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled;
    // Tested before the children, so a hidden or disabled group hides all that is in it, whatever
    // state the children have.
    if ((object.GetState() & kNotDrawn) != 0)
        return false;
    if (object.GetType() != qe::CSceneObject::kTypeGroup)
    {
        point = object.GetPosition();
        return true;
    }
    // Depth first: a nested group is searched through before its next sibling. The point is
    // written only just before a true return, so a failed branch leaves it untouched.
    for (const auto& child : static_cast<const qe::CGroupObject&>(object).GetChildren())
        if (child != nullptr && ShownPoint(*child, point))
            return true;
    return false;
}

FloatPoint ShownPosition(const qe::CSceneObject& object)
{
    // The object's own position is the fallback, kept when ShownPoint finds nothing drawn; that is
    // why its result can be ignored.
    FloatPoint point = object.GetPosition();
    ShownPoint(object, point);
    return point;
}
} // namespace

// Tries four things, cheapest for the player first: something to do here, something to do here
// with an item, the way to another scene, and the way to a scene where an item is of use. The
// order decides which hint wins. The nearest scene has a meaning only when transition comes back
// true, since an early or failed try may leave it null or stale.
qe::CSceneObject* CHintButton::Search(qe::CScene& scene, bool& transition, qe::CScene*& nearest)
{
    CInventoryPanel& inventory = m_Hud->GetInventory();
    const std::int32_t count = inventory.GetCount();
    // The finder's flag adds the passages towards other scenes: off for this scene only.
    if (qe::CSceneObject* found = scene.FindHintObject("", false))
        return found;
    for (std::int32_t i = 0; i < count; ++i)
    {
        qe::CSceneObject* item = inventory.GetItem(i);
        if (item == nullptr)
            continue;
        if (qe::CSceneObject* found = scene.FindHintObject(item->GetPath().c_str(), false))
        {
            // The hint is now a pair, the item in its cell and the place to use it on. The panel
            // opens before the cell is revealed, and the glow takes the centre that RevealCell
            // returns.
            m_HintedCell = i;
            inventory.Open(true);
            m_HintedItem = item;
            const FloatPoint centre = inventory.RevealCell(i);
            ShowGlow(m_CellGlow, centre.x, centre.y);
            return found;
        }
    }
    nearest = scene.FindNearestHintScene("", nullptr);
    if (nearest != nullptr)
    {
        // A scene with something to do is not enough: there must also be a passage in this scene
        // to point at, otherwise the items are tried.
        if (qe::CSceneObject* found = scene.FindHintObject("", true))
        {
            transition = true;
            return found;
        }
    }
    // Here the item only steers the search. The inventory stays as it is and no item is hinted,
    // because the item is of use only after the player has moved on.
    for (std::int32_t i = 0; i < count; ++i)
    {
        qe::CSceneObject* item = inventory.GetItem(i);
        if (item == nullptr)
            continue;
        nearest = scene.FindNearestHintScene(item->GetPath().c_str(), nullptr);
        if (nearest == nullptr)
            continue;
        if (qe::CSceneObject* found = scene.FindHintObject(item->GetPath().c_str(), true))
        {
            transition = true;
            return found;
        }
    }
    return nullptr;
}

// Gives a point in scene coordinates, which UseHint converts. For a way out it prefers the
// navigation arrow the player would press to the passage object itself.
FloatPoint CHintButton::TargetPoint(const qe::CSceneObject& target, bool transition,
                                    const qe::CScene* nearest) const
{
    FloatPoint point = ShownPosition(target);
    if (!transition)
        return point;
    const CNavigationArrows& arrows = m_Hud->GetArrows();
    const CNavigationArrows::Arrow* list = arrows.GetArrows();
    for (std::int32_t i = 0; list != nullptr && i < arrows.GetArrowCount(); ++i)
    {
        const CNavigationArrows::Arrow& arrow = list[i];
        if (arrow.shown == 0)
            continue;
        const qe::CSceneObject* passage = arrow.block != nullptr ? arrow.block->GetObject() : nullptr;
        // Arrows are matched by id, either of the passage or of the scene they lead to, and the
        // first shown arrow that fits wins. With none, the passage's own place is used.
        const bool samePassage = passage != nullptr && passage->GetId().View() == target.GetId().View();
        const bool sameScene = nearest != nullptr && arrow.target != nullptr &&
                               arrow.target->GetId().View() == nearest->GetId().View();
        if (samePassage || sameScene)
            return {arrow.x, arrow.y};
    }
    return point;
}

// The result tells whether the hint costs a recharge, not whether anything was found. False covers
// an empty search, but also a glow that shows the way to another scene or one given on a press
// that is passed on.
bool CHintButton::UseHint()
{
    if (!m_Active || m_Hud == nullptr)
        return false;
    qe::CSceneView* view = m_Hud->GetTopView();
    if (view == nullptr || view->GetScene() == nullptr)
        return false;
    // Taken before the loop, which may close this scene; the test for passing the press on needs
    // to know where the search began.
    const NameKey startScene = view->GetScene()->GetId();
    bool transition = false;
    qe::CScene* nearest = nullptr;
    qe::CSceneObject* found = nullptr;
    // Passes 0 to 7 may each close a scene and pass 8 only searches, so there are at most eight
    // closings and nine searches.
    for (int pass = 0; found == nullptr; ++pass)
    {
        qe::CScene* scene = view->GetScene();
        found = Search(*scene, transition, nearest);
        if (found != nullptr)
            break;
        // A minigame scene with nothing left closes and the search goes on below it; the main
        // scene cannot close, so the search ends there.
        if (!scene->HasFlag(kMinigameSceneFlag) || pass >= kMaxSearchPasses ||
            !m_Hud->CloseMinigameScene(scene))
            return false;
        view = m_Hud->GetTopView();
        // If the same scene is still on top, another pass would find nothing again, so the search
        // gives up. Only the pointers are compared; the closed scene is not read.
        if (view == nullptr || view->GetScene() == nullptr || view->GetScene() == scene)
            return false;
    }
    const std::int32_t mode = m_Hud->GetMode();
    const bool passOn = (mode == CInterface::kModeMinigame || mode == CInterface::kModeMinigameInventory) &&
                        InPassOnScene(startScene);
    // These scenes light one of their own targets on the press the button passes on; what the
    // search finds in them is their backdrop, and a glow on it would only mark the screen.
    if (passOn && view->GetScene()->GetId().View() == startScene.View())
        return false;
    // The view is the one in which the object was found, which need not be the one the search
    // began in, so its own transform applies.
    const FloatPoint point = view->SceneToScreen(TargetPoint(*found, transition, nearest));
    m_Target = found;
    ShowGlow(m_TargetGlow, point.x, point.y);
    hud::PlaySound("hint_use");
    return !transition && !passOn;
}

bool CHintButton::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_Enabled)
        return false;
    if (!IsOver(x, y))
        return false;
    hud::SetCursor(hud::kHandCursor);
    return true;
}

// The order has to match LoadState. The hint itself, its glows and the switches are not written,
// so a loaded game starts without them.
void CHintButton::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_RealWorldSeen ? 1 : 0);
    writer.WriteInt(m_Skin);
    writer.WriteInt(std::int32_t(m_State));
    writer.WriteInt(m_Elapsed);
}

bool CHintButton::LoadState(qe::CStateReader& reader)
{
    // All four values are read before any is judged, so a rejected record has been read through in
    // full, and a single HasFailed covers every read.
    const bool seen = reader.ReadInt() != 0;
    const std::int32_t skin = reader.ReadInt();
    const std::int32_t stored = reader.ReadInt();
    const std::int32_t elapsed = reader.ReadInt();
    if (reader.HasFailed() || (skin != 1 && skin != 2) || stored < std::int32_t(State::kReady) ||
        stored > std::int32_t(State::kRecharging) || elapsed < 0)
    {
        return false;
    }
    // Set before SetSkin, which picks the dream character by it. Skin 1 sets it again whatever was
    // stored.
    m_RealWorldSeen = seen;
    SetSkin(skin);
    if (m_Hud != nullptr)
        m_Hud->GetInventory().ConsumeRemovalMark();
    const State state = State(stored);
    // A use that was running goes straight to a fresh recharge.
    if (state == State::kUsing)
    {
        Enter(State::kRecharging);
        return true;
    }
    Enter(state);
    // Has to follow Enter, which zeroes the clock. The film itself moves to this time on the next
    // Update.
    m_Elapsed = elapsed;
    return true;
}
} // namespace hx::game
