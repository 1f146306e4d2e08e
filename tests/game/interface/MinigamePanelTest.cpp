// The minigame panel in the running game window over the fixture level's probe minigame, activated
// as a puzzle activates itself: on the easiest difficulty its skip readies after a minute of
// minigame time (standing still while another mode is on top) and a press on it completes the
// minigame once and gives the mode back; on the harder ones and with the skip unshown a press on
// its place completes nothing; the bar swallows presses except in its top band, where only the
// skip button's own place is taken.

#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/platform/window/Message.h"
#include "game/MinigameManager.h"
#include "game/interface/Interface.h"
#include "tests/game/GameWorld.h"
#include "tests/game/interface/HudAppWorld.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

constexpr int kBarWidth = 900;
constexpr int kBarHeight = 170;
constexpr int kBarTop = 800 - kBarHeight;
// The middle of the skip button: 178 x 26 at 18 below the bar's top, centred.
constexpr int kSkipX = 640;
constexpr int kSkipY = kBarTop + 18 + 13;
constexpr std::uint32_t kPlateColour = 0xFF102030;

class MinigamePanel : public HudAppWorld
{
protected:
    void SetUp() override
    {
        if (g_ExtraImages.empty())
        {
            g_ExtraImages.push_back({"gui_gui_velmoria_real_hog", kBarWidth, kBarHeight, 0xFF404040});
            g_ExtraImages.push_back({"gui_gui_velmoria_real_hog_title", 60, 40, kPlateColour});
        }
        g_ExtraFonts = {"interface", "interface_real", "font_16"}; // the title's, the captions' and the tip's
        GameAppWorld::SetUp();
        fs::remove(SavePath());
    }
    // The level's probe minigame active in minigame mode, with the skip of the difficulty.
    void Play(std::uint16_t difficulty, bool skipShown = true)
    {
        OpenAsRoot();
        m_Store->SetDifficulty(difficulty);
        ASSERT_EQ(m_Window->GetDifficulty(), difficulty);
        Frame();
        Shown();
        ASSERT_NE(Probe(), nullptr);
        Hud().PushMode(CInterface::kModeMinigame);
        Panel().SetTitle(2401);
        if (difficulty == 0)
            Panel().ArmSkip(Probe());
        Panel().SetSkipShown(difficulty == 0 && skipShown);
        Panel().SetShown(true);
    }
    CMinigamePanel& Panel() { return Hud().GetMinigamePanel(); }
    void Seconds(int seconds) { Frame(seconds * 10, 100); }
    bool ProbeDone()
    {
        CProbeMinigame* probe = Probe();
        return probe == nullptr || probe->IsCompleted();
    }
};

TEST_F(MinigamePanel, TheSkipReadiesAfterAMinuteOfMinigameTimeAndCompletesItsMinigameOnce)
{
    Play(0);
    Seconds(59);
    EXPECT_FALSE(Panel().IsReady());
    Click(kSkipX, kSkipY);
    EXPECT_FALSE(ProbeDone()) << "a skip that is not ready completes nothing";
    EXPECT_EQ(Hud().GetMode(), CInterface::kModeMinigame);

    // The notepad on top: the minute stands still.
    Hud().PushMode(CInterface::kModeNotepad);
    Seconds(30);
    Hud().PopMode();
    EXPECT_FALSE(Panel().IsReady());
    Seconds(2);
    ASSERT_TRUE(Panel().IsReady());

    Click(kSkipX, kSkipY);
    EXPECT_TRUE(ProbeDone());
    EXPECT_EQ(Panel().GetMinigame(), nullptr);
    EXPECT_FALSE(Panel().IsReady());
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay) << "the minigame mode was given back";
    // A second press meets a spent skip: it neither completes again nor gives back another mode
    // (under the sanitizer a deleted minigame reached again would show).
    Hud().PushMode(CInterface::kModeMinigame);
    Click(kSkipX, kSkipY);
    EXPECT_EQ(Hud().GetMode(), CInterface::kModeMinigame);
    Frame(10);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

