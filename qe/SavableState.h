#pragma once

namespace qe
{
// What a running level needs of its owner to have the game saved: a capture of the whole game
// state taken on request. The game window implements it and may refuse (no level, a script
// running, the level over). Main thread only.
class CSavableState
{
public:
    virtual ~CSavableState() = default;
    // True when a capture was taken.
    virtual bool SaveState() = 0;
};
} // namespace qe
