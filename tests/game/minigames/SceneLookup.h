#pragma once

// Where a solver finds what it presses when it plays a room as the content lays it out: the point
// of a scene object that takes the pointer, by its id ("group/id" for one inside a group).

#include "engine/misc/FloatPoint.h"

#include <functional>
#include <string>

namespace hx::game::test
{
using PointOf = std::function<FloatPoint(const std::string&)>;
} // namespace hx::game::test