// A puzzle that opens the bar without a title (the id -1) gets a bar without one, not the string
// table's "not found" line.
TEST_F(MinigamePanel, ABarOpenedWithoutATitleDrawsNone)
{
    Play(1);
    const auto titleInk = [&]
    {
        Frame();
        int ink = 0;
        for (std::uint32_t colour : Pixels(430, 690, 490, 90))
            ink += colour != 0x404040u ? 1 : 0;
        return ink;
    };
    EXPECT_GT(titleInk(), 0) << "a title is drawn in its band";
    Panel().SetTitle(-1);
    EXPECT_EQ(titleInk(), 0);
    EXPECT_EQ(Panel().GetTitle(), -1) << "and saved as none";
}

TEST_F(MinigamePanel, NoSkipCompletesAMinigameWhereNoneIsShown)
{
    struct Case
    {
        std::uint16_t difficulty;
        bool skipShown;
        const char* why;
    };
    const Case cases[] = {
        {1, true, "difficulty 1 has no skip"},
        {2, true, "difficulty 2 neither"},
        {0, false, "an armed skip the minigame does not show"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Play(c.difficulty, c.skipShown);
        Seconds(70);
        EXPECT_TRUE(Hud().OnMouseDown(kSkipX, kSkipY)) << "the press is swallowed";
        Frame();
        EXPECT_FALSE(ProbeDone());
        EXPECT_EQ(Hud().GetMode(), CInterface::kModeMinigame);
        m_Window.Reset();
    }
}

TEST_F(MinigamePanel, TheBarSwallowsPressesBelowItsTopBand)
{
    Play(1);
    const struct
    {
        int x, y;
        bool taken;
    } presses[] = {{300, kBarTop + 10, false}, {300, kBarTop + 39, false}, {300, kBarTop + 40, true},
                   {kSkipX, kSkipY, true},     {200, 790, true},           {150, 790, false},
                   {640, 300, false}};
    for (const auto& p : presses)
        EXPECT_EQ(Hud().OnMouseDown(p.x, p.y), p.taken) << p.x << "," << p.y;
}

// A puzzle that shows the bar without a title of its own sets -1: the bar draws its plate and no
// title, never the string table's miss text; a real title after it is drawn again.
TEST_F(MinigamePanel, NoTitleDrawsNoTitleText)
{
    Play(1);
    std::vector<std::u16string> drawn;
    graphics::CTextRender::SetDrawObserver(
        [&](const graphics::DrawnText& text)
        {
            drawn.emplace_back(text.text, std::size_t(text.length));
            return true;
        });
    Panel().SetTitle(-1);
    Frame();
    // This world has no strings: what a lookup of -1 would give is the miss text of -1.
    const std::u16string none = CStringTable::Instance().GetString(-1);
    const std::u16string title = CStringTable::Instance().GetString(2401);
    for (const std::u16string& text : drawn)
    {
        EXPECT_NE(text, none);
        EXPECT_NE(text, title);
    }
    drawn.clear();
    Panel().SetTitle(2401);
    Frame();
    graphics::CTextRender::SetDrawObserver(nullptr);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), title), drawn.end()) << "the title is drawn";
}

