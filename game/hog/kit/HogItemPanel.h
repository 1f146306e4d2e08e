#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"
#include "game/hog/kit/HogEmitter.h"
#include "game/interface/HintTargets.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The item panel of the special hidden-object scenes, in its two variants: the items are the
// scene's groups whose ids begin with "hog_" (a child "image" to click and to remove, up to five
// "shadow..." children, and in the areas variant an "area" child clicked first); their names and
// the owner's task lines share a grid of twelve lines on "hogs_hoginventary"; a find or a task's
// end runs a 1000 ms removal with the clip "clip_text_remove" and a particle burst; the hint
// corner glows one unfound item. It completes nothing itself. Main thread only.
class HogItemPanel
{
public:
    enum class Variant
    {
        kFading, // the image fades out over the removal; its shadows go at once
        kAreas,  // the image goes at once; its shadows at the end
    };
    static constexpr std::int32_t kMaxSlots = 30;
    static constexpr std::int32_t kMaxTasks = 30;
    static constexpr std::int32_t kMaxShadows = 5;
    static constexpr std::int32_t kLines = 12;
    static constexpr std::int32_t kRemovalMs = 1000;
    static constexpr names::Sound kTakeSound{"click"};

    explicit HogItemPanel(Variant variant);

    void Init(const qe::CScene* scene);
    // A red task line (green once marked ready); its object fades on its removal. Returns its
    // index, or -1 when the lines are used up.
    std::int32_t AddTask(names::StringId stringId, qe::CSceneObject* object = nullptr);
    bool MarkTaskReady(std::int32_t index);
    // The particle at the task's object, or at (x, y) in the areas variant.
    bool StartTaskRemoval(std::int32_t index, float x = 0.0f, float y = 0.0f);
    bool OnClick(float x, float y);
    bool Update();
    void Render(CRenderer& renderer);
    bool IsComplete() const;

    std::int32_t GetSlotCount() const { return m_SlotCount; }
    std::int32_t GetRemainingCount() const { return m_Remaining; }
    std::int32_t GetPendingCount() const { return m_Pending; }
    bool IsRemoving() const { return m_Busy; }
    bool IsFound(std::int32_t slot) const;
    // The task line is green.
    bool IsTaskReady(std::int32_t index) const;
    qe::CSceneObject* GetImage(std::int32_t slot) const;
    const WChar* GetName(std::int32_t slot) const;
    // The slot or task line (tasks first, then unfound names) on each of the twelve lines; -1 empty.
    struct Line
    {
        bool isTask = false;
        std::int32_t index = -1;
    };
    std::array<Line, kLines> GetLines() const;
    // The line a slot's name stands on, or -1.
    std::int32_t LineOfSlot(std::int32_t slot) const;
    CHintTargets& GetHintTargets() { return m_Hints; }
    static std::int32_t ColumnX(std::int32_t line);
    static std::int32_t RowY(std::int32_t line);

private:
    struct Slot
    {
        qe::CSceneObject* image = nullptr;
        qe::CSceneObject* area = nullptr;
        bool found = true;
        const WChar* name = nullptr;
        std::int32_t shadowCount = 0;
        std::array<qe::CSceneObject*, kMaxShadows> shadows{};
    };
    struct Task
    {
        bool ready = false;
        bool done = true;
        const WChar* text = nullptr;
        qe::CSceneObject* object = nullptr;
    };

    bool HitsSlot(const Slot& slot, float x, float y) const;
    void StartRemoval(bool isTask, std::int32_t index, float x, float y);
    void EndRemoval();
    void PlaceClipAtLine(std::int32_t line, float dy);
    std::int32_t LineOfTask(std::int32_t task) const;
    bool Fades() const { return m_Variant == Variant::kFading; }

    Variant m_Variant;
    std::array<Slot, kMaxSlots> m_Slots{};
    std::int32_t m_SlotCount = 0;
    std::int32_t m_Remaining = 0;
    std::array<Task, kMaxTasks> m_Tasks{};
    std::int32_t m_TaskCount = 0;
    std::int32_t m_Pending = 0;
    const graphics::CFont* m_Font = nullptr;
    const CImage* m_PanelImage = nullptr;
    float m_PanelX = 0.0f;
    float m_PanelY = 0.0f;
    std::int32_t m_Current = -1;
    bool m_CurrentIsTask = false;
    bool m_Busy = false;
    misc::anim::CClipInstance m_RemoveClip;
    bool m_ClipLoaded = false;
    std::int32_t m_RemovalTime = -1;
    CHogEmitter m_Particle;
    CHintTargets m_Hints;
};
} // namespace hx::game
