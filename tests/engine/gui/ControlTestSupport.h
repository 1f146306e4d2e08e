#pragma once

// A control tree for the tests: a recording root window held by a real GUI root holder, input in
// root coordinates, and sprites of a given declared size (no texture), kept alive by the fixture.

#include "engine/core/GuiManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <deque>

namespace hx::test
{
class ControlTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = new CTestBaseWindow;
        m_Root->SetSize(1280, 800);
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
    }
    void TearDown() override { m_Holder.ReleaseWindows(); }

    CSprite MakeSprite(int width, int height)
    {
        CImage& image = m_Images.emplace_back();
        image.SetSingleFrameInfo(NameKey(), std::uint16_t(width), std::uint16_t(height));
        return CSprite(&image);
    }
    std::vector<std::string>& Events() { return m_Root->events; }
    void Move(int x, int y) { m_Holder.OnMouseMove({x, y}, 0); }
    void Press(int x, int y, int button = 0) { m_Holder.OnMouseDown({x, y}, button, 0); }
    void Release(int x, int y, int button = 0) { m_Holder.OnMouseUp({x, y}, button, 0); }

    std::deque<CImage> m_Images;
    gui::CGuiManager m_Holder;
    RefPtr<CTestBaseWindow> m_Root;
};
} // namespace hx::test
