/*
 * Runs an in-game notebook with three tabs, a diary of page pairs, a list of targets and a map,
 * including its drawing, mouse input and saving. New content comes in through OpenPage, PushTarget
 * and CloseTarget, which fill the page order and the ring of targets; the input methods move the
 * shown position, page or tab over that content. A help frame lies over the book and is offered
 * presses and moves first. SaveState, LoadState and GetRecordLength share one order of values and
 * have to change together. Init fetches the images, fonts and texts that drawing needs.
 */
#include "game/interface/Notepad.h"

#include "engine/core/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/Matrix3x3.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace hx::game
{
namespace
{
// The bytes SaveState writes apart from the page order: 6 leading values, an opened flag for each
// pair, an id and a flag for each target slot, then the ring and a 0, at 4 bytes apiece. The 40
// covers the help frame and the last term the map. A value added to SaveState has to be counted
// here too.
constexpr std::uint32_t kFixedRecord =
    4u * (6 + CNotepad::kPagePairs + 2 * CNotepad::kTargetSlots + 2) + 40u + CNotepadMap::kRecordLength;
const Color16 kWhite{255, 255, 255, 255};
const Color16 kInk{0, 0, 120, 255};
const Color16 kDoneInk{100, 100, 100, 255};
const Color16 kCaptionInk{50, 0, 0, 255};
constexpr std::uint32_t kTextFlags = graphics::kTextLeft | graphics::kTextTop | graphics::kTextWordWrap;
constexpr FloatRect kLeftNumber{250.0f, 670.0f, 100.0f, 100.0f};
constexpr FloatRect kRightNumber{1020.0f, 670.0f, 100.0f, 100.0f};
constexpr names::StringId kFirstTipId = 896;
constexpr names::StringId kSecondTipId = 901;
constexpr std::int32_t kLeftRows = 7;
constexpr names::Family<names::Kind::Image> kPageImages{"gui_gui_velmoria_notepad_stranicy_1-2",
                                                        CNotepad::kPagePairs};
constexpr names::Family<names::Kind::String> kPageTexts{"319", CNotepad::kPagePairs};

// One text area and the page pairs, counted from 0, that use it. The list does not own its
// numbers; the static table below keeps them alive.
struct TextRect
{
    FloatRect rect;
    std::initializer_list<std::int32_t> pairs;
};

// Searched from the top, so a pair listed twice would get the first of its rows. Rows that start
// at x 690 or more put the text on the right page, the others on the left.
const TextRect kTextRects[] = {
    {{690, 76, 430, 561}, {0, 2, 6, 16}},
    {{180, 160, 440, 561}, {1, 3, 10, 17, 18, 20, 22, 42, 49}},
    {{180, 160, 450, 561}, {40, 46, 48, 53, 54, 56}},
    {{180, 160, 430, 561}, {34}},
    {{185, 162, 450, 561}, {59}},
    {{205, 176, 450, 561}, {47}},
    {{180, 180, 440, 561}, {32}},
    {{180, 180, 450, 561}, {52, 61}},
    {{180, 200, 440, 561}, {27}},
    {{180, 200, 450, 561}, {29, 30, 36}},
    {{180, 200, 410, 190}, {28}},
    {{180, 250, 410, 190}, {38}},
    {{180, 260, 450, 561}, {35}},
    {{180, 270, 450, 561}, {45}},
    {{180, 305, 450, 561}, {14}},
    {{180, 330, 410, 190}, {43}},
    {{180, 350, 450, 561}, {8}},
    {{180, 370, 450, 561}, {57}},
    {{180, 400, 450, 561}, {9, 13, 44}},
    {{180, 400, 410, 190}, {23}},
    {{180, 403, 450, 561}, {26}},
    {{180, 410, 450, 561}, {31}},
    {{180, 410, 440, 561}, {37}},
    {{180, 420, 450, 561}, {41}},
    {{180, 430, 450, 561}, {11, 12, 15, 19, 21, 24, 25}},
    {{180, 470, 440, 561}, {5, 7}},
    {{180, 500, 440, 561}, {4}},
    {{210, 440, 450, 561}, {39}},
    {{690, 80, 450, 561}, {60}},
    {{690, 100, 410, 190}, {50}},
    {{690, 100, 450, 561}, {51}},
    {{690, 150, 450, 561}, {58}},
    {{690, 170, 410, 190}, {33}},
    {{690, 280, 450, 561}, {55}},
};

bool IsFlag(std::int32_t value)
{
    return value == 0 || value == 1;
}

void DrawNumber(CRenderer& renderer, const graphics::CFont* font, std::int32_t number, const FloatRect& box)
{
    const std::string digits = std::to_string(number);
    // to_string yields plain ASCII, so widening it one character at a time gives the right text.
    const WString text(digits.begin(), digits.end());
    hud::DrawText(renderer, font, text.c_str(), box, kTextFlags, kInk);
}
} // namespace

FloatRect CNotepad::GetTextRect(std::int32_t pair)
{
    for (const TextRect& row : kTextRects)
        for (std::int32_t listed : row.pairs)
            if (listed == pair)
                return row.rect;
    // A pair that no row lists gets a zero rect, so a new pair needs a row in the table before its
    // text has an area.
    return {};
}

std::int32_t CNotepad::GetTextId(std::int32_t pair)
{
    return pair >= 0 && pair < kPagePairs ? kPageTexts[std::size_t(pair)].Get() : -1;
}

// An id of -1 marks a slot that has not held a target yet. GetTargetCount looks at the last slot
// for that mark to tell whether the ring has come round.
CNotepad::CNotepad()
{
    m_TargetIds.fill(-1);
    m_TargetOpen.fill(true);
}

void CNotepad::Init(CInterface& hud)
{
    m_Hud = &hud;
    m_Background = hud::Image("gui_gui_velmoria_notepad_fon");
    m_Font = hud::Font("forum_22");
    m_CaptionFont = hud::Font("forum_22st");
    m_MapCaption = hud::String(531);
    m_Close.SetImages("gui_gui_velmoria_notepad_krestik", "gui_gui_velmoria_notepad_krestik2", 1150, 110);
    m_Back.SetImages("gui_gui_velmoria_notepad_strelka_nazad", "gui_gui_velmoria_notepad_strelka_nazad2", 190,
                     625);
    m_Forward.SetImages("gui_gui_velmoria_notepad_strelka_vpered", "gui_gui_velmoria_notepad_strelka_vpered2",
                        1065, 625);
    m_MapSticker.SetImage("gui_gui_velmoria_notepad_stiker_karta_rez", 90, 340);
    m_DiarySticker.SetImagesAndCaption("gui_gui_velmoria_notepad_stiker_ejednevnik_rez",
                                       "gui_gui_velmoria_notepad_stiker_ejednevnik", 160, 10, 907);
    m_TargetsSticker.SetImagesAndCaption("gui_gui_velmoria_notepad_stiker_dedukciya_rez",
                                         "gui_gui_velmoria_notepad_stiker_dedukciya", 480, 20, 909);
    m_Tick = hud::Image("gui_gui_velmoria_notepad_ok");
    m_Bullet = hud::Image("gui_gui_velmoria_notepad_point");
    // One index serves the image family, the text family and the table of text areas, so the three
    // have to stay in the same order.
    for (std::int32_t i = 0; i < kPagePairs; ++i)
    {
        PagePair& pair = m_Pairs[std::size_t(i)];
        pair.image = hud::Image(kPageImages[std::size_t(i)]);
        pair.text = hud::String(kPageTexts[std::size_t(i)]);
        pair.textRect = GetTextRect(i);
    }
    m_TargetsPage = 0;
    m_DiaryPosition = 0;
    m_OpenedCount = 0;
    m_Map.Init(hud);
    m_HelpFrame.Init();
}

// The tab stays as it was, while the target list jumps to its last page, where the newest targets
// stand.
void CNotepad::Open()
{
    m_Open = true;
    m_TargetsPage = LastTargetsPage();
}

// Hands the hint button's present state on as the mode is left. Without a hud only the flag
// changes.
void CNotepad::Close()
{
    m_Open = false;
    if (m_Hud != nullptr)
        m_Hud->PopModeWithHint(m_Hud->GetHintButton().IsEnabled());
}

// --- targets --------------------------------------------------------------------------------------

std::int32_t CNotepad::GetTargetCount() const
{
    // Once the ring has come round, every slot holds a target; before, those up to the newest.
    if (m_Ring < 0)
        return 0;
    // m_Ring is the slot of the newest target. If there were 10 slots, 4 pushes would leave it at
    // 3 with the last slot still -1, giving 4; after 14 pushes it is at 3 again, but the last slot
    // is filled, giving 10.
    return m_Ring + 1 < kTargetSlots && m_TargetIds[kTargetSlots - 1] != -1 ? kTargetSlots : m_Ring + 1;
}

// Maps a place in the list, 0 being the oldest target, to its slot. In a ring of 10 that has come
// round with the newest in slot 3, place 0 is slot 4 and place 9 is (4 + 9) % 10 = 3. Until the
// ring comes round, place and slot are the same.
std::int32_t CNotepad::SlotOf(std::int32_t listed) const
{
    return GetTargetCount() == m_Ring + 1 ? listed : (m_Ring + 1 + listed) % kTargetSlots;
}

std::int32_t CNotepad::GetTargetId(std::int32_t listed) const
{
    return listed >= 0 && listed < GetTargetCount() ? m_TargetIds[std::size_t(SlotOf(listed))] : -1;
}

bool CNotepad::IsTargetOpen(std::int32_t listed) const
{
    return listed >= 0 && listed < GetTargetCount() && m_TargetOpen[std::size_t(SlotOf(listed))];
}

std::int32_t CNotepad::LastTargetsPage() const
{
    const std::int32_t count = GetTargetCount();
    // Taking 1 off first keeps a list that exactly fills its pages from ending on an empty one.
    return count > 0 ? (count - 1) / kTargetsPerPage : 0;
}

// Moves the ring on by one slot and writes there, so once the slots are full the oldest target is
// overwritten. The open flag must be set again, because the slot may still carry the closed state
// of the target it held before.
void CNotepad::PushTarget(std::int32_t textId)
{
    m_Ring = m_Ring + 1 >= kTargetSlots ? 0 : m_Ring + 1;
    m_TargetIds[std::size_t(m_Ring)] = textId;
    m_TargetOpen[std::size_t(m_Ring)] = true;
    if (m_Ring == 0)
        m_FirstTarget = true;
    // A walk under way would step over the new one.
    m_TargetCursor = -1;
}

// A closed target keeps its slot and its place in the list, where RenderTargets gives it a tick
// and grey ink. If the same text was pushed more than once, each of its slots is closed.
void CNotepad::CloseTarget(std::int32_t textId)
{
    for (std::size_t i = 0; i < m_TargetIds.size(); ++i)
        if (m_TargetIds[i] == textId)
            m_TargetOpen[i] = false;
}

bool CNotepad::HasOpenTarget() const
{
    for (std::int32_t i = 0; i < GetTargetCount(); ++i)
        if (IsTargetOpen(i))
            return true;
    return false;
}

// Walks the open targets from the newest to the oldest, one a call, and gives -1 when none is
// left. With places 3 and 1 open and 2 closed, a restart returns the target at 3 and leaves the
// cursor at 2; the next call skips 2, returns the one at 1 and leaves the cursor at 0. A cursor of
// -1 gives nothing until the caller restarts.
std::int32_t CNotepad::NextOpenTarget(bool restart)
{
    if (restart)
        m_TargetCursor = GetTargetCount() - 1;
    if (m_TargetCursor >= GetTargetCount())
        m_TargetCursor = GetTargetCount() - 1;
    for (std::int32_t i = m_TargetCursor; i >= 0; --i)
    {
        if (IsTargetOpen(i))
        {
            m_TargetCursor = i - 1;
            return GetTargetId(i);
        }
    }
    return -1;
}

// --- diary ----------------------------------------------------------------------------------------

std::int32_t CNotepad::GetOpeningNumber(std::int32_t pair) const
{
    const auto found = m_PageOrder.find(pair);
    return found != m_PageOrder.end() ? found->second : -1;
}

// Finds the pair by its page numbers, so "1-2" is pair 0 and "5-6" is pair 2. A null or unknown
// name changes nothing, and neither does a pair that is already open, so the diary does not jump
// back to it. A newly opened pair becomes the shown one.
void CNotepad::OpenPage(const char* name)
{
    for (std::int32_t i = 0; i < kPagePairs; ++i)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%d-%d", 2 * i + 1, 2 * i + 2);
        if (name == nullptr || std::strcmp(text, name) != 0)
            continue;
        PagePair& pair = m_Pairs[std::size_t(i)];
        if (pair.opened)
            return;
        pair.opened = true;
        // The count before the increment is the new pair's number, so the numbers run from 0
        // without gaps. ShowPairAt and the checks in LoadState rely on that.
        m_PageOrder[i] = m_OpenedCount;
        m_DiaryPosition = m_OpenedCount;
        m_ShownPair = i;
        ++m_OpenedCount;
        if (m_Hud != nullptr)
            m_Hud->GetSidePanel().Flash();
        return;
    }
}

