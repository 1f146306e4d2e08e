/*
 * Runs a stencil painting puzzle in which the player picks a stencil and a colour, slides the
 * stencil in and sends a roller over it. Presses only choose things or start a movement; Update
 * carries it out, and when the roller is back up the pass is written to the part arrays and to the
 * stack of layers that Render draws. The arrays decide the win, the stack is only the visible
 * picture, and both change together at the end of a pass. One state value runs all movements, and
 * presses are accepted only while it is idle.
 */
#include "game/minigames/MG_Zalivka.h"

#include "engine/core/CursorManager.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"

#include <string>

namespace hx::game
{
namespace
{
constexpr const char* kPrefix = "dream_koridor_son_1_koridor_mg_";
constexpr float kSlideStep = 20.0f;
constexpr float kBigStencilX = 291.0f;
constexpr float kBigStencilY = 80.0f;
constexpr float kRollerX = 625.0f;
constexpr float kRollerLift = 325.0f;
constexpr float kTrailX = 653.0f;
constexpr float kTrailY = 82.0f;
constexpr float kTrailWidth = 320.0f;
constexpr float kTrailLag = 42.0f;
constexpr float kTrailStart = 40.0f;
constexpr float kTrailBottom = 490.0f;

// One stencil: its click area, the words its picture names are built from, the place of its small
// image, and one value per picture part. A value of 0 means the stencil does not touch that part.
struct StencilRow
{
    const char* area;
    const char* number; // of its small images
    const char* word;   // of its big image and its layer images
    float x, y;
    std::array<std::int16_t, CMG_Zalivka::kPartCount> values;
};

// A row's position is the stencil's index, which also selects its picture in each colour's layer
// list. Both come from this table, so they stay in step if rows move.
constexpr std::array<StencilRow, CMG_Zalivka::kStencilCount> kStencilRows = {{
    {"Area_Zemlya", "8", "zemlya", 231, 559, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    {"Area_Alice", "6", "alisa", 153, 395, {0, 0, 0, 2, 2, 0, 2, 0, 0, 2, 0, 0}},
    {"Area_Nebo", "7", "nebo", 130, 520, {3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0}},
    {"Area_ZemlyaListya", "1", "zemlya_listya", 150, 460, {4, 0, 4, 4, 0, 4, 0, 0, 0, 1, 1, 1}},
    {"Area_Listya2", "9", "listya_2", 126, 26, {0, 0, 4, 0, 0, 4, 0, 0, 0, 0, 0, 0}},
    {"Area_Zayatc", "5", "zayatc", 124, 268, {0, 0, 0, 0, 0, 6, 0, 0, 6, 0, 0, 6}},
    {"Area_Listya", "4", "listya", 150, 130, {4, 0, 4, 4, 0, 4, 0, 0, 0, 0, 0, 0}},
    {"Area_Sun", "3", "sun", 93, 3, {0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 8, 0}},
    {"Area_Alice2", "2", "alisa_2", 150, 205, {0, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0}},
}};

struct ColourRow
{
    const char* area;
    const char* word;
    const char* roller;
    const char* swatch;
};

// The order matters: kTargetColours refers to rows by index, so 1 is "light_green" and 4 is
// "pink", and the first row is the colour chosen after a reset.
constexpr std::array<ColourRow, CMG_Zalivka::kColourCount> kColourRows = {{
    {"Area_Green", "green", "valik_green", "col_traf_zeleny"},
    {"Area_LightGreen", "light_green", "valik_light_green", "col_traf_svetlo_zeleny"},
    {"Area_Yellow", "yellow", "valik_yellow", "col_traf_zhelty"},
    {"Area_Broun", "broun", "valik_broun", "col_traf_korichnevy"},
    {"Area_Pink", "pink", "valik_pink", "col_traf_rozovy"},
    {"Area_GreyBlue", "grey_blue", "valik_drey_blue", "col_traf_goluboy"},
}};

// What each part must hold at the end. Part 5 needs value 4 in colour 1, yet "nebo" writes 3 there
// and "zayatc" 6, so a stencil that writes 4 has to be rolled after them.
constexpr std::array<std::int16_t, CMG_Zalivka::kPartCount> kTargetValues = {4, 3, 4, 2, 2, 4,
                                                                             2, 8, 6, 2, 1, 6};
constexpr std::array<std::int16_t, CMG_Zalivka::kPartCount> kTargetColours = {1, 0, 1, 4, 4, 1,
                                                                              4, 2, 5, 4, 3, 5};

// Adds the shared prefix, so the tables hold only the part of a name that differs.
const CImage* Picture(const std::string& name)
{
    return CTextureManager::Instance().GetImage(names::Find<names::Kind::Image>(kPrefix + name).c_str());
}

std::string LayerImageName(const char* stencilWord, const char* colourWord)
{
    // The one layer picture the artists named otherwise.
    if (std::string(stencilWord) == "sun" && std::string(colourWord) == "light_green")
    {
        return "col_traf_Sun_light_green";
    }
    // "alisa" and "pink" give "col_traf_alisa_pink"; Picture adds the prefix later.
    return std::string("col_traf_") + stencilWord + "_" + colourWord;
}

bool AreaHit(qe::CAreaObject* area, std::int32_t x, std::int32_t y)
{
    return area != nullptr && area->HitTest(x, y);
}
} // namespace

CMG_Zalivka::CMG_Zalivka()
{
    // Unpainted parts hold -1 because 0 is a real colour index.
    m_Colours.fill(-1);
}

void CMG_Zalivka::Init()
{
    const qe::CScene* scene = GetScene();
    m_ResetArea = kit::RequireArea(scene, NameKey("Area_Reset"));
    m_Roller = kit::RequireArea(scene, NameKey("Area_Valik"));
    m_Next.SetImages("dream_koridor_son_1_koridor_mg_pravaya_1", "dream_koridor_son_1_koridor_mg_pravaya_2",
                     kNextX, kNextY);
    m_Back.SetImages("dream_koridor_son_1_koridor_mg_levaya_1", "dream_koridor_son_1_koridor_mg_levaya_2",
                     kBackX, kBackY);
    for (std::int32_t i = 0; i < kStencilCount; ++i)
    {
        const StencilRow& row = kStencilRows[std::size_t(i)];
        Stencil& stencil = m_Stencils[std::size_t(i)];
        stencil.index = i;
        stencil.values = row.values;
        stencil.x = row.x;
        stencil.y = row.y;
        stencil.area = kit::RequireArea(scene, NameKey(row.area));
        stencil.big = Picture(std::string("big_traf_") + row.word);
        stencil.small = Picture(std::string("small_traf_trafaret_s_") + row.number);
        stencil.highlighted = Picture(std::string("small_traf_podsvet_trafaret_s_") + row.number);
    }
    for (std::int32_t c = 0; c < kColourCount; ++c)
    {
        const ColourRow& row = kColourRows[std::size_t(c)];
        Colour& colour = m_ColourRecords[std::size_t(c)];
        colour.index = c;
        colour.area = kit::RequireArea(scene, NameKey(row.area));
        colour.roller = Picture(row.roller);
        colour.swatch = Picture(row.swatch);
        for (std::size_t s = 0; s < kStencilRows.size(); ++s)
        {
            // Pictures are looked up for every pair of colour and stencil now, so drawing a layer
            // later is a plain index.
            colour.layers[s] = Picture(LayerImageName(kStencilRows[s].word, row.word));
        }
    }
    m_Colour = &m_ColourRecords.front();
    m_TargetValues = kTargetValues;
    m_TargetColours = kTargetColours;
    m_Values.fill(0);
    m_Colours.fill(-1);
}

void CMG_Zalivka::Skip()
{
    if (m_Solved)
    {
        return;
    }
    // The mode pushed on activation goes back with it: the manager deletes the puzzle unasked.
    EndSolved(MainObjectAfterEnd::kKept);
    m_State = kDone;
}

void CMG_Zalivka::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

// Sets the pointer and the index together. Drawing and StoreLayer read the pointer, PaintPass
// reads the index, and a mismatch would show one colour and record another.
void CMG_Zalivka::SelectColour(std::int32_t index)
{
    m_Colour = &m_ColourRecords[std::size_t(index)];
    m_ColourIndex = std::int16_t(index);
}

// Leaves the roller alone: it is called from the idle state or just after a pass, and both times
// the roller is already back at offset 0.
void CMG_Zalivka::Reset()
{
    m_Stencil = nullptr;
    SelectColour(0);
    m_State = kIdle;
    m_Slide = 0.0f;
    m_Top = 0;
    m_Won = false;
    m_Values.fill(0);
    m_Colours.fill(-1);
    m_Layers.fill(Layer{});
}

bool CMG_Zalivka::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != kIdle)
    {
        return false;
    }
    // Sounds for every press accepted in the idle state, even one that hits nothing.
    CMinigameHud::Get().PlaySound(kBadMoveSound);
    if (m_Next.HitTest(x, y))
    {
        // Without a chosen stencil nothing slides in, so the roller, which needs the full slide,
        // cannot start either.
        if (m_Stencil != nullptr)
        {
            m_State = kSlidingIn;
        }
        return false;
    }
    if (m_Back.HitTest(x, y))
    {
        m_State = kSlidingOut;
        return false;
    }
    if (AreaHit(m_ResetArea, x, y))
    {
        Reset();
        return false;
    }
    // The roller starts but the press goes on: a colour under it would still be chosen.
    if (AreaHit(m_Roller, x, y) && m_Slide == kSlideIn)
    {
        m_State = kRollerWaiting;
        m_RollerStart = CTimeSystem::Instance().GetRootTime();
    }
    for (std::int32_t c = 0; c < kColourCount; ++c)
    {
        if (AreaHit(m_ColourRecords[std::size_t(c)].area, x, y))
        {
            SelectColour(c);
            return false;
        }
    }
    // A stencil can be chosen only while the slide is fully out, so it does not change under the
    // roller. Update assigns exactly 0 there.
    if (m_Slide == 0.0f && !m_Won)
    {
        for (const Stencil& stencil : m_Stencils)
        {
            if (AreaHit(stencil.area, x, y))
            {
                m_Stencil = &stencil;
                break;
            }
        }
    }
    return false;
}

