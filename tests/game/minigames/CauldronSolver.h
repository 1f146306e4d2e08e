#pragma once

// The cauldron's scene (also the layout of its room in the sample game, 840 x 540) and a solver
// that puts the five ingredients in in the right order and clicks the bottle.

#include "tests/game/minigames/MinigameWorld.h"

#include <iterator>
#include <string>

namespace hx::game::test
{
namespace cauldron
{
struct Spot
{
    float x, y;
};
// Record order: Vodorosli, Kokos, Yasher, Peres, Yagodi; 90 x 90 images and areas.
constexpr Spot kIngredient[5] = {{110, 150}, {110, 330}, {730, 150}, {730, 330}, {260, 460}};
constexpr float kIngredientSize = 90.0f;
constexpr Spot kCauldron = {420, 320}; // 220 x 160
constexpr Spot kBottle = {600, 460};   // 70 x 110
constexpr Spot kReset = {730, 490};    // 120 x 50
constexpr Spot kRecipe = {420, 60};    // 260 x 70
// Record indices in the order that wins.
constexpr int kRightOrder[5] = {4, 3, 2, 0, 1};
constexpr const char* kNames[5] = {"Vodorosli", "Kokos", "Yasher", "Peres", "Yagodi"};
} // namespace cauldron

// leaveOut drops one object by id.
inline std::string CauldronScene(const std::string& leaveOut = "")
{
    using namespace cauldron;
    std::string xml;
    auto add = [&](const std::string& id, const std::string& object)
    {
        if (id != leaveOut)
            xml += object;
    };
    add("iconFullSelie", ImageXml("iconFullSelie", "white", kBottle.x, kBottle.y, 70, 110));
    add("Arrea_Botle", AreaXml("Arrea_Botle", kBottle.x, kBottle.y, 70, 110));
    add("Arrea_Kotel", AreaXml("Arrea_Kotel", kCauldron.x, kCauldron.y, 220, 160));
    add("ArrRasepr", AreaXml("ArrRasepr", kRecipe.x, kRecipe.y, 260, 70));
    add("btnReset", ImageXml("btnReset", "white", kReset.x, kReset.y, 120, 50));
    add("Video_KotelTrue", VideoXml("Video_KotelTrue", kCauldron.x, kCauldron.y - 40, 200, 80));
    add("Video_KotelFalse", VideoXml("Video_KotelFalse", kCauldron.x, kCauldron.y - 40, 200, 80, true));
    add("Video_KotelOk", VideoXml("Video_KotelOk", kCauldron.x, kCauldron.y - 40, 200, 80, true));
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = kNames[i];
        const Spot at = kIngredient[i];
        add("Video_" + name, VideoXml("Video_" + name, kCauldron.x, kCauldron.y, 60, 40, true));
        add("Arrea_" + name, AreaXml("Arrea_" + name, at.x, at.y, kIngredientSize, kIngredientSize));
        add("Texture_" + name,
            ImageXml("Texture_" + name, "white", at.x, at.y, kIngredientSize, kIngredientSize));
    }
    return xml;
}

// Takes ingredient i and drops it into the cauldron.
inline void PutIntoCauldron(PuzzleInput& input, int i)
{
    using namespace cauldron;
    input.Click(kIngredient[i].x, kIngredient[i].y);
    input.Move(int(kCauldron.x), int(kCauldron.y));
    input.Click(kCauldron.x, kCauldron.y);
}

inline void PlayCauldron(PuzzleInput& input)
{
    for (int i : cauldron::kRightOrder)
        PutIntoCauldron(input, i);
    input.Click(cauldron::kBottle.x, cauldron::kBottle.y);
    input.Step();
}

// The solver's refused move: all five ingredients in the reverse of the right order.
inline void RefuseOrder(PuzzleInput& input)
{
    for (auto i = std::rbegin(cauldron::kRightOrder); i != std::rend(cauldron::kRightOrder); ++i)
        PutIntoCauldron(input, *i);
    input.Step();
}
} // namespace hx::game::test