// The map is keyed by pair, so the pair with a given number has to be searched for; numbers are
// unique, so one entry matches. A position outside the opened range is ignored, which is what
// stops the arrows at both ends of the diary.
void CNotepad::ShowPairAt(std::int32_t position)
{
    if (position < 0 || position >= std::int32_t(m_PageOrder.size()))
        return;
    m_DiaryPosition = position;
    for (const auto& [pair, order] : m_PageOrder)
        if (order == position)
            m_ShownPair = pair;
}

void CNotepad::AddNote(const char* noteId, const char* tabId)
{
    if (m_Hud != nullptr)
        m_Hud->GetSidePanel().SetNewNote(true);
    // Null ids are replaced by empty text, as %s must not be given a null pointer.
    CLog::Instance().Write("game", kLogWarning, "Notepad: can't find tab with id '%s'. (note '%s')",
                           tabId != nullptr ? tabId : "", noteId != nullptr ? noteId : "");
}

// --- frame ----------------------------------------------------------------------------------------

void CNotepad::Update()
{
    if (!m_Open)
        return;
    if (m_Tab == kTabMap)
    {
        m_Map.Update();
        return;
    }
    if (m_Tab != kTabDiary)
        return;
    // The two tips are shown one after the other: while the frame is up the state waits, and once
    // it is closed the next update opens the following tip. At state 2 nothing more opens, and
    // since the state is saved the tips do not start over after a load.
    m_HelpFrame.Update();
    if (m_HelpFrame.IsShown())
        return;
    if (m_TipsState == 0)
    {
        m_HelpFrame.OpenAt(0.0f, 0.0f, kFirstTipId.Get(), false);
        m_TipsState = 1;
    }
    else if (m_TipsState == 1)
    {
        m_HelpFrame.OpenAt(40.0f, 450.0f, kSecondTipId.Get(), true);
        m_TipsState = 2;
    }
}