// The title and the tip stand on their plate whatever lies under the bar (the tip also where a scene
// hides the bar, and where it is wider than its box and starts at the box's left edge): every pixel
// just outside their glyph cells is the plate's; a bar without a title has no plate. The caption
// that says a minigame runs belongs to the shown bar only.
TEST_F(MinigamePanel, TheTitleAndTheTipStandOnTheirPlateAndTheCaptionOnTheShownBarOnly)
{
    Play(1);
    std::vector<graphics::DrawnText> drawn;
    graphics::CTextRender::SetDrawObserver(
        [&](const graphics::DrawnText& text)
        {
            drawn.push_back(text);
            return true;
        });
    const gui::ViewRect& view = m_App->GetGuiManager().GetViewRect();
    // The design rectangle 3 pixels around the drawn cells of text, which must be drawn.
    const auto around = [&](const std::u16string& text)
    {
        drawn.clear();
        Frame();
        const auto found =
            std::find_if(drawn.begin(), drawn.end(),
                         [&](const graphics::DrawnText& shown)
                         { return std::u16string(shown.text, std::size_t(shown.length)) == text; });
        EXPECT_NE(found, drawn.end()) << "drawn";
        if (found == drawn.end())
            return std::array<int, 4>{};
        return std::array<int, 4>{int((found->left - view.x) * 1280.0f / view.width) - 3,
                                  int((found->top - view.y) * 800.0f / view.height) - 3,
                                  int((found->right - view.x) * 1280.0f / view.width) + 3,
                                  int((found->bottom - view.y) * 800.0f / view.height) + 3};
    };
    const auto expectOnPlate = [&](const std::array<int, 4>& box)
    {
        const auto [left, top, right, bottom] = box;
        for (const std::uint32_t colour : Pixels(left, top, right - left, 1))
            EXPECT_EQ(colour, kPlateColour & 0xFFFFFFu) << "above";
        for (const std::uint32_t colour : Pixels(left, bottom, right - left, 1))
            EXPECT_EQ(colour, kPlateColour & 0xFFFFFFu) << "below";
        for (const std::uint32_t colour : Pixels(left, top, 1, bottom - top))
            EXPECT_EQ(colour, kPlateColour & 0xFFFFFFu) << "left";
        for (const std::uint32_t colour : Pixels(right, top, 1, bottom - top))
            EXPECT_EQ(colour, kPlateColour & 0xFFFFFFu) << "right";
    };
    const std::array<int, 4> title = around(CStringTable::Instance().GetString(2401));
    {
        SCOPED_TRACE("the title");
        expectOnPlate(title);
    }
    const auto captions = [&]
    {
        drawn.clear();
        Frame();
        return std::count_if(drawn.begin(), drawn.end(),
                             [](const graphics::DrawnText& text)
                             { return std::u16string(text.text, std::size_t(text.length)) == u"Mini game"; });
    };
    EXPECT_EQ(captions(), 1) << "the shown bar without a skip says a minigame runs";
    {
        SCOPED_TRACE("the caption");
        expectOnPlate(around(u"Mini game"));
    }
    Panel().SetShown(false);
    EXPECT_EQ(captions(), 0) << "no caption without its bar";
    Panel().SetShown(true);
    Panel().SetTitle(-1);
    Frame();
    const std::vector<std::uint32_t> band =
        Pixels(title[0], title[1], title[2] - title[0], title[3] - title[1]);
    EXPECT_EQ(std::count(band.begin(), band.end(), kPlateColour & 0xFFFFFFu), 0)
        << "no plate without a title";
    // This world has no strings: the tip is the miss text, wider than the tip's box.
    Panel().SetTip(2402);
    Panel().SetShown(false);
    {
        SCOPED_TRACE("the tip over a scene's own panel");
        expectOnPlate(around(CStringTable::Instance().GetString(2402)));
    }
    graphics::CTextRender::SetDrawObserver(nullptr);
}

