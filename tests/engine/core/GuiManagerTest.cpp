// The GUI root holder on its own: the deferred root switch, key codes, the capture count, and the
// mapping of window messages into the root's two input passes.

#include "engine/core/GuiManager.h"

#include "engine/core/CursorManager.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "tests/engine/core/ApplicationTestSupport.h"

#include <gtest/gtest.h>

namespace hx::test
{
namespace
{
namespace msg = platform::msg;
using gui::CGuiManager;
using platform::MakeLParam;

// Adds one to the caller's counter when the last reference to the window goes, so a test can see
// the very moment of release. The counter is held by reference and has to outlive the window.
class CCountedWindow : public CRecordingWindow
{
public:
    explicit CCountedWindow(int& destroyed) : m_Destroyed(destroyed) {}
    ~CCountedWindow() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

// Each test starts with m_Root already installed and run for one frame, so its update counter
// stands at 1 before the test body does anything.
class GuiManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 1024x768 window showing the 1280x800 design area at 0.8 between 64-pixel bars.
        m_Holder.SetViewRect({0, 64, 1024, 640}, 0.8f, 0.8f);
        m_Root = new CRecordingWindow;
        // SetPendingRoot only notes the window; the Update that follows makes it the root and runs
        // it in the same call. The fixture keeps its own reference, so the counters of m_Root can
        // still be read after the holder has let it go.
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
    }

