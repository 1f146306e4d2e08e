/*
 * Runs a tick puzzle as a state machine stepped by Update: a short wait, play, a glow after each
 * finished row, then a finishing step and a resting solved state. Init binds the scene's images to
 * Sprite records; clicks and the pointer change those records, and UpdateSprite copies them to the
 * images on the next tick. UpdatePlay compares ticks with the solution and hands over to
 * UpdateGlow, which marks the card done and either opens the next row or ends play. m_CurrentRow
 * links these steps, as it picks the cells that take clicks and the card that is drawn.
 */
#include "game/minigames/MGZhurnal.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>

namespace hx::game
{
namespace
{
// Indexed by row, then column, while the cells lie in one flat array: cell 9 is row 9 / 7 = 1,
// column 9 % 7 = 2. False cells must stay clear, so row 0 needs ticks in columns 1, 3 and 6 and
// nowhere else.
constexpr std::array<std::array<bool, CMGZhurnal::kColumns>, CMGZhurnal::kRows> kSolution = {{
    {false, true, false, true, false, false, true},
    {false, true, false, true, false, false, false},
    {false, true, false, false, false, false, true},
    {false, true, false, false, false, false, true},
    {false, true, false, true, false, false, true},
}};

// Init does not refill this, so once it has run down a later journal leaves kWaiting on its first
// Update.
std::int32_t s_StartDelay = CMGZhurnal::kStartDelayMs;

// A null object gives false, the same as a visible one, so callers test for null themselves.
bool HiddenExactly(const qe::CSceneObject* object)
{
    return object != nullptr && object->GetState() == qe::CSceneObject::kHidden;
}
} // namespace

CMGZhurnal::CMGZhurnal() = default;
CMGZhurnal::~CMGZhurnal() = default;

void CMGZhurnal::RestartStartDelayForTests()
{
    s_StartDelay = kStartDelayMs;
}

// A null image leaves the sprite at the origin; UpdateSprite and IsInside skip a null primary.
void CMGZhurnal::Bind(Sprite& sprite, qe::CImageObject* image, bool shown)
{
    sprite.primary = image;
    sprite.shown = shown;
    sprite.position = image != nullptr ? image->GetPosition() : FloatPoint{};
}

void CMGZhurnal::Init()
{
    const qe::CScene* scene = GetScene();
    m_Complete = kit::RequireImage(scene, NameKey("background2"));
    m_HintObject = kit::FindObject(scene, NameKey("background2"));
    m_Minus = kit::RequireImage(scene, NameKey("imgMinus"));
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        Sprite& cell = m_Cells[std::size_t(i)];
        // A fresh Sprite clears ticks and fades and destroys the clone of an earlier Init.
        cell = Sprite{};
        Bind(cell, kit::RequireImage(scene, kit::ObjectName("imgCheck", i)), false);
        cell.solution = kSolution[std::size_t(i / kColumns)][std::size_t(i % kColumns)];
        if (m_Minus != nullptr)
        {
            cell.minus = m_Minus->Clone();
            if (cell.minus != nullptr && cell.minus->GetType() == qe::CSceneObject::kTypeImage)
            {
                cell.secondary = static_cast<qe::CImageObject*>(cell.minus.get());
                cell.secondary->SetPosition(cell.position.x, cell.position.y);
                // Marks stay hidden until OpenRow shows their row. UpdateSprite does not advance
                // the fade of a hidden mark, and Render skips it.
                kit::Hide(cell.secondary);
            }
        }
    }
    for (std::int32_t r = 0; r < kRows; ++r)
    {
        m_Cards[std::size_t(r)] = Sprite{};
        Bind(m_Cards[std::size_t(r)], kit::RequireImage(scene, kit::ObjectName("imgCard", r)), true);
    }
    m_On = Sprite{};
    Bind(m_On, kit::RequireImage(scene, NameKey("imgOn")), false);
    m_On.minimum = 100;
    m_On.speed = 1;
    m_No = Sprite{};
    Bind(m_No, kit::RequireImage(scene, NameKey("imgNo")), false);
    m_No.minimum = 10;
    m_No.maximum = 150;
    m_No.speed = 1;
    m_Pen = Sprite{};
    Bind(m_Pen, kit::RequireImage(scene, NameKey("imgPenDrag")), true);
    m_Cell = Sprite{};
    Bind(m_Cell, kit::RequireImage(scene, NameKey("imgCell")), true);
    m_CurrentRow = 0;
    m_GlowTime = 0;
    m_Solved = false;
    // Has to follow the cell loop, because it shows and clears the clones made there.
    OpenRow(0);
    m_State = State::kWaiting;
}

qe::CSceneObject* CMGZhurnal::GetHintObject(const char*)
{
    return m_Solved ? nullptr : m_HintObject;
}