void CNotepad::RenderBook(CRenderer& renderer)
{
    renderer.DrawImageFrameAt(m_Background, 0.0f, 0.0f, 0, &kWhite);
    m_MapSticker.Render(renderer, false);
    if (m_CaptionFont != nullptr && m_MapCaption != nullptr)
    {
        // The caption runs upwards along the sticker.
        Matrix3x3 rotation;
        Matrix3x3 move;
        Matrix3x3::Rotation(rotation, -1.57f);
        Matrix3x3::Translation(move, 100.0f, 495.0f);
        renderer.PushTransform();
        // Turned about the origin first and moved afterwards, the box of 100 by 20 ends up
        // standing on end, from y 495 up to 395. Moving first would swing it about the screen's
        // origin instead.
        renderer.MultiplyTransform(rotation.MultiplyInPlace(move));
        hud::DrawText(renderer, m_CaptionFont, m_MapCaption, IntRect{0, 0, 100, 20},
                      graphics::kTextCenter | graphics::kTextTop | graphics::kTextWordWrap, kCaptionInk);
        renderer.PopTransform();
    }
    m_Close.Render(renderer, false);
}

void CNotepad::RenderDiary(CRenderer& renderer)
{
    if (m_ShownPair >= 0 && m_ShownPair < kPagePairs)
    {
        const PagePair& pair = m_Pairs[std::size_t(m_ShownPair)];
        renderer.DrawImageFrameAt(pair.image, 0.0f, 0.0f, 0, &kWhite);
        // On these two pairs the text is drawn at nine tenths, and the scale acts on its position
        // too: the area of pair 39 starts at 210, 440 in the table and lands at 189, 396. Their
        // table rows are therefore in unscaled units.
        const bool scaled = m_ShownPair == 39 || m_ShownPair == 47;
        if (scaled)
        {
            Matrix3x3 scale;
            Matrix3x3::Scale(scale, 0.9f, 0.9f);
            renderer.PushTransform();
            renderer.MultiplyTransform(scale);
        }
        hud::DrawText(renderer, m_Font, pair.text, pair.textRect, kTextFlags, kInk);
        if (scaled)
            renderer.PopTransform();
        // Pages are numbered by when the pair was opened, not by the pair itself: the first one
        // opened shows 1 and 2, the fifth 9 and 10. The scale is already undone here, so the
        // numbers keep their place on each pair.
        const std::int32_t number = GetOpeningNumber(m_ShownPair);
        DrawNumber(renderer, m_Font, 2 * number + 1, kLeftNumber);
        DrawNumber(renderer, m_Font, 2 * number + 2, kRightNumber);
    }
    m_DiarySticker.Render(renderer, true);
    m_Back.Render(renderer, false);
    m_Forward.Render(renderer, false);
    m_TargetsSticker.Render(renderer, false);
}

