#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/RefPtr.h"
#include "game/BaseGameWindow.h"

namespace hx::gui
{
class CLabelWidget;
}

namespace hx::game
{
// Tells the player that the file of the named profile was damaged (and set aside); closed by
// "damage_ok". Main thread only.
class CDamageWindow : public CBaseGameWindow
{
public:
    explicit CDamageWindow(const ShortWideKey& profileName);

    void Build() override;
    void PlaceOnScreen() override;
    void OnShow() override;
    void OnEvent(const char* name, gui::CWidget* sender) override;

    const ShortWideKey& GetProfileName() const { return m_ProfileName; }

private:
    ShortWideKey m_ProfileName;
    RefPtr<gui::CLabelWidget> m_Label;
};
} // namespace hx::game