void CMGZhurnal::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMGZhurnal::Deactivate()
{
    CMinigameHud::Get().SetHintButtonEnabled(true);
    if (m_State != State::kSolved)
    {
        PopHudMode();
    }
}

bool CMGZhurnal::IsTicked(std::int32_t row, std::int32_t column) const
{
    return row >= 0 && row < kRows && column >= 0 && column < kColumns &&
           m_Cells[std::size_t(row * kColumns + column)].tick;
}

bool CMGZhurnal::IsRowDone(std::int32_t row) const
{
    return row >= 0 && row < kRows && m_Cards[std::size_t(row)].solution;
}

const qe::CImageObject* CMGZhurnal::GetMinusMark(std::int32_t row, std::int32_t column) const
{
    return row >= 0 && row < kRows && column >= 0 && column < kColumns
               ? m_Cells[std::size_t(row * kColumns + column)].secondary
               : nullptr;
}

void CMGZhurnal::UpdateSprite(Sprite& sprite, std::int32_t ms)
{
    if (qe::CImageObject* image = sprite.primary)
    {
        if (sprite.shown && HiddenExactly(image))
        {
            kit::Show(image);
        }
        if (!sprite.shown)
        {
            kit::Hide(image);
        }
        if (sprite.pulse && sprite.speed != 0)
        {
            // The value moves by speed units per millisecond and turns round at either end. Each
            // end is tested only when moving towards it, so m_On can start at 0, below its minimum
            // of 100, rise to 255 and from then on swing between 100 and 255.
            sprite.value += sprite.speed * ms;
            if (sprite.value > sprite.maximum && sprite.speed > 0)
            {
                sprite.value = sprite.maximum;
                sprite.speed = -sprite.speed;
            }
            else if (sprite.value < sprite.minimum && sprite.speed < 0)
            {
                sprite.value = sprite.minimum;
                sprite.speed = -sprite.speed;
            }
        }
        image->SetPosition(sprite.position.x, sprite.position.y);
        // A zero maximum gives 1.0 instead of a division by zero; a value of 100 out of 255 gives
        // about 0.39.
        image->SetFade(sprite.maximum != 0 ? float(sprite.value) / float(sprite.maximum) : 1.0f);
    }
    qe::CImageObject* mark = sprite.secondary;
    if (mark == nullptr || HiddenExactly(mark))
    {
        return;
    }
    if (sprite.fadeDelay > 0)
    {
        // Stops at exactly 0, which the next test relies on. The tick that uses up the delay also
        // counts in full towards the fade: with 10 ms left and a 16 ms tick, the fade gains 16 ms.
        sprite.fadeDelay = std::max(0, sprite.fadeDelay - ms);
    }
    if (sprite.fadeDelay == 0 && sprite.fadeLength > 0)
    {
        // Held once opaque, so a mark left open for minutes never wraps back to clear.
        sprite.fadeTime = std::min(sprite.fadeTime + ms, sprite.fadeLength);
        Color16 colour;
        // Halfway, 500 of 1000 ms gives 127.5, cut to 127.
        colour.a = std::int16_t(float(sprite.fadeTime) / float(sprite.fadeLength) * 255.0f);
        mark->SetColor(colour);
    }
}

// The sprite's position is the centre of the box: a 40 x 30 cell at (100, 100) starts at (80, 85).
bool CMGZhurnal::IsInside(const Sprite& cell, float x, float y) const
{
    if (cell.primary == nullptr)
    {
        return false;
    }
    const FloatPoint size = cell.primary->GetSize();
    const FloatRect rect{cell.position.x - size.x / 2.0f, cell.position.y - size.y / 2.0f, size.x, size.y};
    return kit::Contains(rect, x, y);
}

// The marks come in one after another: column k waits 100 * k ms and then takes 1000 ms, so column
// 6 is opaque after about 1600 ms. The row is not checked and must be 0 to 4.
void CMGZhurnal::OpenRow(std::int32_t row)
{
    for (std::int32_t k = 0; k < kColumns; ++k)
    {
        Sprite& cell = m_Cells[std::size_t(row * kColumns + k)];
        kit::Show(cell.secondary);
        cell.fadeTime = 0;
        cell.fadeLength = 1000;
        cell.fadeDelay = 100 * k;
        if (cell.secondary != nullptr)
        {
            Color16 clear;
            clear.a = 0;
            // Cleared at once, since UpdateSprite sets no colour during the delay and the mark
            // would show too early.
            cell.secondary->SetColor(clear);
        }
    }
}

