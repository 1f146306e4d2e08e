// Display-mode changes through the application: zero sizes, the adapter's mode list, re-applying a
// mode, and fitting a window into the work area.

#include "engine/core/Application.h"

#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/window/Window.h"
#include "tests/engine/core/ApplicationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx::test
{
namespace
{
// The desktop integration with a work area and a window frame the test chooses.
class CSizedDesktop : public core::CStandaloneApplicationWindows
{
public:
    CSizedDesktop() : core::CStandaloneApplicationWindows(false) {}
    platform::Rect GetWorkArea() override { return workArea; }
    // Turns a client size into the outer window size: the frame counts on both sides, the caption
    // once and in height only. With frame 4 and caption 20, 1280x800 becomes 1288x828.
    void AdjustRect(platform::Rect& rect) override
    {
        rect.width += 2 * frame;
        rect.height += 2 * frame + caption;
    }
    platform::Rect workArea{0, 0, 1920, 1040};
    int frame = 0;
    int caption = 0;
};

class DisplayMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteGameXml("company=\"Test Co\" product=\"Modes\"");
        m_App = std::make_unique<CTestApplication>();
        m_App->SetSystemIntegration(&m_Desktop);
        m_App->GetRenderer().SetSourceSize(1280, 800);
        ASSERT_TRUE(m_App->Init());
    }
    void TearDown() override
    {
        m_App->Shutdown();
        m_App.reset();
        platform::StopVideo();
    }
    // Reads back what the renderer really runs, as opposed to modeChanges, which holds the modes
    // the test application was told about. Comparing both kinds shows request and result
    // separately.
    CTestApplication::Mode RendererMode() const
    {
        const CRenderer& r = m_App->GetRenderer();
        return {r.IsFullscreen(), r.IsColour32(), static_cast<int>(r.GetWidth()), static_cast<int>(r.GetHeight())};
    }

    // The application gets a pointer to this object, so it stands before m_App and is destroyed
    // after it.
    CSizedDesktop m_Desktop;
    std::unique_ptr<CTestApplication> m_App;
};

TEST_F(DisplayMode, ReapplyingTheSameModeChangesNothing)
{
    EXPECT_TRUE(m_App->SetDisplayMode(false, true, 800, 600));
    EXPECT_EQ(RendererMode(), (CTestApplication::Mode{false, true, 800, 600}));
    // The false result means nothing had to change, and the record still holds the single entry
    // from the first call.
    EXPECT_FALSE(m_App->SetDisplayMode(false, true, 800, 600));
    EXPECT_EQ(m_App->modeChanges.size(), 1u);
    EXPECT_TRUE(m_App->SetDisplayMode(false, true, 1024, 640));
    EXPECT_EQ(m_App->modeChanges.back(), (CTestApplication::Mode{false, true, 1024, 640}));
    EXPECT_FALSE(CTimeSystem::Instance().IsPaused()) << "the clock runs again after every change";
}

TEST_F(DisplayMode, ZeroSizeMeansFullScreenAtTheScreenSize)
{
    int screenWidth = 0;
    int screenHeight = 0;
    m_Desktop.GetScreenSize(screenWidth, screenHeight);
    // Asks for a window without 32-bit colour, yet the zero size overrides both wishes.
    m_App->SetDisplayMode(false, false, 0, 0);
    const CTestApplication::Mode mode = RendererMode();
    EXPECT_TRUE(mode.fullScreen);
    EXPECT_TRUE(mode.colour32);
    const auto& modes = m_App->GetRenderer().GetDisplayModes();
    // The exact width can be expected only when the adapter lists the screen size. Otherwise the
    // width is left unchecked, because a full-screen size has to come from the list.
    bool listed = false;
    for (const auto& m : modes)
        listed = listed || (int(m.width) == screenWidth && int(m.height) == screenHeight);
    if (listed)
    {
        EXPECT_EQ(mode.width, screenWidth);
    }
    // Starting from -1 proves that the zeros below were written by the call.
    int width = -1;
    int height = -1;
    m_App->GetWindowSize(width, height);
    EXPECT_EQ(width, 0) << "the request is remembered as it was made";
    EXPECT_EQ(height, 0);
}

TEST_F(DisplayMode, FullScreenSizesComeFromTheModeList)
{
    const auto& modes = m_App->GetRenderer().GetDisplayModes();
    ASSERT_FALSE(modes.empty());
    const auto& last = modes.back();
    // No listed mode is expected to be 123x45, and the fall-back is the last entry of the list.
    m_App->SetDisplayMode(true, true, 123, 45);
    EXPECT_EQ(RendererMode(), (CTestApplication::Mode{true, true, int(last.width), int(last.height)}));

    const auto& first = modes.front();
    // Width and height are swapped on purpose. The match keeps the swapped order, so the renderer
    // ends up with the first mode's height as its width.
    m_App->SetDisplayMode(true, false, int(first.height), int(first.width));
    EXPECT_EQ(RendererMode(), (CTestApplication::Mode{true, true, int(first.height), int(first.width)}))
        << "a turned size matches, and the colour follows the list";
}

TEST_F(DisplayMode, WindowsAreFittedIntoTheWorkArea)
{
    struct Case
    {
        platform::Rect workArea;
        int frame;
        int caption;
        int width;
        int height;
        int fittedWidth;
        int fittedHeight;
    };
    // The shrunken sizes follow from a margin of 15. In the second row the frame takes 2 * 4 + 20
    // = 28 of 728, leaving 700 and then 685 high, and 685 * 1.6 = 1096 wide. In the third row the
    // width binds: 1000 - 15 = 985, and 985 / 1.6 = 615.6 is cut to 615. In the last row nothing
    // is left after the frame, so both sides are held at 1.
    const Case cases[] = {
        {{0, 0, 1920, 1040}, 4, 20, 1280, 800, 1280, 800},
        // Too tall: shrink to the work area less frame and margin, then back to the design aspect.
        {{0, 0, 1366, 728}, 4, 20, 1280, 800, 1096, 685},
        {{0, 0, 1000, 2000}, 0, 0, 1280, 800, 985, 615},
        // A work area smaller than the frame still leaves a window.
        {{0, 0, 10, 10}, 20, 30, 1280, 800, 1, 1},
    };
    for (const Case& c : cases)
    {
        // The desktop is changed under a running application, so each fit has to read the work
        // area and frame afresh.
        m_Desktop.workArea = c.workArea;
        m_Desktop.frame = c.frame;
        m_Desktop.caption = c.caption;
        const platform::Rect fitted = m_App->FitWindowSize(c.width, c.height);
        EXPECT_EQ(fitted.width, c.fittedWidth) << "work area " << c.workArea.width << "x" << c.workArea.height;
        EXPECT_EQ(fitted.height, c.fittedHeight) << "work area " << c.workArea.width << "x" << c.workArea.height;
    }
}
} // namespace
} // namespace hx::test