bool CMG_Zalivka::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_NextHovered = m_Next.HitTest(x, y);
    if (!m_NextHovered)
    {
        m_BackHovered = m_Back.HitTest(x, y);
    }
    // The roller shows the hand under the same condition that lets a press start it.
    bool hand = m_NextHovered || m_BackHovered || AreaHit(m_ResetArea, x, y) ||
                (m_Slide == kSlideIn && AreaHit(m_Roller, x, y));
    for (const Colour& colour : m_ColourRecords)
    {
        hand = hand || AreaHit(colour.area, x, y);
    }
    if (hand)
    {
        CCursorManager::Instance().SetCursor(kHandCursor);
    }
    return hand;
}

// Writes the stencil's positive values and the current colour over what the parts held. "zemlya"
// with "broun" sets the last three parts to value 1 and colour 3 and leaves the other nine as they
// were.
void CMG_Zalivka::PaintPass()
{
    if (m_Stencil == nullptr)
    {
        return;
    }
    for (std::size_t part = 0; part < m_Values.size(); ++part)
    {
        if (m_Stencil->values[part] > 0)
        {
            m_Values[part] = m_Stencil->values[part];
            m_Colours[part] = m_ColourIndex;
        }
    }
}

// Adds the finished pass to the visible stack and checks for the win. Rolling the same stencil
// again replaces the top layer, so trying another colour uses no extra slot.
void CMG_Zalivka::StoreLayer()
{
    const Layer& top = m_Layers[std::size_t(m_Top)];
    if (top.colour != nullptr && top.stencil != nullptr && top.stencil != m_Stencil)
    {
        ++m_Top;
        // Reaching the last slot counts as too many: the pass is not stored and the win is not
        // checked, so that slot is never filled.
        if (m_Top == kLayerCount - 1)
        {
            m_State = kTooManyLayers;
            return;
        }
    }
    m_Layers[std::size_t(m_Top)] = Layer{m_Colour, m_Stencil};
    if (MatchesTarget())
    {
        m_Won = true;
        m_State = kSolvedSlidingOut;
    }
}