// Uses the stored pointer position, not the arguments, and returns false even when a cell was
// toggled. Only cells of m_CurrentRow respond.
bool CMGZhurnal::OnLButtonDown(std::int32_t, std::int32_t)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    for (std::int32_t k = 0; k < kColumns; ++k)
    {
        Sprite& cell = m_Cells[std::size_t(m_CurrentRow * kColumns + k)];
        if (IsInside(cell, m_CursorX, m_CursorY))
        {
            CMinigameHud::Get().PlaySound("click");
            m_Cell.position = cell.position;
            // Reads the old tick, so it must come before the toggle; afterwards both flags are
            // equal.
            cell.shown = !cell.tick;
            cell.tick = !cell.tick;
        }
    }
    return false;
}

// Sprites are updated before the rows are compared, so the tick that completes a row becomes
// visible before kGlowing, where cells are no longer updated.
void CMGZhurnal::UpdatePlay(std::int32_t ms)
{
    for (Sprite& cell : m_Cells)
    {
        UpdateSprite(cell, ms);
        if (IsInside(cell, m_CursorX, m_CursorY))
        {
            // Follows the pointer over cells of any row and stays on the last one when the pointer
            // leaves the grid.
            m_Cell.shown = true;
            m_Cell.position = cell.position;
        }
    }
    for (Sprite& card : m_Cards)
    {
        UpdateSprite(card, ms);
    }
    m_Pen.position = {m_CursorX + kPenDx, m_CursorY + kPenDy};
    UpdateSprite(m_Pen, ms);
    UpdateSprite(m_Cell, ms);
    UpdateSprite(m_On, ms);
    UpdateSprite(m_No, ms);
    for (std::int32_t r = 0; r < kRows; ++r)
    {
        if (m_Cards[std::size_t(r)].solution)
        {
            continue;
        }
        bool finished = true;
        for (std::int32_t k = 0; k < kColumns; ++k)
        {
            const Sprite& cell = m_Cells[std::size_t(r * kColumns + k)];
            finished = finished && cell.tick == cell.solution;
        }
        if (finished)
        {
            const Sprite& card = m_Cards[std::size_t(r)];
            m_CurrentRow = r;
            m_On.position = card.position;
            if (m_On.primary != nullptr && card.primary != nullptr)
            {
                m_On.primary->SetAngle(card.primary->GetAngle());
            }
            m_On.shown = true;
            m_On.value = 0;
            m_On.pulse = true;
            m_State = State::kGlowing;
            return;
        }
    }
}

void CMGZhurnal::UpdateGlow(std::int32_t ms)
{
    m_GlowTime += ms;
    if (m_GlowTime > kGlowMs)
    {
        m_GlowTime = 0;
        m_On.shown = false;
        m_On.pulse = false;
        m_On.value = 0;
        Sprite& card = m_Cards[std::size_t(m_CurrentRow)];
        card.shown = false;
        card.solution = true;
        // Stands only if the loop finds no unfinished row. The card was marked done above so that
        // the search passes over it.
        m_State = State::kDone;
        for (std::int32_t r = 0; r < kRows; ++r)
        {
            if (!m_Cards[std::size_t(r)].solution)
            {
                m_CurrentRow = r;
                OpenRow(r);
                m_State = State::kPlaying;
                break;
            }
        }
    }
    // Also needed on the tick that ends the glow: it hides m_On, which kDone would not do.
    UpdateSprite(m_On, ms);
}

void CMGZhurnal::Update()
{
    const std::int32_t ms = kit::FrameTimeMs();
    switch (m_State)
    {
    case State::kWaiting:
        s_StartDelay -= ms;
        if (s_StartDelay <= 0)
        {
            m_State = State::kPlaying;
        }
        break;
    case State::kDone:
        kit::Show(m_Complete);
        EndSolved(MainObjectAfterEnd::kKept);
        m_State = State::kSolved;
        break;
    case State::kGlowing:
        UpdateGlow(ms);
        // When a new row has opened, play resumes in the same tick, and that hides the finished
        // card.
        if (m_State == State::kPlaying)
        {
            UpdatePlay(ms);
        }
        break;
    case State::kPlaying:
        UpdatePlay(ms);
        break;
    case State::kSolved:
        break;
    }
}

void CMGZhurnal::Render(CRenderer& renderer)
{
    if (m_State != State::kPlaying && m_State != State::kGlowing)
    {
        return;
    }
    // Marks come first, then the open row's card, then the pen, so the pen lies on top.
    for (Sprite& cell : m_Cells)
    {
        if (cell.secondary != nullptr && !HiddenExactly(cell.secondary))
        {
            cell.secondary->Render(renderer);
        }
    }
    const Sprite& card = m_Cards[std::size_t(m_CurrentRow)];
    if (card.shown && card.primary != nullptr)
    {
        card.primary->Render(renderer);
    }
    if (m_Pen.primary != nullptr)
    {
        m_Pen.primary->Render(renderer);
    }
}
} // namespace hx::game
