/*
 * Runs the puzzle as two kinds of state machine, one for each glass and one for the pipette. Init
 * sorts the children of one scene group into slots and hides the images that Render later draws
 * itself with its own alpha and position. Clicks choose the states; Update then advances fades and
 * glide by the frame time and tests for the goal. A colour is an index shared by the wells, the
 * loaded pipette images and the images of each glass, so those lists must be filled in the same
 * colour order. Clicks, Update and Render act only between Init and the solution.
 */
#include "game/minigames/MG_Color.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <string_view>

namespace hx::game
{
namespace
{
// The colour each glass must hold.
constexpr std::int32_t kGoal[CMG_Color::kCount] = {0, 2, 3, 1};

// The type tag is checked before the static_cast, so a child with a fitting id but another kind
// gives null instead of a wrongly typed pointer.
qe::CImageObject* AsImage(qe::CSceneObject& object)
{
    return object.GetType() == qe::CSceneObject::kTypeImage ? static_cast<qe::CImageObject*>(&object)
                                                            : nullptr;
}

qe::CAreaObject* AsArea(qe::CSceneObject& object)
{
    return object.GetType() == qe::CSceneObject::kTypeArea ? static_cast<qe::CAreaObject*>(&object) : nullptr;
}

void LogExtra(std::string_view id)
{
    CLog::Instance().Write("game", kLogError,
                           "MG_Color: '%s' is one too many of its kind or not of it; left out",
                           std::string(id).c_str());
}

// Appends to a slot list of four; what does not fit or is of the wrong kind is left out.
template <typename Object>
void Append(std::array<Object*, CMG_Color::kCount>& slots, std::int32_t& count, Object* object,
            std::string_view id)
{
    // A null object takes no slot, so the objects after it move up by one index, and with it by
    // one colour.
    if (object == nullptr || count >= CMG_Color::kCount)
    {
        LogExtra(id);
        return;
    }
    slots[std::size_t(count++)] = object;
}

// Expects time within 0..length, as the result must fit a byte; the callers clamp first. For
// example 500 of 1000 gives 127.5, cut to 127.
std::uint8_t Alpha(std::int32_t time, std::int32_t length)
{
    return std::uint8_t(float(time) / float(length) * 255.0f);
}
} // namespace

void CMG_Color::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    std::int32_t glassAreas = 0;
    if (qe::CGroupObject* group = kit::RequireGroup(scene, NameKey("color")))
    {
        for (const auto& child : group->GetChildren())
        {
            TakeChild(*child, glassAreas);
        }
    }
    // The result is only logged and kept for IsComplete; play starts below either way, so the
    // later code must cope with empty slots.
    m_Complete = m_Pipette.stand != nullptr && m_Pipette.standArea != nullptr && m_Pipette.empty != nullptr &&
                 m_Pipette.loadedCount == kCount && m_Pipette.wellCount == kCount && glassAreas == kCount;
    for (const Glass& glass : m_Glasses)
    {
        m_Complete = m_Complete && glass.imageCount == kCount;
    }
    if (!m_Complete)
    {
        CLog::Instance().Write(
            "game", kLogError,
            "MG_Color: the group 'color' lacks some of its objects; those parts do nothing");
    }
    m_State = State::kPlaying;
    m_Pipette.state = kPipetteResting;
    // Fixes the width and height for good: Update changes only x and y, and a loaded pipette is
    // drawn in this same rectangle.
    m_Pipette.rect = kit::ObjectRect(m_Pipette.empty);
}

// Sorts one child by the start of its id. No two of the prefixes can match the same id, so the
// order of the tests does not matter. Within a kind, the index comes from the order of the
// children in the group.
void CMG_Color::TakeChild(qe::CSceneObject& child, std::int32_t& glassAreas)
{
    const std::string_view id = child.GetId().View();
    if (id.starts_with("atake"))
    {
        m_Pipette.standArea = AsArea(child);
    }
    if (id.starts_with("piptake"))
    {
        m_Pipette.stand = AsImage(child);
        kit::Show(m_Pipette.stand);
    }
    if (id.starts_with("pipdrag"))
    {
        m_Pipette.empty = AsImage(child);
        kit::Hide(m_Pipette.empty);
    }
    if (id.starts_with("a_color"))
    {
        Append(m_Pipette.wells, m_Pipette.wellCount, AsArea(child), id);
    }
    if (id.starts_with("pip_"))
    {
        qe::CImageObject* image = AsImage(child);
        Append(m_Pipette.loaded, m_Pipette.loadedCount, image, id);
        kit::Hide(image);
    }
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        // The digit picks the glass, while the place in its list gives the colour: the third image
        // found for "color1_" is colour 2 of glass 1.
        const std::string prefix = "color" + std::to_string(k) + "_";
        if (id.starts_with(prefix))
        {
            Glass& glass = m_Glasses[std::size_t(k)];
            qe::CImageObject* image = AsImage(child);
            Append(glass.images, glass.imageCount, image, id);
            kit::Hide(image);
            if (image != nullptr)
            {
                // All images of a glass are drawn in one rectangle, that of the last one found.
                glass.rect = kit::ObjectRect(image);
            }
        }
    }
    if (id.starts_with("asteklo"))
    {
        qe::CAreaObject* area = AsArea(child);
        if (area == nullptr || glassAreas >= kCount)
        {
            LogExtra(id);
            return;
        }
        // No number is read from these ids: the first area found belongs to glass 0, the next to
        // glass 1. The scene's child order must therefore agree with the digits in the image ids.
        m_Glasses[std::size_t(glassAreas++)].area = area;
    }
}

