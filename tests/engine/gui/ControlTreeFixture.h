#pragma once

// A light tree for geometry and event tests of the composite controls: a recording window that is
// the root of a real GUI root holder, so input goes through both passes as the application
// delivers it, and image handles of any size without pixels (enough for every size a control
// reads). Needs no device, no font and no sound.

#include "engine/core/GuiManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace hx::test
{
class ControlTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = new CTestBaseWindow;
        m_Root->SetSize(640, 480);
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
    }
    void TearDown() override { m_Holder.ReleaseWindows(); }

    void Press(int x, int y) { m_Holder.OnMouseDown({x, y}, 0, 0); }
    void Release(int x, int y) { m_Holder.OnMouseUp({x, y}, 0, 0); }
    void Move(int x, int y) { m_Holder.OnMouseMove({x, y}, 0); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    void Wheel(int x, int y, int notches) { m_Holder.OnMouseWheel({x, y}, notches, 0); }

    CImage* MakeImage(int width, int height)
    {
        CImage& image = m_Images.emplace_back();
        image.SetSingleFrameInfo(NameKey("test_image"), std::uint16_t(width), std::uint16_t(height));
        return &image;
    }
    CSprite MakeSprite(int width, int height) { return CSprite(MakeImage(width, height)); }

    std::vector<std::string>& Events() { return m_Root->events; }
    std::size_t CountEvents(const std::string& event) const
    {
        return std::size_t(std::count(m_Root->events.begin(), m_Root->events.end(), event));
    }

    gui::CGuiManager m_Holder;
    RefPtr<CTestBaseWindow> m_Root;
    std::deque<CImage> m_Images; // stable addresses for the handles
};
} // namespace hx::test