void CNotepad::RenderTargets(CRenderer& renderer)
{
    m_Back.Render(renderer, false);
    m_Forward.Render(renderer, false);
    const std::int32_t first = kTargetsPerPage * m_TargetsPage;
    const std::int32_t count = GetTargetCount();
    for (std::int32_t k = 0; k < kTargetsPerPage && first + k < count; ++k)
    {
        // The first 7 rows go to the left page at steps of 65, from y 200 to 590. Row 7 starts the
        // right page at y 80, with steps of 58.
        const bool left = k < kLeftRows;
        const std::int32_t row = left ? k : k - kLeftRows;
        const FloatRect text = left ? FloatRect{190.0f, 200.0f + 65.0f * float(row), 380.0f, 58.0f}
                                    : FloatRect{700.0f, 80.0f + 58.0f * float(row), 380.0f, 58.0f};
        const FloatRect icon = left ? FloatRect{160.0f, 198.0f + 65.0f * float(row), 26.0f, 26.0f}
                                    : FloatRect{670.0f, 78.0f + 58.0f * float(row), 26.0f, 26.0f};
        const bool open = IsTargetOpen(first + k);
        if (const CImage* mark = open ? m_Bullet : m_Tick)
            renderer.DrawImageFrame(mark, icon, 0, &kWhite);
        hud::DrawText(renderer, m_Font, hud::ContentString(GetTargetId(first + k)), text, kTextFlags,
                      open ? kInk : kDoneInk);
    }
    m_DiarySticker.Render(renderer, false);
    m_TargetsSticker.Render(renderer, true);
}

