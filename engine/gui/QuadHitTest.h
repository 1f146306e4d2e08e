#pragma once

#include "engine/misc/FloatPoint.h"

namespace hx::gui
{
class CBaseWidget;

// Whether a point lies inside a drawn quad given by its four corners in order: each edge's cross
// product, scaled by a reference product against the closing edge, must reach 0.001, so points on
// the boundary count as outside. Works for rotated and mirrored quads alike; a degenerate quad
// contains nothing.
bool IsPointInQuad(const FloatPoint corners[4], FloatPoint point);

// The same test against a child's quad (its corners through its transform, plus its position), the
// point given in the child's holder's space. Container controls hit-test their parts with it.
bool IsPointInWidgetQuad(const CBaseWidget& widget, FloatPoint point);
} // namespace hx::gui
