// Mouse cursors on the real system integration: the fall-back to the pointer on every move, the
// system and custom modes, unknown ids and the slot limit.

#include "engine/core/CursorManager.h"

#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/graphics/Renderer.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/Window.h"
#include "tests/engine/core/ApplicationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx::test
{
namespace
{
namespace msg = platform::msg;

// Runs each test with a fresh application and desktop integration, while the cursor manager is a
// singleton that outlives both. Mode, hidden flag and current cursor would therefore leak from one
// test into the next unless they are put back by hand.
class CursorManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteGameXml("company=\"Test Co\" product=\"Cursors\"");
        m_App = std::make_unique<CTestApplication>();
        m_App->SetSystemIntegration(&m_System);
        m_App->GetRenderer().SetSourceSize(1280, 800);
        ASSERT_TRUE(m_App->Init());
        m_App->SetDisplayMode(false, true, 1024, 768);
        // The starting state the tests rely on: system mode, visible, plain pointer. It is set
        // after Init and the mode change, so nothing done there can alter it.
        Cursors().SetCustomCursors(false);
        Cursors().SetCursorHidden(false);
        Cursors().SetCursor(CCursorManager::kPointer);
    }
    void TearDown() override
    {
        // Resets the shared manager while the application still exists, then takes the application
        // down before the video layer under it is stopped.
        Cursors().SetCustomCursors(false);
        Cursors().SetCursorHidden(false);
        m_App->Shutdown();
        m_App.reset();
        platform::StopVideo();
    }
    static CCursorManager& Cursors() { return CCursorManager::Instance(); }
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        return m_System.HandleMessage(m_System.GetWindowHandle(), message, wParam, lParam);
    }

    // Declared before m_App so that it is destroyed after it, since the application is handed its
    // address.
    core::CStandaloneApplicationWindows m_System{false};
    std::unique_ptr<CTestApplication> m_App;
};

TEST_F(CursorManager, MouseMovesFallBackToThePointerUnlessHourglassOrHidden)
{
    struct Case
    {
        std::int32_t id;
        bool hidden;
        // The id expected after one mouse move. Hand and text drop back to the pointer, the
        // hourglass stays, and a hidden hand keeps its id.
        std::int32_t afterMove;
    };
    for (const Case& c : {Case{CCursorManager::kHand, false, CCursorManager::kPointer},
                          Case{CCursorManager::kText, false, CCursorManager::kPointer},
                          Case{CCursorManager::kHourglass, false, CCursorManager::kHourglass},
                          Case{CCursorManager::kHand, true, CCursorManager::kHand}})
    {
        Cursors().SetCursorHidden(c.hidden);
        Cursors().SetCursor(c.id);
        Send(msg::MouseMove, 0, platform::MakeLParam(512, 384));
        EXPECT_EQ(Cursors().GetCursor(), c.afterMove) << "cursor " << c.id << (c.hidden ? " hidden" : "");
        // The position is kept in design units: (512, 384) is the centre of the 1024x768 window
        // and maps to (640, 400), the centre of the 1280x800 design.
        EXPECT_EQ(Cursors().GetPosition().x, 640);
        EXPECT_EQ(Cursors().GetPosition().y, 400);
    }
}

TEST_F(CursorManager, SystemModeShowsTheDeclaredSystemCursor)
{
    Cursors().SetCursor(CCursorManager::kHand);
    Cursors().Apply();
    EXPECT_EQ(m_System.GetCursorDescription().systemCursor, platform::cursor::Hand);
    EXPECT_TRUE(m_System.IsCursorShown());

    Cursors().SetCursor(12345);
    Cursors().Apply();
    EXPECT_EQ(m_System.GetCursorDescription().systemCursor, platform::cursor::Hand) << "an unknown id changes nothing";

    Cursors().SetCursor(CCursorManager::kText);
    Cursors().SetCursorHidden(true);
    Cursors().Apply();
    EXPECT_FALSE(m_System.IsCursorShown());
}

TEST_F(CursorManager, CustomModeHidesTheSystemCursorOnlyWhileRunning)
{
    m_System.ShowCursor(true);
    // A zero wParam deactivates the application, so IsRunning turns false; the 1 sent further down
    // activates it again.
    Send(msg::ActivateApp, 0);
    ASSERT_FALSE(m_App->IsRunning());
    Cursors().SetCustomCursors(true);
    Cursors().Apply();
    EXPECT_TRUE(m_System.IsCursorShown()) << "the system cursor stays while the game does not run";

    Send(msg::ActivateApp, 1);
    Cursors().Apply();
    EXPECT_FALSE(m_System.IsCursorShown());
}

TEST_F(CursorManager, SlotsNeverOverflow)
{
    // Ids 0 to 39 ask for 40 slots, and the count must stop at kMaxCursors.
    std::vector<core::CursorDeclaration> set(40);
    for (std::size_t i = 0; i < set.size(); ++i)
    {
        set[i].id = static_cast<std::int32_t>(i);
        set[i].pointerImage.Set("missing_image");
    }
    Cursors().AddCursors(set);
    EXPECT_EQ(Cursors().GetCursorCount(), CCursorManager::kMaxCursors);
    Cursors().SetCursor(27);
    Cursors().Apply();
    // The last id of the oversized set can still be selected and applied, and is reported back as
    // requested.
    Cursors().SetCursor(39);
    Cursors().Apply();
    EXPECT_EQ(Cursors().GetCursor(), 39);
}
} // namespace
} // namespace hx::test
