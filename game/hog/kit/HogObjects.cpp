/*
 * Turns a scene record's hint text into a number and that number into an item name, collects scene
 * objects by id, tests presses against the hint button and rewinds clips. Both scans gather their
 * matches first and then hand them to the binding kit's Restore, so callers get objects that are
 * already restored. The press tests work in scene points and accept either a fixed rectangle or
 * the button where the HUD draws it.
 */
#include "game/hog/kit/HogObjects.h"

#include "engine/graphics/StringTable.h"
#include "engine/misc/anim/ClipInstance.h"
#include "game/minigames/kit/FreshBinding.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace hx::game::hog
{
const WChar kEmptyLabel[] = u"<empty_label>";

std::int32_t LeadingNumber(const char* text)
{
    if (text == nullptr)
        return 0;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    // The clamp below runs after each digit, so the largest step is INT_MAX * 10 + 9, which 64
    // bits hold easily. The lowest result is -INT_MAX.
    std::int64_t value = 0;
    // Reading ends at the first non-digit: "-12ab" gives -12, "ab" gives 0.
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        value = value * 10 + (*text - '0');
        if (value > INT_MAX) // a run of digits from damaged content stays a valid number
            value = INT_MAX;
    }
    return std::int32_t(negative ? -value : value);
}

std::int32_t HintNumber(const qe::CSceneObject* object)
{
    if (object == nullptr || object->GetRecord() == nullptr)
        return 0;
    return LeadingNumber(object->GetRecord()->Hint());
}

const WChar* ItemName(const qe::CSceneObject* object)
{
    const std::int32_t id = HintNumber(object);
    return id != 0 ? CStringTable::Instance().GetString(id) : kEmptyLabel;
}

std::vector<qe::CSceneObject*> ObjectsContaining(const qe::CScene* scene, const char* part,
                                                 const char* exclude)
{
    std::vector<qe::CSceneObject*> found;
    if (scene == nullptr)
        return found;
    for (const auto& object : scene->GetObjects())
    {
        const NameKey& id = object->GetId();
        if (id.Find(part) >= 0 && (exclude == nullptr || id.Find(exclude) < 0))
            found.push_back(object.get());
    }
    // Found this way, they are bound as much as by name.
    for (qe::CSceneObject* object : found)
        kit::CFreshBinding::Restore(scene, object);
    return found;
}

std::vector<qe::CSceneObject*> GroupsStartingWith(const qe::CScene* scene, const char* prefix)
{
    std::vector<qe::CSceneObject*> found;
    if (scene == nullptr)
        return found;
    for (const auto& object : scene->GetObjects())
        if (object->GetType() == qe::CSceneObject::kTypeGroup &&
            std::strncmp(object->GetId().c_str(), prefix, std::strlen(prefix)) == 0)
            found.push_back(object.get());
    // Restoring waits until the scan is over, so it cannot disturb the loop over the scene's
    // objects.
    for (qe::CSceneObject* object : found)
        kit::CFreshBinding::Restore(scene, object);
    return found;
}

bool InHintCorner(float x, float y)
{
    // Lower edges are inside and upper edges outside: x = 1130 hits, x = 1280 does not.
    return x >= 1130.0f && x < 1280.0f && y >= 650.0f && y < 800.0f;
}

bool InWideHintCorner(float x, float y)
{
    // The strip widens the corner to the left near the bottom: (1050, 740) hits, (1050, 700) does
    // not.
    return (x >= 1100.0f && x < 1280.0f && y >= 620.0f && y < 800.0f) ||
           (x >= 1040.0f && x < 1280.0f && y >= 732.0f && y < 800.0f);
}

namespace
{
bool OnDrawnHintButton(float x, float y)
{
    // The HUD tests screen pixels, so the scene point is converted first. Floor keeps -0.5 on
    // pixel -1, where a plain cast would move it to 0.
    const FloatPoint screen = CMinigameHud::Get().SceneToScreen({x, y});
    return CMinigameHud::Get().IsOverHintButton(std::int32_t(std::floor(screen.x)),
                                                std::int32_t(std::floor(screen.y)));
}
} // namespace

bool IsHintPress(float x, float y)
{
    return InHintCorner(x, y) || OnDrawnHintButton(x, y);
}

bool IsWideHintPress(float x, float y)
{
    return InWideHintCorner(x, y) || OnDrawnHintButton(x, y);
}

void RestartClip(misc::anim::CClipInstance& clip)
{
    clip.Stop();
    clip.SetTime(0);
    clip.Play();
}
} // namespace hx::game::hog
