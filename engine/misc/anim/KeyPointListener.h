#pragma once

#include "engine/misc/FixedString.h"

namespace hx::misc::anim
{
// Told the name of every key-point notification a clip object reaches. Installed by whoever owns
// the clip instance; the engine installs none.
class IKeyPointListener
{
public:
    virtual ~IKeyPointListener() = default;
    virtual void OnKeyPoint(const FixedString& name) = 0;
};
} // namespace hx::misc::anim