void CNotepad::Render(CRenderer& renderer)
{
    if (!m_Open)
        return;
    // The map takes the place of the whole book, so neither the book nor the help frame is drawn
    // with it.
    if (m_Tab == kTabMap)
    {
        m_Map.Render(renderer);
        return;
    }
    RenderBook(renderer);
    if (m_Tab == kTabDiary)
        RenderDiary(renderer);
    else
        RenderTargets(renderer);
    // Drawn last so that it lies over the page, which matches the input methods asking it first.
    m_HelpFrame.Render(renderer);
}

// --- input ----------------------------------------------------------------------------------------

bool CNotepad::OnMouseDown(std::int32_t x, std::int32_t y)
{
    if (!m_Open)
        return false;
    if (m_HelpFrame.OnClick(x, y))
        return true;
    if (m_Tab == kTabMap)
    {
        const CNotepadMap::Press press = m_Map.OnMouseDown(x, y);
        if (press == CNotepadMap::Press::kTaken || press == CNotepadMap::Press::kClose)
        {
            hud::PlaySound("click");
            // The tab goes back before the notepad closes; otherwise the next Open would show the
            // map again.
            m_Tab = m_ReturnTab;
            if (press == CNotepadMap::Press::kClose)
                Close();
        }
        return true;
    }
    if (m_Close.HitTest(x, y))
    {
        Close();
        hud::PlaySound("click");
        return true;
    }
    if (m_MapSticker.HitTest(x, y))
    {
        hud::PlaySound("click");
        // Without a current map page the sticker clicks but the tab stays. Otherwise the present
        // tab is remembered, so that leaving the map leads back to it.
        if (m_Map.GetCurrentPage() != nullptr)
        {
            m_ReturnTab = m_Tab;
            m_Tab = kTabMap;
            m_Map.RefreshCurrent();
        }
        return true;
    }
    if (m_Tab == kTabTargets)
    {
        hud::PlaySound("click");
        if (InBack(x, y))
        {
            if (m_TargetsPage > 0)
                --m_TargetsPage;
            return true;
        }
        if (InForward(x, y))
        {
            if (m_TargetsPage < LastTargetsPage())
                ++m_TargetsPage;
            return true;
        }
        if (m_DiarySticker.HitTest(x, y))
            m_Tab = kTabDiary;
        return true;
    }
    // What is left is the diary tab, where the arrows step through the pairs in the order they
    // were opened.
    if (InBack(x, y))
    {
        hud::PlaySound("click");
        ShowPairAt(m_DiaryPosition - 1);
    }
    else if (InForward(x, y))
    {
        hud::PlaySound("click");
        ShowPairAt(m_DiaryPosition + 1);
    }
    else if (m_TargetsSticker.HitTest(x, y))
    {
        hud::PlaySound("click");
        m_Tab = kTabTargets;
        m_TargetsPage = LastTargetsPage();
    }
    return true;
}

