#pragma once

// The hidden-object scenes' extra HUD as a test sees it: input blocking, the hint button's
// readiness, presses, search and place, the inventory's takes, the scenes opened, the cursor switch and the
// object held on the pointer.

#include "game/hog/kit/HogHud.h"
#include "qe/SceneObject.h"

#include <string>
#include <vector>

namespace hx::game::test
{
// On the drawn button, left of both hint corners: the press the button passes on to the scene.
constexpr int kOnHintButtonX = 1060;
constexpr int kOnHintButtonY = 690;

class CRecordingHogHud : public CHogHud
{
public:
    CRecordingHogHud() { Install(this); }
    ~CRecordingHogHud() override { Install(nullptr); }
    CRecordingHogHud(const CRecordingHogHud&) = delete;
    CRecordingHogHud& operator=(const CRecordingHogHud&) = delete;

    void SetInputBlocked(bool blocked) override { inputBlocked = blocked; }
    bool PressHintButton(std::int32_t x, std::int32_t y) override
    {
        hintPresses.push_back({x, y});
        return hintTakes;
    }
    bool AddToInventory(qe::CSceneObject* object) override
    {
        inventory.push_back(object != nullptr ? object->GetId().c_str() : "");
        return true;
    }
    // The button as the sample's art draws it: its face and the character beside it.
    bool IsOverHintButton(std::int32_t x, std::int32_t y) const override
    {
        const auto in = [&](int left, int top, int width, int height)
        { return x >= left && x < left + width && y >= top && y < top + height; };
        return in(1042, 650, 150, 150) || in(1111, 637, 168, 163);
    }
    void OpenScene(const NameKey& id) override { opened.push_back(id.c_str()); }
    void SetCursorSwitch(bool on) override { cursorSwitch = on; }
    void SetHintSearch(bool on) override { hintSearch = on; }
    bool ReleaseHeldObject() override
    {
        const bool held = holding;
        holding = false;
        releases += held ? 1 : 0;
        return held;
    }

    struct Press
    {
        std::int32_t x, y;
    };
    bool inputBlocked = false;
    bool hintTakes = true;
    std::vector<Press> hintPresses;
    std::vector<std::string> inventory;
    std::vector<std::string> opened;
    bool cursorSwitch = true;
    bool hintSearch = true;
    // The HUD holds an object on the pointer until a release drops it.
    bool holding = false;
    int releases = 0;
};
} // namespace hx::game::test