bool CMG_Zalivka::MatchesTarget() const
{
    // Both arrays must match, so the right shape in the wrong colour does not win.
    return m_Values == m_TargetValues && m_Colours == m_TargetColours;
}

// Moves the roller by a fixed step per update, down to the bottom and back up. The pass takes
// effect only when it rises above its starting point.
void CMG_Zalivka::Roll()
{
    m_RollerOffset += m_RollerSpeed;
    if (m_RollerOffset > kRollerBottom)
    {
        m_RollerOffset = kRollerBottom;
        m_RollerSpeed = -m_RollerSpeed;
    }
    if (m_RollerOffset < 0.0f)
    {
        // Turning the speed round again makes the next pass start downwards.
        m_RollerSpeed = -m_RollerSpeed;
        m_RollerOffset = 0.0f;
        // Set before StoreLayer, which may replace it with the winning or the too-many-layers
        // state.
        m_State = kIdle;
        PaintPass();
        StoreLayer();
    }
}

void CMG_Zalivka::Update()
{
    switch (m_State)
    {
    case kRollerWaiting:
        if (CTimeSystem::Instance().GetRootTime() - m_RollerStart >= kRollerWaitMs)
        {
            m_State = kRolling;
        }
        break;
    case kRolling:
        Roll();
        break;
    case kSlidingIn:
        m_Slide += kSlideStep;
        if (m_Slide > kSlideIn)
        {
            m_Slide = kSlideIn;
            m_State = kIdle;
        }
        break;
    case kSlidingOut:
        m_Slide -= kSlideStep;
        if (m_Slide <= 0.0f)
        {
            m_Slide = 0.0f;
            m_State = kIdle;
        }
        break;
    case kSolvedSlidingOut:
        m_Slide -= kSlideStep;
        if (m_Slide <= 0.0f)
        {
            m_Slide = 0.0f;
            // The ending waits until the stencil has slid out; the state set next keeps it from
            // running again.
            EndSolved(MainObjectAfterEnd::kKept);
            m_State = kDone;
        }
        break;
    case kTooManyLayers:
        CMinigameHud::Get().SayText(kTooManyLayersTextId);
        // Also returns the state to idle, so the text is requested once.
        Reset();
        break;
    default:
        break;
    }
}