bool CNotepad::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (!m_Open)
        return false;
    if (m_HelpFrame.OnMouseMove(x, y))
        return true;
    if (m_Tab == kTabMap)
        return m_Map.OnMouseMove(x, y);
    // The zone decides how the arrow looks and whether the hand cursor shows, while the value
    // returned comes from the button's own hit test.
    const auto highlight = [x, y](CLabelButton& arrow, bool inZone)
    {
        if (inZone)
        {
            arrow.SetHighlighted();
            hud::SetCursor(hud::kHandCursor);
        }
        else
        {
            arrow.SetNormal();
        }
        return arrow.HitTest(x, y);
    };
    // Both arrows are worked out before the test below. Joined in one condition, a hit on the
    // first would skip the second and leave its old look standing.
    const bool overBack = highlight(m_Back, InBack(x, y));
    const bool overForward = highlight(m_Forward, InForward(x, y));
    if (overBack || overForward)
        return true;
    if (m_Close.HitTest(x, y) || m_MapSticker.HitTest(x, y) || m_DiarySticker.HitTest(x, y) ||
        m_TargetsSticker.HitTest(x, y))
    {
        hud::SetCursor(hud::kHandCursor);
        // The hand shows on both book tabs, but the move counts as taken on the diary tab alone.
        return m_Tab == kTabDiary;
    }
    return false;
}

// --- save -----------------------------------------------------------------------------------------

std::uint32_t CNotepad::GetRecordLength() const
{
    return kFixedRecord + 8u * std::uint32_t(m_PageOrder.size());
}

// The order of the values is the format: LoadState reads them back one by one, with no names or
// tags to go by. The number of order entries stands before them because their count varies.
void CNotepad::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteInt(m_ShownPair);
    writer.WriteInt(m_DiaryPosition);
    writer.WriteInt(m_OpenedCount);
    writer.WriteInt(m_TipsState);
    writer.WriteBool(m_HelpFrame.IsShown());
    writer.WriteInt(std::int32_t(m_PageOrder.size()));
    for (const auto& [pair, order] : m_PageOrder)
    {
        writer.WriteInt(pair);
        writer.WriteInt(order);
    }
    for (const PagePair& pair : m_Pairs)
        writer.WriteBool(pair.opened);
    for (std::int32_t id : m_TargetIds)
        writer.WriteInt(id);
    for (bool open : m_TargetOpen)
        writer.WriteBool(open);
    writer.WriteInt(m_Ring);
    // LoadState reads this value and drops it. It has to stay, as what follows would otherwise
    // move by 4 bytes.
    writer.WriteInt(0);
    m_HelpFrame.SaveState(writer);
    m_Map.SaveState(writer);
}

