#pragma once

#include "game/hog/FlowerCellHog.h"

namespace hx::game
{
// The flower-cell scene registered as "mg_hog_romashka": it prints the count of done flowers as
// it grows, and a click that only closes the open flower counts as taken.
class CMG_Hog_Romashka : public CFlowerCellHog
{
public:
    CMG_Hog_Romashka() : CFlowerCellHog(Variant{.printsDoneCount = true, .closingTakesPress = true}) {}
};
} // namespace hx::game
