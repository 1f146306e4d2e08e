#pragma once

// The hidden-object scenes' extra HUD as a test sees it: input blocking, the hint button's
// readiness and presses, the inventory's takes and the scenes opened.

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

    struct Press
    {
        std::int32_t x, y;
    };
    bool inputBlocked = false;
    bool hintTakes = true;
    std::vector<Press> hintPresses;
    std::vector<std::string> inventory;
    std::vector<std::string> opened;
};
} // namespace hx::game::test