// Reads everything into locals and checks it before the first member is written, so a false return
// leaves the notepad as it was, though the reader has moved on. The members are set together at
// the end.
bool CNotepad::LoadState(qe::CStateReader& reader)
{
    const std::int32_t shownPair = reader.ReadInt();
    const std::int32_t diaryPosition = reader.ReadInt();
    const std::int32_t openedCount = reader.ReadInt();
    const std::int32_t tipsState = reader.ReadInt();
    const std::int32_t helpShown = reader.ReadInt();
    const std::int32_t entries = reader.ReadInt();
    // The number of entries is bounded here because it drives the loop below, which indexes an
    // array of kPagePairs. With no entries the one diary position allowed is 0; with 5 it is 0 to
    // 4.
    if (reader.HasFailed() || shownPair < -1 || shownPair >= kPagePairs || openedCount != entries ||
        tipsState < 0 || tipsState > 2 || !IsFlag(helpShown) || entries < 0 || entries > kPagePairs ||
        diaryPosition < 0 || diaryPosition >= (entries > 0 ? entries : 1))
        return false;
    std::map<std::int32_t, std::int32_t> order;
    std::array<bool, kPagePairs> numbered = {};
    for (std::int32_t i = 0; i < entries; ++i)
    {
        const std::int32_t pair = reader.ReadInt();
        const std::int32_t number = reader.ReadInt();
        // Numbers below entries with no repeats mean that each number from 0 to entries - 1 occurs
        // once, so ShowPairAt finds a pair at each position. A pair that comes twice is refused by
        // emplace.
        if (reader.HasFailed() || pair < 0 || pair >= kPagePairs || number < 0 || number >= entries ||
            numbered[std::size_t(number)] || !order.emplace(pair, number).second)
            return false;
        numbered[std::size_t(number)] = true;
    }
    std::array<bool, kPagePairs> opened = {};
    for (std::int32_t i = 0; i < kPagePairs; ++i)
    {
        const std::int32_t value = reader.ReadInt();
        // A pair is opened exactly when it has its place in the order.
        if (!IsFlag(value) || (value != 0) != order.contains(i))
            return false;
        opened[std::size_t(i)] = value != 0;
    }
    // -1 stands for no pair shown; otherwise the pair must have been opened.
    if (shownPair >= 0 && !opened[std::size_t(shownPair)])
        return false;
    std::array<std::int32_t, kTargetSlots> ids;
    for (std::int32_t& id : ids)
        id = reader.ReadInt();
    std::array<bool, kTargetSlots> open = {};
    for (bool& flag : open)
    {
        const std::int32_t value = reader.ReadInt();
        if (!IsFlag(value))
            return false;
        flag = value != 0;
    }
    const std::int32_t ring = reader.ReadInt();
    reader.ReadInt();
    // The ring is used as an index into the slots, so it must lie within them, with -1 for no
    // targets. The failure test here also covers the flags and ids read since the last one.
    if (reader.HasFailed() || ring < -1 || ring >= kTargetSlots)
        return false;
    CHelpFrame help;
    if (!help.LoadState(reader))
        return false;
    CNotepadMap::Saved map;
    if (!CNotepadMap::ReadState(reader, map))
        return false;
    m_ShownPair = shownPair;
    m_DiaryPosition = diaryPosition;
    m_OpenedCount = openedCount;
    m_TipsState = tipsState;
    m_PageOrder = std::move(order);
    for (std::size_t i = 0; i < m_Pairs.size(); ++i)
        m_Pairs[i].opened = opened[i];
    m_TargetIds = ids;
    m_TargetOpen = open;
    m_Ring = ring;
    // Worked out from the ids and the ring, so it has to follow them. The cursor is not saved, so
    // a walk over the open targets begins with a restart after a load.
    m_TargetsPage = LastTargetsPage();
    m_TargetCursor = -1;
    m_HelpFrame = help;
    // The shown flag is stored apart from the frame's own record and has the last word on hiding
    // it.
    if (helpShown == 0)
        m_HelpFrame.Hide();
    m_Map.ApplyState(map);
    m_Open = false;
    return true;
}
} // namespace hx::game
