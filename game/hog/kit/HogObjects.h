#pragma once

// What the hidden-object scenes share about their items: the name an item shows, the scans of a
// scene's draw list for item ids, the hint button's corner and restarting a clip.

#include "engine/misc/Color16.h"
#include "engine/misc/WideChar.h"
#include "qe/QuestFwd.h"

#include <cstdint>
#include <vector>

namespace hx::misc::anim
{
class CClipInstance;
}

namespace hx::game::hog
{
// The untinted colour a scene draws its pictures and texts in.
inline constexpr Color16 kWhite{255, 255, 255, 255};

// The name of an item whose record carries no usable hint number.
extern const WChar kEmptyLabel[];

// The record's hint read as a decimal string id; its string-table text when not 0, else
// kEmptyLabel.
const WChar* ItemName(const qe::CSceneObject* object);
// The hint text's leading decimal digits as a number (0 when there are none).
std::int32_t HintNumber(const qe::CSceneObject* object);
// Leading decimal digits of text (an optional sign first); 0 without digits.
std::int32_t LeadingNumber(const char* text);

// The scene's top-level objects in draw order (front-most first) whose id contains part and
// does not contain exclude (when given).
std::vector<qe::CSceneObject*> ObjectsContaining(const qe::CScene* scene, const char* part,
                                                 const char* exclude = nullptr);
// The scene's groups whose id begins with prefix, in draw order.
std::vector<qe::CSceneObject*> GroupsStartingWith(const qe::CScene* scene, const char* prefix);

// The corner of the hint button that some scenes answer themselves: 1130..1280 x 650..800.
bool InHintCorner(float x, float y);
// The wider corner some scenes use: 1100..1280 x 620..800 and the strip 1040..1280 x 732..800.
bool InWideHintCorner(float x, float y);

// The press a hint-answering scene takes as a hint request: its corner, or anywhere on the hint
// button as the HUD draws it (the button passes such presses on in these scenes). Scene points.
bool IsHintPress(float x, float y);
bool IsWideHintPress(float x, float y);

// From the start, playing.
void RestartClip(misc::anim::CClipInstance& clip);
} // namespace hx::game::hog
