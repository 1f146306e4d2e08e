/*
 * Toggles buttons and their lights by presses and tests the set once four are down. A right set
 * raises m_Solved in OnLButtonDown, and the next Update hides the puzzle's objects and completes
 * it. A wrong set goes through AllOff and the player starts again from none. Init has to run
 * first, since it finds the scene objects and brings lights, pressed flags and count to the same
 * empty state.
 */
#include "game/minigames/ButtonsCorridor.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/SceneObject.h"

namespace hx::game
{
void CButtonsCorridor::Init()
{
    const qe::CScene* scene = GetScene();
    m_EmptyButton = kit::FindObject(scene, NameKey("emptybutton"));
    m_WinLight = kit::FindObject(scene, NameKey("winLight"));
    for (std::int32_t i = 0; i < kButtonCount; ++i)
    {
        Button& button = m_Buttons[std::size_t(i)];
        button.light = kit::FindObject(scene, kit::ObjectName("ZelenyaKnopka", i));
        // Hidden to agree with the cleared flag below, because IsLit reads the light's state
        // rather than the flag.
        kit::SetShownWord(button.light, false);
        button.area = kit::FindObject(scene, kit::ObjectName("areaClick", i));
        button.pressed = false;
    }
    m_MainObject = kit::FindObject(scene, NameKey("minigame"));
    m_PressedCount = 0;
    m_Solved = false;
}

bool CButtonsCorridor::IsLit(const Button& button) const
{
    // A light the scene lacks goes by its button.
    return button.light != nullptr ? button.light->GetState() != qe::CSceneObject::kHidden : button.pressed;
}

void CButtonsCorridor::AllOff()
{
    for (Button& button : m_Buttons)
    {
        kit::SetShownWord(button.light, false);
        button.pressed = false;
    }
    m_PressedCount = 0;
}

bool CButtonsCorridor::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = kit::ToScene(m_View, x, y);
    if (m_Solved || m_HasFinished)
    {
        return false;
    }
    Button* pressed = nullptr;
    for (Button& button : m_Buttons)
    {
        if (kit::HitTest(button.area, at.x, at.y))
        {
            pressed = &button;
            // The first hit wins, so one press changes the count by one at most.
            break;
        }
    }
    if (pressed == nullptr)
    {
        return false;
    }
    CMinigameHud::Get().PlaySound("click");
    pressed->pressed = !pressed->pressed;
    // Must follow the flag: three buttons down and one released gives 2, so two more presses bring
    // on the test.
    m_PressedCount += pressed->pressed ? 1 : -1;
    if (pressed->pressed)
    {
        kit::Show(pressed->light);
    }
    else
    {
        kit::SetShownWord(pressed->light, false);
    }
    // The count does not pass 4: a wrong set drops it to 0, and a right one blocks further
    // presses.
    if (m_PressedCount == 4)
    {
        bool right = true;
        for (const std::int32_t k : kCombination)
        {
            right = right && IsLit(m_Buttons[std::size_t(k)]);
        }
        if (right)
        {
            m_Solved = true;
            kit::Show(m_WinLight);
        }
        else
        {
            AllOff();
        }
    }
    return true;
}

void CButtonsCorridor::Update()
{
    if (!m_Solved)
    {
        return;
    }
    for (Button& button : m_Buttons)
    {
        kit::SetShownWord(button.light, false);
    }
    kit::SetShownWord(m_EmptyButton, false);
    kit::SetShownWord(m_MainObject, false);
    kit::SetShownWord(kit::FindObject(GetScene(), NameKey("closeYashikOsnovnoi")), false);
    // The win light stays on: the player sees the lock give way.
    kit::Show(m_WinLight);
    // Clearing this makes the ending run once; m_HasFinished takes over in refusing presses.
    m_Solved = false;
    m_HasFinished = true;
    Complete();
}
} // namespace hx::game
