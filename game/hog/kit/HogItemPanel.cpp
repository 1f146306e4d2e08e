/*
 * Keeps the list of items and tasks still to be done and plays the removal of one entry at a time.
 * Init fills the slots from the scene, and AddTask appends the owner's lines. OnClick or
 * StartTaskRemoval then starts a removal, Update times it, and EndRemoval marks the entry and
 * lowers its counter. The text lines are never stored: GetLines works them out from the unfinished
 * entries whenever they are needed, so the list closes up by itself. The variant decides what
 * disappears at the start of a removal and what at its end.
 */
#include "game/hog/kit/HogItemPanel.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "engine/sound/AudioManager.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"

#include <cstring>

namespace hx::game
{
namespace
{
// Text is centred on the column values, while the row values are the top of the text.
constexpr std::array<std::int32_t, 3> kColumns = {430, 640, 850};
constexpr std::array<std::int32_t, 4> kRows = {710, 730, 750, 770};
constexpr std::int32_t kDesignWidth = 1280;
constexpr std::int32_t kDesignHeight = 800;

const Color16 kNameColour{205, 200, 170, 255};
const Color16 kTaskColour{220, 100, 100, 255};
const Color16 kReadyColour{100, 220, 100, 255};

bool StartsWith(const NameKey& id, const char* prefix)
{
    return std::strncmp(id.c_str(), prefix, std::strlen(prefix)) == 0;
}
} // namespace

HogItemPanel::HogItemPanel(Variant variant) : m_Variant(variant) {}

std::int32_t HogItemPanel::ColumnX(std::int32_t line)
{
    return kColumns[std::size_t(line % 3)];
}

std::int32_t HogItemPanel::RowY(std::int32_t line)
{
    return kRows[std::size_t(line / 3)];
}

void HogItemPanel::Init(const qe::CScene* scene)
{
    m_ClipLoaded = m_RemoveClip.Load(names::Clip("clip_text_remove").c_str(), true);
    if (Fades())
    {
        if (!m_ClipLoaded)
            ShowMessageBox("Error", "Can't load clip 'clip_text_remove'.");
        if (!m_Particle.Load("hog_item_part_c"))
            ShowMessageBox("Error", "Can't load particle 'hog_item_part_c'.");
    }
    else
    {
        // This variant goes on without a message when its clip or particle fails to load. The clip
        // stays stopped until StartRemoval plays it.
        m_Particle.Load("hog_get_a");
        m_RemoveClip.Stop();
    }
    m_PanelImage = CTextureManager::Instance().GetImage(names::Image("hogs_hoginventary").c_str());
    const float width = m_PanelImage != nullptr ? float(m_PanelImage->GetWidth()) : 0.0f;
    const float height = m_PanelImage != nullptr ? float(m_PanelImage->GetHeight()) : 0.0f;
    // Centred along the bottom edge of the 1280 by 800 design area: an image of 900 by 100 goes to
    // 190, 700.
    m_PanelX = float(kDesignWidth) * 0.5f - width * 0.5f;
    m_PanelY = float(kDesignHeight) - height;
    m_Font = core::CFontManager::Instance().FindFont(names::Font("font_16").View());
    m_Hints.Reset();

    // Only the items are counted afresh; tasks added before Init keep their lines and stay
    // pending.
    m_SlotCount = 0;
    for (qe::CSceneObject* object : hog::GroupsStartingWith(scene, "hog_"))
    {
        // The cast is unchecked, so the lookup must return nothing but groups.
        auto* group = static_cast<qe::CGroupObject*>(object);
        Slot slot;
        slot.name = hog::ItemName(group);
        slot.found = false;
        for (const auto& child : group->GetChildren())
        {
            const NameKey& id = child->GetId();
            // The first "image" wins, and shadows past the fifth are passed over, so the panel
            // neither shows nor hides them.
            if (id.CompareText("image") == 0 && slot.image == nullptr)
                slot.image = child.get();
            else if (StartsWith(id, "shadow") && slot.shadowCount < kMaxShadows)
                slot.shadows[std::size_t(slot.shadowCount++)] = child.get();
            else if (!Fades() && id.CompareText("area") == 0)
                slot.area = child.get();
        }
        // Slot i answers the hint through target i, so an item without a picture is left out.
        if (slot.image == nullptr)
        {
            CLog::Instance().Write("game", kLogWarning, "hog: the item '%s' has no 'image' and is left out",
                                   group->GetId().c_str());
            continue;
        }
        if (m_SlotCount == kMaxSlots)
        {
            CLog::Instance().Write("game", kLogWarning, "hog: more than %d items; '%s' is left out",
                                   kMaxSlots, group->GetId().c_str());
            continue;
        }
        kit::Show(slot.image);
        for (std::int32_t s = 0; s < slot.shadowCount; ++s)
            kit::Show(slot.shadows[std::size_t(s)]);
        const FloatPoint at = slot.image->GetPosition();
        // Added only after both checks and right beside the slot, which keeps the two numberings
        // equal. OnClick depends on that when it removes target i.
        m_Hints.Add(at.x, at.y);
        m_Slots[std::size_t(m_SlotCount++)] = slot;
    }
    m_Remaining = m_SlotCount;
}

std::int32_t HogItemPanel::AddTask(names::StringId stringId, qe::CSceneObject* object)
{
    if (m_TaskCount == kMaxTasks)
        return -1;
    const std::int32_t index = m_TaskCount++;
    // The first two values are ready and done. An id below 1 gives the empty label, and the areas
    // variant drops the object because it fades nothing. Indices are not reused, so finished tasks
    // still count towards the thirty.
    m_Tasks[std::size_t(index)] = {false, false,
                                   stringId.Get() >= 1 ? CStringTable::Instance().GetString(stringId.Get())
                                                       : hog::kEmptyLabel,
                                   Fades() ? object : nullptr};
    ++m_Pending;
    return index;
}

bool HogItemPanel::MarkTaskReady(std::int32_t index)
{
    if (index >= 0 && index < m_TaskCount)
        m_Tasks[std::size_t(index)].ready = true;
    return true;
}

bool HogItemPanel::IsTaskReady(std::int32_t index) const
{
    return index >= 0 && index < m_TaskCount && m_Tasks[std::size_t(index)].ready;
}

bool HogItemPanel::IsFound(std::int32_t slot) const
{
    return slot >= 0 && slot < m_SlotCount && m_Slots[std::size_t(slot)].found;
}

qe::CSceneObject* HogItemPanel::GetImage(std::int32_t slot) const
{
    return slot >= 0 && slot < m_SlotCount ? m_Slots[std::size_t(slot)].image : nullptr;
}

const WChar* HogItemPanel::GetName(std::int32_t slot) const
{
    return slot >= 0 && slot < m_SlotCount ? m_Slots[std::size_t(slot)].name : nullptr;
}

bool HogItemPanel::HitsSlot(const Slot& slot, float x, float y) const
{
    // The area widens the clickable place; a miss there still lets the picture itself take the
    // click.
    if (slot.area != nullptr && kit::HitTest(slot.area, x, y))
        return true;
    return kit::HitTest(slot.image, x, y);
}

bool HogItemPanel::OnClick(float x, float y)
{
    // Tested before the busy check, so the hint can be asked for while a removal runs.
    if (hog::IsHintPress(x, y))
        return m_Hints.ShowRandom();
    // m_Current holds a single entry, so a second removal would overwrite the first before it was
    // counted.
    if (m_Busy)
        return false;
    for (std::int32_t i = 0; i < m_SlotCount; ++i)
    {
        Slot& slot = m_Slots[std::size_t(i)];
        // Where unfound items overlap, the one with the lowest slot number takes the click.
        if (slot.found || !HitsSlot(slot, x, y))
            continue;
        if (Fades())
        {
            // The image has to stay visible for its fade, so only the shadows go now; EndRemoval
            // hides the image.
            for (std::int32_t s = 0; s < slot.shadowCount; ++s)
                kit::Hide(slot.shadows[std::size_t(s)]);
        }
        else
        {
            kit::Hide(slot.image);
        }
        const FloatPoint at = slot.image->GetPosition();
        StartRemoval(false, i, at.x, at.y);
        // Dropped at the click and not at the end of the removal, so no new hint can choose an
        // item already taken.
        m_Hints.Remove(i);
        AudioManager::Instance().PlaySound(NameKey(names::Sound("click").c_str()));
        return true;
    }
    return false;
}

bool HogItemPanel::StartTaskRemoval(std::int32_t index, float x, float y)
{
    // A finished task is refused, or m_Pending would be lowered twice for it.
    if (m_Busy || index < 0 || index >= m_TaskCount || m_Tasks[std::size_t(index)].done)
        return false;
    const Task& task = m_Tasks[std::size_t(index)];
    if (Fades())
    {
        // The fading variant replaces the caller's point with the place of the task's object.
        const FloatPoint at = kit::PositionOf(task.object);
        x = at.x;
        y = at.y;
    }
    StartRemoval(true, index, x, y);
    return true;
}

void HogItemPanel::StartRemoval(bool isTask, std::int32_t index, float x, float y)
{
    m_Current = index;
    m_CurrentIsTask = isTask;
    m_Busy = true;
    m_RemovalTime = 0;
    m_RemoveClip.SetTime(0);
    if (!Fades())
    {
        m_RemoveClip.Play();
        // The clip is placed once here, while the entry is still unfinished and so still has a
        // line. The fading variant places it in Render instead.
        PlaceClipAtLine(isTask ? LineOfTask(index) : LineOfSlot(index), 10.0f);
    }
    m_Particle.Start(x, y);
    // Marked drawn by hand, so the burst can show before the next Update.
    m_Particle.SetDrawn(true);
}

void HogItemPanel::PlaceClipAtLine(std::int32_t line, float dy)
{
    // An entry beyond the twelve visible lines comes in as -1 and leaves the clip's position as it
    // was.
    if (line >= 0 && line < kLines)
        m_RemoveClip.SetPosition(float(ColumnX(line)), float(RowY(line)) + dy);
}

void HogItemPanel::EndRemoval()
{
    if (m_CurrentIsTask)
    {
        m_Tasks[std::size_t(m_Current)].done = true;
        --m_Pending;
    }
    else
    {
        Slot& slot = m_Slots[std::size_t(m_Current)];
        if (Fades())
        {
            kit::Hide(slot.image);
        }
        else
        {
            for (std::int32_t s = 0; s < slot.shadowCount; ++s)
                kit::Hide(slot.shadows[std::size_t(s)]);
        }
        slot.found = true;
        --m_Remaining;
    }
    if (!Fades())
    {
        m_RemoveClip.Stop();
        // The value -1 is what stops Render from drawing the clip in this variant.
        m_RemovalTime = -1;
    }
    // Cleared last, since the steps above still index with it.
    m_Current = -1;
    m_Busy = false;
}

bool HogItemPanel::Update()
{
    m_Hints.Update();
    m_Particle.Update();
    if (m_Busy)
    {
        m_RemovalTime += CTimeSystem::Instance().GetFrameDelta();
        // The fading variant ends only past 1000 ms, the other on reaching it: with 100 ms frames
        // that is the eleventh frame against the tenth.
        const bool ended = Fades() ? m_RemovalTime > kRemovalMs : m_RemovalTime >= kRemovalMs;
        if (ended)
        {
            EndRemoval();
        }
        else
        {
            m_RemoveClip.Update();
            if (Fades())
            {
                qe::CSceneObject* fading = m_CurrentIsTask ? m_Tasks[std::size_t(m_Current)].object
                                                           : m_Slots[std::size_t(m_Current)].image;
                // The fade falls evenly with time: 250 ms gives 0.75. A task may have no object,
                // in which case only its line fades.
                if (fading != nullptr)
                    fading->SetFade(1.0f - float(m_RemovalTime) * 0.001f);
            }
        }
    }
    if (!Fades())
        return true;
    // In the fading variant false means idle with something left to do; the areas variant has
    // already returned true.
    return m_Busy || IsComplete();
}

bool HogItemPanel::IsComplete() const
{
    // A panel with no items and no tasks counts as complete from the start.
    const bool counted = m_Remaining <= 0 && m_Pending <= 0;
    return Fades() ? counted && !m_Busy : counted;
}

std::array<HogItemPanel::Line, HogItemPanel::kLines> HogItemPanel::GetLines() const
{
    std::array<Line, kLines> lines{};
    std::int32_t n = 0;
    // Open tasks come first and push names down: with two tasks and fifteen unfound items, ten
    // names show, and the others move in as lines free up. The entry being removed keeps its line
    // until EndRemoval marks it.
    for (std::int32_t t = 0; t < m_TaskCount && n < kLines; ++t)
        if (!m_Tasks[std::size_t(t)].done)
            lines[std::size_t(n++)] = {true, t};
    for (std::int32_t s = 0; s < m_SlotCount && n < kLines; ++s)
        if (!m_Slots[std::size_t(s)].found)
            lines[std::size_t(n++)] = {false, s};
    return lines;
}

std::int32_t HogItemPanel::LineOfSlot(std::int32_t slot) const
{
    const std::array<Line, kLines> lines = GetLines();
    for (std::int32_t n = 0; n < kLines; ++n)
        if (!lines[std::size_t(n)].isTask && lines[std::size_t(n)].index == slot)
            return n;
    return -1;
}

std::int32_t HogItemPanel::LineOfTask(std::int32_t task) const
{
    const std::array<Line, kLines> lines = GetLines();
    for (std::int32_t n = 0; n < kLines; ++n)
        if (lines[std::size_t(n)].isTask && lines[std::size_t(n)].index == task)
            return n;
    return -1;
}

void HogItemPanel::Render(CRenderer& renderer)
{
    const Color16 white{255, 255, 255, 255};
    if (m_PanelImage != nullptr)
        renderer.DrawImageFrameAt(m_PanelImage, m_PanelX, m_PanelY, unsigned(-1), &white);
    const std::array<Line, kLines> lines = GetLines();
    const std::int32_t lineHeight = m_Font != nullptr ? m_Font->GetLineHeight() : 0;
    std::int32_t removalLine = -1;
    for (std::int32_t n = 0; n < kLines; ++n)
    {
        const Line& line = lines[std::size_t(n)];
        // GetLines packs its entries from the front, so the first empty line ends the list.
        if (line.index < 0)
            break;
        const WChar* text =
            line.isTask ? m_Tasks[std::size_t(line.index)].text : m_Slots[std::size_t(line.index)].name;
        Color16 colour =
            line.isTask ? (m_Tasks[std::size_t(line.index)].ready ? kReadyColour : kTaskColour) : kNameColour;
        if (m_Busy && line.index == m_Current && line.isTask == m_CurrentIsTask)
        {
            // Noted before the font and text check below, so the clip finds its line even when no
            // text can be drawn.
            removalLine = n;
            if (Fades())
                colour.a = std::int16_t(255 - std::int32_t(float(m_RemovalTime) * 0.255f));
        }
        if (m_Font == nullptr || text == nullptr)
            continue;
        const std::int32_t width = std::int32_t(m_Font->GetTextWidth(WStringView(text)));
        // Half the width is taken off to centre the text: 100 wide in the first column starts at
        // 380.
        const IntRect box{ColumnX(n) - width / 2, RowY(n), width, lineHeight};
        renderer.DrawText(m_Font, text, box, 0, 0, &colour, nullptr, nullptr, nullptr, -1, -1);
    }
    if (Fades())
    {
        if (removalLine >= 0 && m_ClipLoaded)
        {
            // Placed on every frame, so the clip follows its line if the list shifts. A line
            // height of 20 puts it 13 below the top of the row.
            PlaceClipAtLine(removalLine, float(lineHeight / 2 + 3));
            m_RemoveClip.Render(renderer);
        }
        m_Particle.Render(renderer);
    }
    else
    {
        // Here the clip is drawn over the particles; in the fading variant the particles are drawn
        // over the clip.
        m_Particle.Render(renderer);
        if (m_RemovalTime != -1 && m_ClipLoaded)
            m_RemoveClip.Render(renderer);
    }
    m_Hints.Render(renderer);
}
} // namespace hx::game
