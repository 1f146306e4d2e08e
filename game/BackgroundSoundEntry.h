#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>
#include <vector>

namespace hx::game
{
// One ambient sound of a level: which sound, in which scenes and how loud, how it repeats, and
// where it is in its schedule.
struct BackgroundSoundEntry
{
    static constexpr std::int32_t kFadeInMs = 3000;

    struct SceneRow
    {
        NameKey sceneId;
        float volume = 0.0f;
    };

    // Both delays 0, or both -1, mean the sound loops rather than repeating after pauses.
    bool Loops() const { return (minDelay == 0 && maxDelay == 0) || (minDelay == -1 && maxDelay == -1); }

    NameKey id;
    std::int32_t startDelay = 0;
    std::int32_t minDelay = 0;
    std::int32_t maxDelay = 0;
    std::vector<SceneRow> scenes;
    bool enabled = false;
    bool active = false;
    std::int32_t countdown = -1;
    int handle = 0;
    std::int32_t fadeElapsed = 0;
    std::int32_t fadeDuration = kFadeInMs;
    float sceneVolume = 0.0f;
};
} // namespace hx::game
