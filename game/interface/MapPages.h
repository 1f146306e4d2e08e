#pragma once

#include <cstdint>

namespace hx::game
{
class CMapPage;

// The ten notepad map pages the game draws, built in code: page index 0..9.
constexpr std::int32_t kMapPageCount = 10;

// Gives the page its name, world and background and sets up its chips; an index outside 0..9
// leaves the page as it is.
void BuildMapPage(std::int32_t index, CMapPage& page);
} // namespace hx::game