void CMG_Color::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

std::int32_t CMG_Color::GetGlassState(std::int32_t glass) const
{
    return glass >= 0 && glass < kCount ? m_Glasses[std::size_t(glass)].state : -1;
}

// Gives -1 both for an index out of range and for a glass that holds nothing yet.
std::int32_t CMG_Color::GetGlassColour(std::int32_t glass) const
{
    return glass >= 0 && glass < kCount ? m_Glasses[std::size_t(glass)].current : -1;
}

bool CMG_Color::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_CursorX = float(x);
    m_CursorY = float(y);
    // The carry point follows the mouse only while the pipette is in hand. Once it is let go the
    // point stays frozen, because the glide in Update starts from it.
    if (m_State == State::kPlaying && m_Pipette.state == kPipetteCarried)
    {
        m_Pipette.carry = {float(x), float(y)};
    }
    return false;
}

// A click with the pipette in hand is tried on the glasses first, then on the wells, and otherwise
// lets go of the pipette. Pouring does not empty it, so one load can serve several glasses.
bool CMG_Color::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    const std::int32_t held = m_Pipette.held;
    // Only the pipette in hand pours: one gliding back to its stand still holds its colour.
    if (m_Pipette.state == kPipetteCarried && held >= 0 && held < kCount)
    {
        for (Glass& glass : m_Glasses)
        {
            if (!kit::HitTest(glass.area, float(x), float(y)))
            {
                continue;
            }
            // A glass in the middle of a fade takes no colour; the click then falls through to the
            // wells and the release below.
            if (glass.state == kEmpty)
            {
                glass.current = held;
                glass.state = kFilling;
                return true;
            }
            if (glass.state == kFilled)
            {
                // The old colour is kept so that both can be drawn during the cross-fade. Pouring
                // the colour already there starts a fade as well.
                glass.previous = glass.current;
                glass.current = held;
                glass.state = kChanging;
                return true;
            }
        }
    }
    if (m_Pipette.state == kPipetteCarried)
    {
        for (std::int32_t well = 0; well < m_Pipette.wellCount; ++well)
        {
            // The well of the colour already held is passed over, so a click on it sends the
            // pipette home.
            if (well != held && kit::HitTest(m_Pipette.wells[std::size_t(well)], float(x), float(y)))
            {
                m_Pipette.held = well;
                return true;
            }
        }
        m_Pipette.glideTime = 0;
        m_Pipette.state = kPipetteGliding;
        return true;
    }
    if (m_Pipette.state == kPipetteResting && kit::HitTest(m_Pipette.standArea, float(x), float(y)))
    {
        kit::Hide(m_Pipette.stand);
        m_Pipette.carry = {float(x), float(y)};
        m_Pipette.state = kPipetteCarried;
        return true;
    }
    return false;
}

// Moves one glass on by a frame. The fade time runs up from 0 while filling and down from kFadeMs
// while changing, which is why a filled glass is held at kFadeMs.
void CMG_Color::AdvanceFade(Glass& glass, std::int32_t frameMs)
{
    switch (glass.state)
    {
    case kFilling:
        glass.fadeTime += frameMs;
        if (glass.fadeTime >= kFadeMs)
        {
            glass.fadeTime = kFadeMs;
            glass.state = kFilled;
            glass.back.a = 255;
        }
        glass.front.a = Alpha(glass.fadeTime, kFadeMs);
        break;
    case kFilled:
        glass.fadeTime = kFadeMs;
        glass.previous = -1;
        glass.front.a = 255;
        glass.back.a = 0;
        break;
    case kChanging:
        // Front belongs to the old colour here and back to the new one. From 1000, a frame of 16
        // ms leaves 984, so front is 250 and back is 5; the two add up to 255.
        glass.fadeTime -= frameMs;
        if (glass.fadeTime > 0)
        {
            glass.front.a = Alpha(glass.fadeTime, kFadeMs);
            glass.back.a = std::int16_t(255 - glass.front.a);
        }
        else
        {
            glass.fadeTime = 0;
            glass.state = kFilled;
            glass.previous = -1;
            // From the next drawing on, the new colour uses front instead of back, so front must
            // be opaque at this moment or the glass would flicker.
            glass.front.a = 255;
            glass.back.a = 0;
        }
        break;
    default:
        break;
    }
}

