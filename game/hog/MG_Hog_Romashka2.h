#pragma once

#include "game/hog/FlowerCellHog.h"

namespace hx::game
{
// The flower-cell scene registered as "mg_hog_romashka2": silent, and a click that only closes
// the open flower is left to the scene.
class CMG_Hog_Romashka2 : public CFlowerCellHog
{
public:
    CMG_Hog_Romashka2() : CFlowerCellHog(Variant{.printsDoneCount = false, .closingTakesPress = false}) {}
};
} // namespace hx::game
