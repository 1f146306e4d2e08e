// The main menu as the root of the running application: the logo splash over the first menu (its
// fades read back as pixels, its skip by click and its guard), the greeting of the current profile,
// play and quit through the menu actions, the credits video over the menu and its music, and the
// notice for a profile whose file was damaged.

#include "game/MainMenuWindow.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/sound/Sound.h"
#include "game/Authors.h"
#include "game/Branch.h"
#include "game/DamageWindow.h"
#include "game/GenericDialog.h"
#include "game/ProfilesWindow.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/video/VideoFixtures.h"
#include "tests/game/MenuWorld.h"

namespace hx::test
{
namespace
{
using game::CAuthors;
using game::CBranch;
using game::CMainMenuWindow;

// Every pixel gets the one colour, so a test can read a logo's alpha from any point it covers. The
// PNG goes into the string by iterator range, not as a C string, because its bytes include zeros
// that would cut it short.
void WriteLogo(const char* path, std::uint32_t width, std::uint32_t height, std::uint32_t colour)
{
    const std::vector<std::uint8_t> png =
        EncodePng(width, height, std::vector<std::uint32_t>(std::size_t(width) * height, colour));
    WriteTextFile(path, std::string(png.begin(), png.end()));
}

// False for a handle the audio manager no longer knows as well as for a sound that runs, so a
// false result alone does not prove that the sound still plays.
bool IsPaused(int handle)
{
    const sound::CSound* sound = AudioManager::Instance().FindSound(handle);
    return sound != nullptr && sound->IsPaused();
}

class MainMenu : public MenuWorld
{
protected:
    // ShowRoot runs a frame of 0 ms, so the menu that comes back is already the root but no time
    // has passed for its splash or sounds.
    RefPtr<CMainMenuWindow> OpenMenu()
    {
        RefPtr<CMainMenuWindow> menu = new CMainMenuWindow;
        ShowRoot(menu);
        return menu;
    }
};

class Splash : public MainMenu
{
protected:
    // The order matters: the base SetUp clears the splash flag, so it is set after that, and
    // before the menu opens, because opening the menu uses it up. The logo files must be on disk
    // by then too.
    void SetUp() override
    {
        MainMenu::SetUp();
        LoadProfiles({"Anna"});
        // The second logo is too small to show and is left out.
        WriteLogo("branch/logo1.png", 40, 20, kRed);
        WriteLogo("branch/logo2.png", 2, 2, kGreen);
        WriteLogo("branch/logo3.png", 40, 20, kBlue);
        CMainMenuWindow::SetSplashPending(true);
        m_Menu = OpenMenu();
        ASSERT_NE(m_Menu->GetSplash(), nullptr);
    }
    // The suite creates "branch" only once, when the application starts. The folder is therefore
    // put back empty, or later tests would find these logos or no folder at all.
    void TearDown() override
    {
        std::filesystem::remove_all("branch");
        std::filesystem::create_directories("branch");
        MainMenu::TearDown();
    }
    // Frames of 100 ms until ms have passed.
    void Run(int ms)
    {
        // A frame counts for at most 100 ms in the splash, so longer spans are cut up: Run(3500)
        // makes 35 frames, and Run(250) would make frames of 100, 100 and 50 ms.
        for (; ms > 0; ms -= 100)
            Frame(std::min(ms, 100));
    }
    // Valid only while the menu still has its splash; the pointer is null once the menu has
    // dropped it.
    std::int16_t Alpha() const { return m_Menu->GetSplash()->GetImageWidget()->GetColor().a; }

