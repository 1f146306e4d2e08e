#include "engine/core/IconBmpSetter.h"

namespace hx::core
{
CIconBmpSetter::CIconBmpSetter() : m_ManagerPresent(platform::HasDesktopWindowManager()) {}

void CIconBmpSetter::Init(platform::WindowHandle window, std::string iconName)
{
    m_Window = window;
    m_IconName = std::move(iconName);
}

void CIconBmpSetter::SetEnabled(bool on)
{
    if (!m_ManagerPresent)
    {
        return;
    }
    m_Enabled = on;
}

void CIconBmpSetter::OnThumbnailRequest(int, int)
{
    // Building a thumbnail needs the manager's services; without them there is nothing to hand over.
}
} // namespace hx::core
