#pragma once

#include "engine/misc/FixedString.h"

namespace hx::game
{
// "Object not found '<id>'." for a command whose object id names nothing in its scene.
void ShowObjectNotFound(const NameKey& id);
} // namespace hx::game