// Draws the paint behind the roller: a half-transparent strip on both ways and, on the way up, an
// opaque one below it. At offset 100 the first is 58 high, from 82 to 140, and the second starts
// at 142.
void CMG_Zalivka::DrawTrail(CRenderer& renderer) const
{
    if (m_RollerOffset <= 0.0f || m_Colour == nullptr)
    {
        return;
    }
    const Color16 half{255, 255, 255, 128};
    const float height = m_RollerOffset > kTrailStart ? std::max(0.0f, m_RollerOffset - kTrailLag) : 0.0f;
    renderer.DrawImageFrame(m_Colour->swatch, {kTrailX, kTrailY, kTrailWidth, height}, unsigned(-1), &half);
    if (m_RollerSpeed >= 0.0f)
    {
        return;
    }
    const Color16 white{255, 255, 255, 255};
    if (m_RollerOffset > kTrailStart)
    {
        renderer.DrawImageFrame(
            m_Colour->swatch,
            {kTrailX, m_RollerOffset + kTrailLag, kTrailWidth, kTrailBottom - m_RollerOffset}, unsigned(-1),
            &white);
    }
    else
    {
        // Near the top the opaque strip takes the height of the big stencil image, or 0 without
        // one.
        const float big =
            m_Stencil != nullptr && m_Stencil->big != nullptr ? float(m_Stencil->big->GetHeight()) : 0;
        renderer.DrawImageFrame(m_Colour->swatch, {kTrailX, kTrailY, kTrailWidth, big}, unsigned(-1), &white);
    }
}

// Later draws cover earlier ones: the highlighted image goes over its small one, layers follow in
// the order they were rolled, then come the trail, the big stencil over it, and the roller on top.
void CMG_Zalivka::Render(CRenderer& renderer)
{
    const Color16 white{255, 255, 255, 255};
    for (const Stencil& stencil : m_Stencils)
    {
        renderer.DrawImageFrameAt(stencil.small, stencil.x, stencil.y, unsigned(-1), &white);
    }
    if (m_Stencil != nullptr)
    {
        renderer.DrawImageFrameAt(m_Stencil->highlighted, m_Stencil->x, m_Stencil->y, unsigned(-1), &white);
    }
    m_Next.Render(renderer, m_NextHovered);
    m_Back.Render(renderer, m_BackHovered);
    for (std::int32_t i = 0; i <= m_Top && i < kLayerCount; ++i)
    {
        const Layer& layer = m_Layers[std::size_t(i)];
        // Slots fill from the bottom, so the first empty one ends the stack; before the first pass
        // that is slot 0.
        if (layer.colour == nullptr || layer.stencil == nullptr)
        {
            break;
        }
        renderer.DrawImageFrameAt(layer.colour->layers[std::size_t(layer.stencil->index)], kPictureX,
                                  kPictureY, unsigned(-1), &white);
    }
    DrawTrail(renderer);
    if (m_Stencil != nullptr)
    {
        renderer.DrawImageFrameAt(m_Stencil->big, kBigStencilX + m_Slide, kBigStencilY, unsigned(-1), &white);
    }
    if (m_Colour != nullptr)
    {
        // At offset 0 the roller's y is -325, and it comes down by the same amount the offset
        // grows.
        renderer.DrawImageFrameAt(m_Colour->roller, kRollerX, m_RollerOffset - kRollerLift, unsigned(-1),
                                  &white);
    }
}
} // namespace hx::game