    CGuiManager m_Holder;
    RefPtr<CRecordingWindow> m_Root;
};

TEST_F(GuiManager, TwoSwitchesInOneFrameShowOnlyTheSecond)
{
    int destroyed = 0;
    // The holder has the only reference to this window. Replacing it with the second one therefore
    // destroys it before any Update, and it is never shown.
    m_Holder.SetPendingRoot(new CCountedWindow(destroyed));
    RefPtr<CRecordingWindow> second = new CRecordingWindow;
    m_Holder.SetPendingRoot(second.Get());
    EXPECT_EQ(destroyed, 1) << "the first pending window is let go at once";
    m_Holder.Update();
    EXPECT_EQ(m_Holder.GetRoot().Get(), second.Get());
    EXPECT_EQ(m_Root->hidden, 1);
    EXPECT_EQ(second->shown, 1);
    EXPECT_EQ(second->updates, 1) << "the new root already runs in the frame of the switch";
    EXPECT_EQ(m_Root->updates, 1) << "the old root ran only in the frame before";
}

TEST_F(GuiManager, RemovedRootIsReleasedAndDisabledRootIsLeftAlone)
{
    // A disabled root stays the current root but gets neither updates nor mouse events. The update
    // count is taken first because the fixture has already run one frame.
    m_Root->SetFlags(gui::widget_flags::Disabled);
    const int updates = m_Root->updates;
    m_Holder.Update();
    m_Holder.OnMouseDown({1, 1}, 0, 0);
    EXPECT_EQ(m_Root->updates, updates);
    EXPECT_TRUE(m_Root->events.empty());

    m_Root->SetFlags(gui::widget_flags::Removed);
    m_Holder.Update();
    EXPECT_FALSE(m_Holder.GetRoot());
    // With a root this point would map to x = 100 / 0.8 = 125, so getting 100 back shows that the
    // view rect is not applied at all.
    EXPECT_EQ(m_Holder.WindowToRoot({100, 100}).x, 100) << "without a root points pass unchanged";
}

TEST(GuiManagerKeys, MapsVirtualKeysToEngineCodes)
{
    namespace vk = platform::vk;
    // Named keys map into the range from 10000 up, with F1 to F12 in one run (10015 + 11 = 10026).
    // Digits and capital letters keep their own value, and a key without an engine code, such as
    // Shift, gives 0.
    const std::pair<std::uint32_t, int> cases[] = {
        {vk::Left, 10000},   {vk::Down, 10003},     {vk::Home, 10004},    {vk::Prior, 10006},  {vk::Next, 10007},
        {vk::Insert, 10008}, {vk::Delete, 10009},   {vk::Space, 10010},   {vk::Back, 10011},   {vk::Return, 10012},
        {vk::Tab, 10013},    {vk::Escape, 10014},   {vk::F1, 10015},      {vk::F12, 10026},    {vk::OemSlash, 10027},
        {vk::OemMinus, 10029}, {vk::OemPlus, 10030}, {'0', '0'},          {'9', '9'},          {'A', 'A'},
        {'Z', 'Z'},          {vk::Shift, 0},        {0x60, 0}};
    for (const auto& [key, code] : cases)
        EXPECT_EQ(CGuiManager::MapKeyCode(key), code) << "virtual key " << key;
}

TEST_F(GuiManager, CaptureCountFollowsPressesAndNeverGoesBelowZero)
{
    // One message and the capture count expected right after it, so a wrong count is caught at its
    // own step and not only at the end of the sequence.
    struct Step
    {
        std::uint32_t message;
        int count;
    };
    const std::vector<std::vector<Step>> sequences = {
        {{msg::LButtonDown, 1}, {msg::RButtonDown, 2}, {msg::LButtonUp, 1}, {msg::RButtonUp, 0}},
        {{msg::LButtonUp, 0}, {msg::LButtonDown, 1}, {msg::LButtonUp, 0}},
        // A middle double click is not delivered, but its release is.
        {{msg::MButtonDown, 1}, {msg::MButtonUp, 0}, {msg::MButtonDblClk, 1}, {msg::MButtonUp, 0}, {msg::MButtonDown, 1}},
        {{msg::LButtonDown, 1}, {msg::LButtonUp, 0}, {msg::LButtonDblClk, 1}, {msg::LButtonUp, 0}},
    };
    for (const auto& sequence : sequences)
    {
        // The third sequence ends with the middle button still down. Without the reset the fourth
        // would start at 1 and its first press would give 2.
        m_Holder.ResetCapture();
        for (const Step& step : sequence)
        {
            m_Holder.OnWindowMessage(step.message, 0, MakeLParam(10, 100));
            EXPECT_EQ(m_Holder.GetCaptureCount(), step.count) << "after message " << step.message;
        }
    }
}

TEST_F(GuiManager, WindowMessagesReachTheRootInBothPasses)
{
    struct Case
    {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        InputEvent first; // pass 0; pass 1 repeats it
    };
    // Points lose the view origin and are then divided by the scale: (512, 384) becomes 512 / 0.8
    // = 640 and (384 - 64) / 0.8 = 400. On the top bar a click gives (8 - 64) / 0.8 = -70. The
    // move to (1023, 767) is held at the last row of the view, 703, so y is 639 / 0.8 = 798.75,
    // cut to 798. The wheel value is the delta divided by 120 and cut toward zero: 240 gives 2 and
    // 60 gives 0, yet the event is still sent.
    const Case cases[] = {
        {msg::LButtonDown, platform::mk::Shift, MakeLParam(512, 384), {"down", 640, 400, 0, 1}},
        {msg::RButtonUp, platform::mk::Control, MakeLParam(0, 64), {"up", 0, 0, 1, 2}},
        {msg::MButtonDown, 0, MakeLParam(8, 72), {"down", 10, 10, 2, 0}},
        // Clicks on a bar arrive outside the design area; moves are pulled onto its edge.
        {msg::LButtonDown, 0, MakeLParam(512, 8), {"down", 640, -70, 0, 0}},
        {msg::MouseMove, 0, MakeLParam(512, 8), {"move", 640, 0, 0, 0}},
        {msg::MouseMove, 0, MakeLParam(1023, 767), {"move", 1278, 798, 0, 0}},
        {msg::LButtonDblClk, 0, MakeLParam(80, 144), {"double", 100, 100, 0, 0}},
        {msg::RButtonDblClk, 0, MakeLParam(80, 144), {"down", 100, 100, 1, 0}},
        {msg::MouseWheel, platform::MakeWParam(0, -120), MakeLParam(80, 144), {"wheel", 100, 100, -1, 0}},
        {msg::MouseWheel, platform::MakeWParam(platform::mk::Shift, 240), MakeLParam(80, 144), {"wheel", 100, 100, 2, 1}},
        {msg::MouseWheel, platform::MakeWParam(0, 60), MakeLParam(80, 144), {"wheel", 100, 100, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // The recorder keeps adding events, so it is emptied to compare each message with its own
        // two events only.
        m_Root->events.clear();
        m_Holder.OnWindowMessage(c.message, c.wParam, c.lParam);
        InputEvent second = c.first;
        second.pass = true;
        EXPECT_EQ(m_Root->events, (std::vector<InputEvent>{c.first, second})) << "message " << c.message;
    }
    // The last move in the table ended at x = 1278. The clicks and wheel turns after it lie at x =
    // 100 and must not change the cursor's position.
    EXPECT_EQ(CCursorManager::Instance().GetPosition().x, 1278) << "moves tell the cursor their design point";
}

TEST_F(GuiManager, MiddleDoubleClickAndDeadCharactersAreNotDelivered)
{
    m_Holder.OnWindowMessage(msg::MButtonDblClk, 0, MakeLParam(80, 144));
    m_Holder.OnWindowMessage(msg::DeadChar, 'a', 0);
    EXPECT_TRUE(m_Root->events.empty());
    // A character arrives with its own code, while a key press goes through the key mapping, so
    // Tab becomes 10013. The list was empty up to here, which makes these two events numbers 0 and
    // 1.
    m_Holder.OnWindowMessage(msg::Char, u'ж', 0);
    m_Holder.OnWindowMessage(msg::SysKeyDown, platform::vk::Tab, 0);
    ASSERT_EQ(m_Root->events.size(), 2u) << "keys reach the root once, in the first pass";
    EXPECT_EQ(m_Root->events[0].code, u'ж');
    EXPECT_EQ(m_Root->events[1].code, 10013);
}
} // namespace
} // namespace hx::test
