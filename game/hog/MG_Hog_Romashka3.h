#pragma once

#include "game/hog/FlowerCellHog.h"

namespace hx::game
{
// The flower-cell scene registered as "mg_hog_romashka3": silent, and a click that only closes
// the open flower is left to the scene.
class CMG_Hog_Romashka3 : public CFlowerCellHog
{
public:
    CMG_Hog_Romashka3() : CFlowerCellHog(Variant{.printsDoneCount = false, .closingTakesPress = false}) {}
};
} // namespace hx::game
