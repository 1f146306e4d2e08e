#pragma once

#include "engine/misc/CodeName.h"

namespace hx::game
{
// A press a puzzle's rules refuse, with the answer those rules give it: a sound, a line in the
// say box, the piece sent back to where it was taken, a sign on the thing refused (the puzzle
// draws that flight or sign itself), or several of them. A refusal the rules leave unanswered is not one of
// these: its room's instruction says what is refused and how a move is made instead.
struct Refusal
{
    // What was refused, in a few words ("disc onto a narrower one"); a literal, never freed.
    const char* kind = "";
    names::Sound sound{};   // empty: no sound
    names::StringId line{}; // none: nothing said
    bool sentBack = false;  // the piece goes back where it was taken
    bool marked = false;    // a sign shows on the thing refused (a fading cut, a red glow)
};
} // namespace hx::game