    RefPtr<CMainMenuWindow> m_Menu;
};

TEST_F(Splash, LogosFadeInAndOutOverAnUnbuiltMenu)
{
    EXPECT_FALSE(CMainMenuWindow::IsSplashPending()) << "only the first menu of a run has the splash";
    // Three files were written, but the 2 x 2 one does not count.
    EXPECT_EQ(m_Menu->GetSplash()->GetLogoCount(), 2u);
    EXPECT_EQ(m_Menu->GetWelcomeLabel(), nullptr) << "the menu builds when the splash is done";
    EXPECT_EQ(Playing("MainMenu"), 0);
    // The first logo: 4000 ms with 2000 ms fades; the third: 5000 ms with 1000 ms fades.
    struct Step
    {
        int runMs;
        std::int16_t alpha;
        std::uint32_t colour;
    };
    // Each step runs on from the one before, 8500 ms in all. Half way through a fade the alpha is
    // 255 / 2 = 127.5, cut to 127. The blue logo begins at 4000 ms, so after 500 and 3500 ms more
    // it is at 4000 of its 5000 ms, the last moment before it fades out.
    const std::vector<Step> steps = {
        {1000, 127, kRed},  // half way in
        {1000, 255, kRed},  // 2000: fully shown
        {1000, 127, kRed},  // 3000: half way out
        {1000, 0, kBlue},   // 4000: the next shown logo starts from nothing
        {500, 127, kBlue},  // half its fade in
        {3500, 255, kBlue}, // 4000 of 5000
        {500, 127, kBlue},
    };
    for (const Step& step : steps)
    {
        Run(step.runMs);
        EXPECT_EQ(Alpha(), step.alpha);
        const std::uint32_t centre = Pixel(Draw(), 640, 400);
        // The logo drawn over black at its alpha.
        const int expected = step.alpha;
        // Red sits in bits 16 to 23 of the pixel and blue in the lowest eight. Over black a full
        // channel comes out as the alpha itself, and the tolerance of 2 allows for rounding in the
        // blend.
        const int channel = step.colour == kRed ? int((centre >> 16) & 0xFF) : int(centre & 0xFF);
        EXPECT_NEAR(channel, expected, 2) << std::hex << centre;
    }
    // These 500 ms complete the 9000 ms of both logos. The splash then reports its end on one
    // frame and is dropped by the next, which is why two short frames follow with a check after
    // each.
    Run(500);
    Frame(16);
    EXPECT_TRUE(m_Menu->GetSplash()->IsFinished());
    Frame(16);
    EXPECT_EQ(m_Menu->GetSplash(), nullptr);
    ASSERT_NE(m_Menu->GetWelcomeLabel(), nullptr);
    EXPECT_EQ(m_Menu->GetWelcomeLabel()->GetText(), Wide("Anna"));
    EXPECT_EQ(Playing("MainMenu"), 1) << "the menu music starts once the menu is built";
}

TEST_F(Splash, AClickSkipsALogoOnlyAfterHalfASecond)
{
    Run(400);
    // Split from the 400 ms before it, since one frame of 499 ms would count as only 100.
    Frame(99); // 499 ms: the guard holds
    Click(640, 400);
    EXPECT_EQ(m_Menu->GetSplash()->GetLogoCount(), 2u);
    Frame(2); // 501 ms
    Click(640, 400);
    // A skipped logo leaves the count at once, without a frame in between, and the next one starts
    // at alpha 0 with its own guard time.
    EXPECT_EQ(m_Menu->GetSplash()->GetLogoCount(), 1u) << "the blue logo shows now";
    EXPECT_EQ(Alpha(), 0);
    Click(640, 400);
    EXPECT_EQ(m_Menu->GetSplash()->GetLogoCount(), 1u) << "the next skip needs another half second";
    Run(600);
    Click(640, 400);
    EXPECT_EQ(m_Menu->GetSplash()->GetLogoCount(), 0u);
    Frame(16);
    // Either state is accepted after the first frame; the null test comes first so that IsFinished
    // is not called on a splash that is gone.
    EXPECT_TRUE(m_Menu->GetSplash() == nullptr || m_Menu->GetSplash()->IsFinished());
    Frame(16);
    EXPECT_EQ(m_Menu->GetSplash(), nullptr);
    EXPECT_NE(m_Menu->GetWelcomeLabel(), nullptr);
}

TEST_F(Splash, LongFramesCountAsATenthOfASecond)
{
    Frame(1500);
    // 100 of the 2000 ms fade give 255 * 0.05 = 12.75, cut to 12. Uncapped, 1500 ms would give
    // 191.
    EXPECT_EQ(Alpha(), 12) << "1500 ms of frame time advance the fade by 100 ms";
    // With the first frame this makes 5 * 100 = 500 ms. The click is still refused at exactly 500,
    // and the sixth frame takes it to 600.
    for (int i = 0; i < 4; ++i)
        Frame(1500);
    Click(640, 400);
    EXPECT_EQ(m_Menu->GetSplash()->GetLogoCount(), 2u) << "the guard counts capped frames too: 500 ms";
    Frame(1500);
    Click(640, 400);
    EXPECT_EQ(m_Menu->GetSplash()->GetLogoCount(), 1u);
}

TEST_F(MainMenu, WithoutLogosTheSplashEndsAtOnce)
{
    LoadProfiles({"Anna"});
    // The whole folder goes, not just its files, so the menu has to cope with a missing directory.
    // It is made again at the end for the tests that follow.
    std::filesystem::remove_all("branch");
    CMainMenuWindow::SetSplashPending(true);
    RefPtr<CMainMenuWindow> menu = OpenMenu();
    Frame(16);
    Frame(16);
    EXPECT_EQ(menu->GetSplash(), nullptr);
    ASSERT_NE(menu->GetWelcomeLabel(), nullptr);
    std::filesystem::create_directories("branch");
}

TEST_F(MainMenu, DamagedLogoFilesAreLeftOut)
{
    LoadProfiles({"Anna"});
    // A header that promises a picture the file does not hold, text in place of a picture, and one
    // good logo.
    const std::vector<std::uint8_t> png = EncodePng(40, 20, std::vector<std::uint32_t>(800, kRed));
    // The first 40 bytes hold the PNG signature and the complete size header, 33 bytes together,
    // but almost nothing of what follows. The size can be read while the pixels cannot.
    WriteTextFile("branch/logo1.png", std::string(png.begin(), png.begin() + 40));
    WriteTextFile("branch/logo2.png", "not a picture at all");
    WriteLogo("branch/logo3.png", 40, 20, kBlue);
    CMainMenuWindow::SetSplashPending(true);
    RefPtr<CMainMenuWindow> menu = OpenMenu();
    ASSERT_NE(menu->GetSplash(), nullptr);
    EXPECT_EQ(menu->GetSplash()->GetLogoCount(), 1u);
    Frame(100);
    Frame(100);
    // 255 * 200 / 1000 = 51. The logo keeps the 1000 ms fade of the third file although it is the
    // only one left; with the first logo's 2000 ms fade the value would be about 25.
    EXPECT_NEAR(int(Pixel(Draw(), 640, 400) & 0xFF), 51, 2) << "the blue logo fades in: 200 of 1000 ms";
    std::filesystem::remove_all("branch");
    std::filesystem::create_directories("branch");
}

TEST_F(MainMenu, GreetsTheCurrentProfileCentredOverTheChangePlayerButton)
{
    LoadProfiles({"Anna", "Maximilian"});
    RefPtr<CMainMenuWindow> menu = OpenMenu();
    EXPECT_EQ(Playing("MainMenu"), 1) << "a menu without splash starts its music at once";
    // The same label is read through all the cases below, so choosing a profile must change its
    // text and position rather than replace it.
    gui::CLabelWidget* label = menu->GetWelcomeLabel();
    ASSERT_NE(label, nullptr);
    // The button is 12 x 8 at (600, 400); block letters are 8 wide and 10 high.
    struct Case
    {
        int line;
        const char* name;
        float x;
    };
    // The button's middle is 600 + 12 / 2 = 606. "Anna" is 4 * 8 = 32 wide and starts 16 to the
    // left, "Maximilian" is 80 wide and starts 40 to the left. The y of 390 is the button's top
    // less the letter height of 10. Going back to "Anna" shows that the place is worked out afresh
    // and does not drift.
    for (const Case& c :
         {Case{0, "Anna", 606 - 16}, Case{1, "Maximilian", 606 - 40}, Case{0, "Anna", 606 - 16}})
    {
        SCOPED_TRACE(c.name);
        ClickId("change_player_button");
        ASSERT_NE(ActiveAs<game::CProfilesWindow>(), nullptr);
        gui::CListWidget* list = ActiveAs<game::CProfilesWindow>()->GetList();
        ClickLine(list, c.line);
        ClickId("ok");
        Frame(16);
        EXPECT_EQ(label->GetText(), Wide(c.name));
        EXPECT_EQ(XY(label->GetLocalPosition()), XY({c.x, 390}));
        EXPECT_EQ(Active(), menu.Get());
    }
}

TEST_F(MainMenu, WithoutProfileTheGreetingIsEmpty)
{
    // With no names the settings file carries no current profile uid either. The label still
    // exists, only its text is empty.
    LoadProfiles({});
    RefPtr<CMainMenuWindow> menu = OpenMenu();
    ASSERT_NE(menu->GetWelcomeLabel(), nullptr);
    EXPECT_EQ(menu->GetWelcomeLabel()->GetText(), WString());
}

TEST_F(MainMenu, QuitAsksFirstAndOnlyYesQuits)
{
    LoadProfiles({"Anna"});
    RefPtr<CMainMenuWindow> menu = OpenMenu();
    ClickId("quit_button");
    auto* dialog = ActiveAs<game::CGenericDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetKind(), game::CGenericDialog::kYesNo);
    EXPECT_EQ(dialog->GetMessageLabel()->GetText(), Wide("Quit the game?"));
    ClickId("no_button");
    Frame(16);
    EXPECT_EQ(m_Actions->quits, 0);
    EXPECT_EQ(Active(), menu.Get());
    ClickId("quit_button");
    ClickId("yes_button");
    // Checked without a frame in between: the quit request is made while the click is handled.
    EXPECT_EQ(m_Actions->quits, 1);
}

TEST_F(MainMenu, PlayStopsEverySoundAndStartsTheGame)
{
    LoadProfiles({"Anna"});
    RefPtr<CMainMenuWindow> menu = OpenMenu();
    ClickId("more_games_button");
    EXPECT_EQ(Playing("click"), 1);
    EXPECT_EQ(Active(), menu.Get()) << "more games does nothing else";
    ClickId("play_button");
    EXPECT_EQ(m_Actions->starts, 1);
    // The count is taken inside StartGame and begins at -1, so 0 shows that the music had already
    // stopped when the game was asked to start, not merely some time later.
    EXPECT_EQ(m_Actions->musicAtStart, 0);
    Frame(16);
    EXPECT_EQ(Playing("MainMenu"), 0);
}

class Credits : public MainMenu
{
protected:
    void SetUp() override
    {
        MainMenu::SetUp();
        // Copied for each test, since one of them deletes the file.
        std::filesystem::copy_file(VideoFixture("ramp.webm"), "video/titles.webm",
                                   std::filesystem::copy_options::overwrite_existing);
        LoadProfiles({"Anna", "Bea"});
    }
    // The credits frame's index, from the grey the ramp video shows at that frame.
    int ShownFrame()
    {
        // The pixel holds blue in its lowest byte, then green, then red, so shifting by 0, 8 and
        // 16 gives the byte order the ramp decoder takes.
        const std::uint32_t pixel = Pixel(Draw(), 640, 400);
        const std::uint8_t bgra[4] = {std::uint8_t(pixel), std::uint8_t(pixel >> 8),
                                      std::uint8_t(pixel >> 16), 255};
        return RampIndexFromBgra(bgra);
    }
};

TEST_F(Credits, AfterTheGameTheMenuOpensTheCreditsOverItselfAtEveryRefresh)
{
    // OpenMenu cannot be used here: the request for the credits has to be made before the menu is
    // shown. The music handle is taken first, while the menu's music is not yet covered by the
    // credits.
    RefPtr<CMainMenuWindow> menu = new CMainMenuWindow;
    const int menuMusic = menu->GetMusicHandle();
    menu->SetShowCredits();
    ShowRoot(menu);
    auto* credits = ActiveAs<CAuthors>();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(XY(credits->GetPosition(true)), XY({0, 0}));
    EXPECT_EQ(credits->GetSize(), (gui::WidgetSize{1280, 800}));
    EXPECT_TRUE(IsPaused(menuMusic)) << "every other sound pauses under the credits";
    EXPECT_TRUE(AudioManager::Instance().IsPlaying(credits->GetMusicHandle()));
    EXPECT_FALSE(IsPaused(credits->GetMusicHandle()));

    // The two-second ramp at ten frames a second, over the whole screen, looping.
    EXPECT_EQ(ShownFrame(), 0);
    for (int i = 0; i < 5; ++i)
        Frame(100);
    EXPECT_EQ(ShownFrame(), 5);
    // 25 frames of 100 ms have now passed, and the ramp has 2 * 10 = 20 pictures, so 25 - 20 = 5
    // is shown again.
    for (int i = 0; i < 20; ++i)
        Frame(100);
    EXPECT_EQ(ShownFrame(), 5) << "past its end the video starts over and the credits stay";
    EXPECT_EQ(Active(), credits);

    ClickId("authors_ok");
    Frame(16);
    EXPECT_EQ(Active(), menu.Get());
    EXPECT_FALSE(IsPaused(menuMusic));
    // The sounds are counted only after 600 ms, which leaves the credits' music time to go.
    for (int i = 0; i < 6; ++i)
        Frame(100);
    EXPECT_EQ(Playing("MainMenu"), 1) << "the credits' own music went, the menu's plays on alone";

    // Another profile chosen: the credits come again.
    ClickId("change_player_button");
    ClickLine(ActiveAs<game::CProfilesWindow>()->GetList(), 1);
    ClickId("ok");
    Frame(16);
    EXPECT_NE(ActiveAs<CAuthors>(), nullptr);
}

TEST_F(Credits, AVideoThatDoesNotOpenShowsNothingAndStillCloses)
{
    std::filesystem::remove("video/titles.webm");
    RefPtr<CMainMenuWindow> menu = new CMainMenuWindow;
    menu->SetShowCredits();
    ShowRoot(menu);
    ASSERT_NE(ActiveAs<CAuthors>(), nullptr);
    Frame(100);
    // The pixels are not looked at; drawing only has to get through without a video.
    Draw();
    ClickId("authors_ok");
    Frame(16);
    EXPECT_EQ(Active(), menu.Get());
}

TEST_F(MainMenu, EachDamagedProfileIsReportedByNameOnce)
{
    // Both files must be there before LoadProfiles, which loads the store at its end. One has a
    // uid that is not a plain name, the other a volume that is not a number.
    WriteProfile("broken", "name=\"Zed\" uid=\"../../up\"");
    WriteProfile("garbled", "name=\"Yves\" uid=\"abcd1234\" sound_vol=\"loud\"");
    LoadProfiles({"Anna"});
    RefPtr<CMainMenuWindow> menu = OpenMenu();
    std::vector<WString> told;
    // Showing the menu brings the first notice and RefreshProfile the second. The RefreshProfile
    // after the second finds nothing left to tell, which the check on the active window below
    // relies on.
    for (int notice = 0; notice < 2; ++notice)
    {
        auto* window = ActiveAs<game::CDamageWindow>();
        ASSERT_NE(window, nullptr) << "notice " << notice;
        // Centred on the screen: (1280 - 300) / 2 = 490 and (800 - 100) / 2 = 350.
        EXPECT_EQ(XY(window->GetPosition(true)), XY({490, 350}));
        told.push_back(Find<gui::CLabelWidget>("lebel_profile")->GetText());
        ClickId("damage_ok");
        Frame(16);
        EXPECT_EQ(Active(), menu.Get());
        menu->RefreshProfile();
    }
    // Sorted so that the test does not depend on the order in which the store reports the
    // profiles.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<WString>{Wide("Yves"), Wide("Zed")}));
    EXPECT_EQ(Active(), menu.Get()) << "each damaged profile is told once";
    // The damaged files are kept under a new ending, and the good profile and the settings stay as
    // they were named.
    EXPECT_EQ(SavesFiles(), (std::vector<std::string>{"broken.prf.bad", "garbled.prf.bad", "prof000a.prf",
                                                      "settings.xml"}));
}
} // namespace
} // namespace hx::test