// A tip is read whole: short or long, its lines are centred on the bar's middle, stay between the
// side panel and the hint button (which a hidden-object scene keeps shown) and end above the
// scenes' panels; a long one wraps rather than running off to the right.
TEST_F(MinigamePanel, ATipIsCentredOnTheBarAndALongOneWrapsClearOfTheHintButton)
{
    const std::string words = "Find the things named on the panel and click each one where it lies hidden";
    {
        std::ofstream out("properties/strings.xml", std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n"
            << "  <string id=\"2450\">Click it</string>\n"
            << "  <string id=\"2451\">" << words << ", " << words << ", " << words << ".</string>\n"
            << "</strings>\n";
    }
    CStringTable::Instance().Load();
    Play(1);
    std::vector<graphics::DrawnText> drawn;
    graphics::CTextRender::SetDrawObserver(
        [&](const graphics::DrawnText& text)
        {
            drawn.push_back(text);
            return true;
        });
    const gui::ViewRect& view = m_App->GetGuiManager().GetViewRect();
    constexpr float kBarMiddle = 638.0f;
    constexpr float kHintButtonLeft = 1042.0f;
    constexpr float kSidePanelRight = 180.0f;
    constexpr float kScenePanelsTop = 690.0f;
    struct Case
    {
        std::int32_t id;
        int lines;
    };
    for (const Case& c : {Case{2450, 1}, Case{2451, 3}})
    {
        SCOPED_TRACE(c.id);
        const std::u16string tip = CStringTable::Instance().GetString(c.id);
        Panel().SetTip(c.id);
        drawn.clear();
        Frame();
        const auto found = std::find_if(drawn.begin(), drawn.end(),
                                        [&](const graphics::DrawnText& text) {
                                            return std::u16string(text.text, std::size_t(text.length)) == tip;
                                        });
        ASSERT_NE(found, drawn.end()) << "the tip is drawn";
        const float left = (found->left - view.x) * 1280.0f / view.width;
        const float right = (found->right - view.x) * 1280.0f / view.width;
        const float top = (found->top - view.y) * 800.0f / view.height;
        const float bottom = (found->bottom - view.y) * 800.0f / view.height;
        EXPECT_GT(left, kSidePanelRight);
        EXPECT_LT(right, kHintButtonLeft);
        EXPECT_NEAR((left + right) / 2.0f, kBarMiddle, 8.0f) << "centred on the bar";
        EXPECT_LE(bottom, kScenePanelsTop);
        // The block font's lines are 12 apart, its glyphs 8 high.
        EXPECT_NEAR(bottom - top, 8.0f + 12.0f * float(c.lines - 1), 2.0f) << "lines";
    }
    graphics::CTextRender::SetDrawObserver(nullptr);
}

// Ready, the skip's light caption stands on a plate of its own: the bar's picture carries none, so
// that a bar without a skip shows no empty button.
TEST_F(MinigamePanel, TheReadySkipsCaptionStandsOnItsPlate)
{
    Play(0);
    Seconds(61);
    ASSERT_TRUE(Panel().IsReady());
    const std::u16string caption = CStringTable::Instance().GetString(CMinigamePanel::kSkipCaptionText);
    std::vector<graphics::DrawnText> drawn;
    graphics::CTextRender::SetDrawObserver(
        [&](const graphics::DrawnText& text)
        {
            if (std::u16string(text.text, std::size_t(text.length)) == caption)
                drawn.push_back(text);
            return true;
        });
    Frame();
    graphics::CTextRender::SetDrawObserver(nullptr);
    ASSERT_FALSE(drawn.empty()) << "the ready skip's caption is drawn";
    const graphics::DrawnText& last = drawn.back();
    const gui::ViewRect& view = m_App->GetGuiManager().GetViewRect();
    const int left = int((last.left - view.x) * 1280.0f / view.width) - 3;
    const int right = int((last.right - view.x) * 1280.0f / view.width) + 3;
    const int middle = int(((last.top + last.bottom) / 2 - view.y) * 800.0f / view.height);
    EXPECT_EQ(Pixels(left, middle, 1, 1)[0], kPlateColour & 0xFFFFFFu) << "left of the caption";
    EXPECT_EQ(Pixels(right, middle, 1, 1)[0], kPlateColour & 0xFFFFFFu) << "right of the caption";
}

TEST_F(MinigamePanel, ADifferentMinigameStartsTheMinuteAgain)
{
    Play(0);
    Seconds(20);
    const std::int32_t elapsed = Panel().GetSkipElapsed();
    EXPECT_GE(elapsed, 19000);
    Panel().SetMinigame(Probe());
    EXPECT_EQ(Panel().GetSkipElapsed(), elapsed) << "the same minigame keeps its time";
    CProbeMinigame other;
    Panel().SetMinigame(&other);
    EXPECT_EQ(Panel().GetSkipElapsed(), 0);
    Panel().ForgetMinigame(&other);
    EXPECT_EQ(Panel().GetMinigame(), nullptr);
}
} // namespace
} // namespace hx::game::test
