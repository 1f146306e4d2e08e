#pragma once

#include "engine/platform/window/Window.h"

#include <string>

namespace hx::core
{
// Supplies the taskbar thumbnail of a full-screen window through the desktop window manager.
// That manager does not exist on this platform (platform::HasDesktopWindowManager), so the setter
// stays inert: it never enables thumbnails and answers no request, as where the manager is missing.
class CIconBmpSetter
{
public:
    CIconBmpSetter();

    // Remembers the window and its icon name.
    void Init(platform::WindowHandle window, std::string iconName);
    // Turns the thumbnail mode on (full screen) or off; nothing without the manager.
    void SetEnabled(bool on);
    // Answers a thumbnail request of at most width x height; nothing without the manager.
    void OnThumbnailRequest(int maxWidth, int maxHeight);

    bool IsEnabled() const { return m_Enabled; }

private:
    bool m_ManagerPresent = false;
    bool m_Enabled = false;
    platform::WindowHandle m_Window = nullptr;
    std::string m_IconName;
};
} // namespace hx::core
