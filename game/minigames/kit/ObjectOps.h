#pragma once

// Showing, hiding, placing and hit-testing a minigame's scene objects. Every operation takes a
// null object and then does nothing (or answers false), so a puzzle need not check each lookup.
// Rectangles are centred on the object's position; points are tested half-open.

#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game::kit
{
// Where a piece is parked while it is not on the board.
constexpr float kOffScreen = -1000.0f;

void Show(qe::CSceneObject* object);
void Hide(qe::CSceneObject* object);
bool IsHidden(const qe::CSceneObject* object);
// The whole state word: 1 shown, 2 hidden, as some classes write it.
void SetShownWord(qe::CSceneObject* object, bool shown);
void SetStateWord(qe::CSceneObject* object, std::uint16_t word);
void Place(qe::CSceneObject* object, float x, float y);
void Park(qe::CSceneObject* object);
// Where the object stands; the origin for a null one.
FloatPoint PositionOf(const qe::CSceneObject* object);

// {x - w/2, y - h/2, w, h}; empty for null.
FloatRect ObjectRect(const qe::CSceneObject* object);
// The object's rectangle scaled by k about its centre.
FloatRect GetScaledObjectRect(const qe::CSceneObject* object, float k);
// left <= x < left + width, top <= y < top + height.
bool Contains(const FloatRect& rect, float x, float y);
bool Contains(const FloatRect& rect, FloatPoint p);
// The object's own hit test, at the point truncated toward zero.
bool HitTest(qe::CSceneObject* object, float x, float y);
} // namespace hx::game::kit
