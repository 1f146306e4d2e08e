#pragma once

#include "engine/misc/RefPtr.h"
#include "game/BaseGameWindow.h"

namespace hx::gui
{
class CButtonWidget;
class CEditWidget;
} // namespace hx::gui

namespace hx::game
{
class ProfileSlot;

// Names a new profile. The profile is added to the store (named by string 11) when the window
// opens and taken out again on cancel. OK refuses a name another profile has (letters A to Z
// compared without case) with a notice and stays open; otherwise the name is kept, the profile
// becomes current and the profiles window hears of it. Until it is named the store holds back its
// file, so a program ended meanwhile keeps only the other profiles. Blanks typed are swallowed and
// "$" is stored as "S". Enter confirms as OK does. Main thread only.
class CEditProfileWindow : public CBaseGameWindow
{
public:
    static constexpr int kMaxNameChars = 12;

    // A built window in new-profile mode; the one way the game makes one.
    static RefPtr<CEditProfileWindow> Create();
    ~CEditProfileWindow() override;

    void Build() override;
    void PlaceOnScreen() override;
    void OnShow() override;
    void OnEvent(const char* name, gui::CWidget* sender) override;
    bool OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass) override;
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass) override;

    // The profile being named; null when the store was full.
    ProfileSlot* GetProfile() const { return m_Profile; }
    gui::CEditWidget* GetEdit() const { return m_Edit.Get(); }

private:
    explicit CEditProfileWindow(bool newProfile);
    void Confirm();
    void Cancel();
    void Close();
    // Lets the store write the profile again, once, if this window held it back.
    void ReleaseHeldBack();

    bool m_NewProfile;
    RefPtr<gui::CEditWidget> m_Edit;
    RefPtr<gui::CButtonWidget> m_OkButton;
    RefPtr<gui::CButtonWidget> m_CancelButton;
    ProfileSlot* m_Profile = nullptr;
    bool m_HoldsBack = false;
};
} // namespace hx::game
