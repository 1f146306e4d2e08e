#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"
#include "qe/QuestFwd.h"

#include <cstdint>
#include <memory>

namespace hx
{
class CImage;
class CRenderer;
namespace graphics
{
class CFont;
class CVideo;
} // namespace graphics
} // namespace hx

namespace hx::game
{
class CInterface;

// The HUD's hint button in the skin of the world: a frame, the character's translucent film over
// it and the button with its label. A press while ready looks for the next useful thing to do (in
// the scene, with an inventory item, or the way to the scene where something waits), puts a glow
// on it, plays the use film and then recharges for a time that grows with the profile's
// difficulty. Main thread only.
class CHintButton
{
public:
    // The figure the interface counts for the 16 bytes it writes.
    static constexpr std::uint32_t kStateSize = 13;

    enum class State : std::int32_t
    {
        kReady = 0,
        kUsing = 1,
        kRecharging = 2,
    };
    static constexpr std::int64_t kRechargeStepMs = 60000;
    static constexpr const char* kGlowClip = "hint_glow";

    CHintButton();
    ~CHintButton();
    CHintButton(const CHintButton&) = delete;
    CHintButton& operator=(const CHintButton&) = delete;

    // Takes the dream-world skin and lays the button out from it, once.
    void Init(CInterface& hud);
    void OnShow() {}
    // Ready again, at a level start.
    void Reset();
    void SetSkin(std::int32_t skin);
    std::int32_t GetSkin() const { return m_Skin; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    // While false the search finds nothing.
    void SetActive(bool active) { m_Active = active; }
    // Forgets the hinted object and item (the top scene changed).
    void CancelHint();
    // Ready for a hint: neither using one nor recharging.
    bool IsReady() const { return m_State == State::kReady; }
    // A hint shown by someone else (a minigame's own targets): the button uses it and recharges.
    void StartUse();
    // The search for the next useful thing; true when the hint costs a recharge.
    bool UseHint();
    // Enters a state directly, as a saved game does.
    void SetState(State state);
    void ToggleRecharge() { m_RechargeOff = !m_RechargeOff; }
    bool IsRechargeOff() const { return m_RechargeOff; }

    State GetState() const { return m_State; }
    std::int32_t GetElapsed() const { return m_Elapsed; }
    // The recharge in ms: (difficulty + 1) minutes, none while the developer switch is on.
    std::int64_t GetRechargeMs() const;

    // --- what the player sees
    qe::CSceneObject* GetTarget() const { return m_Target; }
    qe::CSceneObject* GetHintedItem() const { return m_HintedItem; }
    std::int32_t GetHintedCell() const { return m_HintedCell; }
    const misc::anim::CClipInstance& GetTargetGlow() const { return m_TargetGlow; }
    const misc::anim::CClipInstance& GetCellGlow() const { return m_CellGlow; }
    const FloatRect& GetFrameRect() const { return m_FrameRect; }
    const FloatRect& GetCharacterRect() const { return m_CharacterRect; }
    const FloatRect& GetButtonRect() const { return m_ButtonRect; }
    // The film shown now, or null when its file is missing.
    graphics::CVideo* GetCurrentVideo() const;
    bool HasReadyLook() const { return m_ReadyLook; }
    bool HasSeenRealWorld() const { return m_RealWorldSeen; }

    void Update();
    void Render(CRenderer& renderer);
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    // Whether the point lies on the character or the button as they are drawn: the press a
    // hidden-object scene answers with its own hint once the button has passed it on.
    bool IsOver(std::int32_t x, std::int32_t y) const
    {
        return m_CharacterRect.Contains(x, y) || m_ButtonRect.Contains(x, y);
    }
    bool OnMouseMove(std::int32_t x, std::int32_t y);

    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    // False for a skin other than 1 or 2, a state outside 0..2 or a negative time; nothing is
    // applied then.
    bool LoadState(qe::CStateReader& reader);

private:
    struct Film
    {
        std::unique_ptr<graphics::CVideo> video; // null when its file is missing
        std::int32_t length = 0;                 // ms
    };
    enum FilmIndex : std::int32_t
    {
        kReadyFilm = 0,
        kUseFilm = 1,
        kRechargeFilm = 2,
    };

    void Enter(State state);
    void SeekCurrent(std::int32_t time);
    bool IsRefusedInMinigame() const;
    // The object a hint in the scene points at; may set the hinted item and cell.
    qe::CSceneObject* Search(qe::CScene& scene, bool& transition, qe::CScene*& nearest);
    FloatPoint TargetPoint(const qe::CSceneObject& target, bool transition, const qe::CScene* nearest) const;
    void ShowGlow(misc::anim::CClipInstance& glow, float x, float y);
    bool HeldObjectPress();
    static bool InPassOnScene(const NameKey& sceneId);

    bool m_Active = true;
    std::int32_t m_Skin = 0;
    CImage* m_FrameImage = nullptr;   // not owned
    CImage* m_ReadyImage = nullptr;   // not owned
    CImage* m_WaitingImage = nullptr; // not owned
    FloatRect m_FrameRect;
    FloatRect m_CharacterRect;
    FloatRect m_ButtonRect;
    Film m_Films[3];
    std::int32_t m_CurrentFilm = kReadyFilm;
    graphics::CFont* m_LabelFont = nullptr; // shared
    const WChar* m_Label = nullptr;         // the string table's
    bool m_RechargeOff = false;
    misc::anim::CClipInstance m_TargetGlow;
    qe::CSceneObject* m_Target = nullptr; // not owned
    misc::anim::CClipInstance m_CellGlow;
    qe::CSceneObject* m_HintedItem = nullptr; // not owned
    State m_State = State::kReady;
    std::int32_t m_Elapsed = 0;
    std::int32_t m_HintedCell = -1;
    CInterface* m_Hud = nullptr; // not owned
    bool m_RealWorldSeen = false;
    bool m_Enabled = true;
    bool m_ReadyLook = false;
};
} // namespace hx::game