bool CMG_Color::IsSolvedLayout() const
{
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        const Glass& glass = m_Glasses[std::size_t(k)];
        // Only a finished fade counts, so the puzzle is solved when the last colour has settled
        // and not at the click.
        if (glass.state != kFilled || glass.current != kGoal[k])
        {
            return false;
        }
    }
    return true;
}

void CMG_Color::Update()
{
    if (m_State != State::kPlaying)
    {
        return;
    }
    const std::int32_t frameMs = kit::FrameTimeMs();
    for (Glass& glass : m_Glasses)
    {
        AdvanceFade(glass, frameMs);
    }
    if (IsSolvedLayout())
    {
        for (std::int32_t k = 0; k < kCount; ++k)
        {
            // Render draws nothing once the state leaves kPlaying, so the scene's own images,
            // hidden since Init, must take over the goal colours.
            kit::Show(m_Glasses[std::size_t(k)].images[std::size_t(kGoal[k])]);
        }
        m_State = State::kFinished;
        Finish();
        return;
    }
    FloatRect& rect = m_Pipette.rect;
    if (m_Pipette.state == kPipetteCarried)
    {
        rect.x = m_Pipette.carry.x;
        // Hangs the image with its lower left corner at the cursor, 5 px below it: with a height
        // of 100 and the cursor at y 300, the top is at 205 and the bottom at 305.
        rect.y = m_Pipette.carry.y - rect.height + 5.0f;
    }
    else if (m_Pipette.state == kPipetteGliding)
    {
        m_Pipette.glideTime += frameMs;
        if (m_Pipette.glideTime >= kGlideMs)
        {
            // The clamp makes the last step land exactly on the stand. In the same frame the stand
            // image is shown again and Render stops drawing the pipette, and the colour is
            // dropped.
            m_Pipette.glideTime = kGlideMs;
            m_Pipette.state = kPipetteResting;
            m_Pipette.held = -1;
            kit::Show(m_Pipette.stand);
        }
        // From where the carried pipette hung, so it does not jump when it is let go.
        const FloatPoint from{m_Pipette.carry.x + rect.width / 2.0f,
                              m_Pipette.carry.y - rect.height / 2.0f + 5.0f};
        // Positions are centres here, while the rectangle keeps its top left corner, hence the
        // half sizes taken off below. Without a stand the pipette stays where it was let go until
        // the time is up.
        const FloatPoint home = m_Pipette.stand != nullptr ? m_Pipette.stand->GetPosition() : from;
        const FloatPoint at = kit::Lerp(from, home, float(m_Pipette.glideTime) / float(kGlideMs));
        rect.x = at.x - rect.width / 2.0f;
        rect.y = at.y - rect.height / 2.0f;
    }
}

void CMG_Color::Render(CRenderer& renderer)
{
    if (m_State != State::kPlaying)
    {
        return;
    }
    auto draw = [&renderer](qe::CImageObject* image, const FloatRect& rect, const Color16& colour)
    {
        if (image != nullptr && image->GetImageHandle() != nullptr)
        {
            renderer.DrawImageFrame(image->GetImageHandle(), rect, unsigned(-1), &colour);
        }
    };
    auto imageOf = [](const Glass& glass, std::int32_t colour) -> qe::CImageObject*
    { return colour >= 0 && colour < glass.imageCount ? glass.images[std::size_t(colour)] : nullptr; };
    for (const Glass& glass : m_Glasses)
    {
        if (glass.state == kEmpty || glass.current < 0)
        {
            continue;
        }
        if (glass.state == kChanging)
        {
            // The old colour goes first so that the new one fades in on top of it.
            draw(imageOf(glass, glass.previous), glass.rect, glass.front);
            draw(imageOf(glass, glass.current), glass.rect, glass.back);
        }
        else
        {
            draw(imageOf(glass, glass.current), glass.rect, glass.front);
        }
    }
    if (m_Pipette.state == kPipetteCarried || m_Pipette.state == kPipetteGliding)
    {
        const std::int32_t held = m_Pipette.held;
        // With nothing held, or no image for the held colour, the empty pipette is drawn.
        qe::CImageObject* image =
            held >= 0 && held < m_Pipette.loadedCount ? m_Pipette.loaded[std::size_t(held)] : m_Pipette.empty;
        draw(image, m_Pipette.rect, Color16{255, 255, 255, 255});
    }
}
} // namespace hx::game
