#pragma once

// The hidden-object scenes' extra HUD as a test sees it: input blocking, the hint button's
// readiness, presses and search, the inventory's takes, the scenes opened, the cursor switch and the
// object held on the pointer.

#include "game/hog/kit/HogHud.h"
#include "qe/SceneObject.h"

#include <string>
#include <vector>

namespace hx::game::test
{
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
