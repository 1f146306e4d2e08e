// The tutorial in the running game window: a question asked by the script keeps it on or turns it
// off, its plain boxes darken the screen around their target and close at a press that goes on to
// the game, the difficulty turns it off, its arrow stands between box and target, and its saved
// record round-trips and refuses damaged values.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/engine/misc/TestNames.h"
#include "tests/game/WindowPixel.h"
#include "tests/game/interface/HudAppWorld.h"
#include "tests/game/interface/HudGame.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

// Each picture gets a flat colour of its own, so reading one pixel tells which picture is on top
// at that spot. All are fully opaque, so a finished fade gives exactly this colour.
constexpr std::uint32_t kBoxColour = 0xFF204060;
constexpr std::uint32_t kDarkColour = 0xFF000010;
constexpr std::uint32_t kEyeletColour = 0xFF406020;
// The fade test reads only the green byte of this colour, 0x50, and sets its bounds below it.
constexpr std::uint32_t kButtonColour = 0xFF305030;
// The target's bursts: forty sparks at a time, flying out from the target for half a second or so.
constexpr const char* kBurstParticles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<particles><particle id=\"part_contur\" "
    "tex_id=\"test_spark\" direction=\"0\" spread=\"6.28\" start_speed_min=\"20\" "
    "start_speed_max=\"70\" life_time_min=\"400\" life_time_max=\"800\" max_life_particles=\"120\" "
    "emission=\"40\" flags=\"4096\" size=\"0.5 0.5 0.5 0 0\" spin=\"0 0 0 0 0\" start_color=\"-1\" "
    "mid_color=\"-1\" end_color=\"-1\" var_color=\"0\" base_var_color=\"0\"/></particles>\n";
// The squares are 60 wide and start 100 apart, so they never overlap: 300 to 360, 400 to 460, and
// so on. At y 20 to 80 they also lie above a box centred on the screen.
constexpr int kQuestionX = 300;
constexpr int kBoxX = 400;
// Action blocks run once: a second question and a second box have their own squares.
constexpr int kQuestion2X = 500;
constexpr int kBox2X = 600;
constexpr int kStartY = 20;

// Builds a quest of one scene with four squares, each with an action that opens a question or a
// plain box. Every object and script needs an id of its own, hence T1 to T8. Both box actions
// carry the same values, so what differs between two presses comes from the tutorial's state and
// not from the script.
std::string TutorialQuest()
{
    const std::string objects =
        Square("question", "T1", kQuestionX, kStartY, 60) + Square("box", "T2", kBoxX, kStartY, 60) +
        Square("question2", "T3", kQuestion2X, kStartY, 60) + Square("box2", "T7", kBox2X, kStartY, 60);
    const std::string scripts =
        Action("question", "T4", "<TutorialDialog text=\"2601\"/>") +
        Action("box", "T5", "<TutorialBox p1=\"640\" p2=\"400\" p3=\"1030\" p4=\"630\" p5=\"2602\"/>") +
        Action("question2", "T6", "<TutorialDialog text=\"2601\"/>") +
        Action("box2", "T8", "<TutorialBox p1=\"640\" p2=\"400\" p3=\"1030\" p4=\"630\" p5=\"2602\"/>");
    // The guid S1 ties this entry to the scene_content below and has to be the same in both. The
    // scene measures 1280 by 800, which puts its middle at (640, 400), where the boxes stand.
    const std::string structure =
        "<Structure><level id=\"Block_0\"><scene id=\"hall0\" guid=\"S1\" flags=\"1\" "
        "size=\"1280 800\"/></level></Structure>\n";
    return qe::test::QuestXml(structure + "<scene_content guid=\"S1\"><objects>" + objects +
                              "</objects><scripts>" + scripts + "</scripts></scene_content>\n");
}

// Opens the game window on the quest above and drives it with clicks and timed frames. A test
// presses a square, lets the script open a box, then compares the tutorial's state with the pixels
// on the screen. The window, its interface and the tutorial are reached through m_Window.
class TutorialPlay : public HudAppWorld
{
protected:
    void SetUp() override
    {
        DeclareHudImages();
        // A static local is initialised once per process, while SetUp runs before each test. The
        // images therefore enter the global list once and are not added again by later tests.
        static const bool added = []
        {
            g_ExtraImages.push_back({"gui_gui_velmoria_tutorial_window", 500, 200, kBoxColour});
            g_ExtraImages.push_back({"gui_gui_velmoria_eyelet", 200, 200, kEyeletColour});
            g_ExtraImages.push_back({"gui_gui_velmoria_dark", 64, 64, kDarkColour});
            g_ExtraImages.push_back({"test_spark", 16, 16, 0xFFFFFFFF});
            return true;
        }();
        (void)added;
        GameAppWorld::SetUp();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before Load is called.
        std::ofstream("properties/particle.xml", std::ios::binary | std::ios::trunc) << kBurstParticles;
        misc::anim::CParticleLibrary::Instance().Load();
        RegisterGameCommands();
        // Scene and script data left from before are dropped first, so that OpenFresh starts from
        // the quest written here.
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(TutorialQuest());
        OpenFresh();
    }
    void TearDown() override
    {
        // The world with its window goes first and the particle library after it, so the library
        // is still loaded while the window is being taken down.
        HudAppWorld::TearDown();
        misc::anim::CParticleLibrary::Instance().Release();
    }
    // Looks the tutorial up through m_Window at each call, so a test that reopens the window gets
    // the new one and not a stale reference.
    CTutorial& Tutorial() { return m_Window->GetInterface().GetTutorial(); }
    // Advances in frames of 50 ms and rounds up: 120 ms gives three frames, 150 ms in all. Zero or
    // less runs no frame.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 50)
            Frame(1, 50);
    }
    // A press on a script square, then the box's fade-in.
    void Press(int x)
    {
        // Half of the 60-pixel side, so the click lands in the middle of the square.
        Click(x + 30, kStartY + 30);
        Run(CTutorial::kFadeMs + 100);
    }
    // Clicks the middle of the button and waits out the fade of the box. The rectangle is copied
    // before the click, because the button goes away with its box.
    void PressButton(const CMessagePopup& button)
    {
        const FloatRect r = button.GetButtonRect();
        Click(int(r.x + r.width / 2), int(r.y + r.height / 2));
        Run(CTutorial::kFadeMs + 100);
    }
    bool Busy() { return Level().IsScriptBusy(); }
};

// Drops the alpha byte, because Pixel returns only red, green and blue: 0xFF204060 becomes
// 0x204060.
constexpr std::uint32_t Rgb(std::uint32_t argb)
{
    return argb & 0xFFFFFFu;
}

TEST_F(TutorialPlay, TheQuestionIsAskedOnceThenPlainBoxesDarkenTheScreenAroundTheirTarget)
{
    ASSERT_EQ(Tutorial().GetState(), CTutorial::kModeOn);
    Press(kQuestionX);
    ASSERT_TRUE(Tutorial().IsBoxShown());
    EXPECT_TRUE(Tutorial().IsAsking());
    EXPECT_TRUE(Busy()) << "the script waits for the answer";
    // Thirty pixels below the top of a box 200 high and centred on y 400, which spans 300 to 500.
    EXPECT_EQ(Pixel(640, 330), Rgb(kBoxColour)) << "the question's box in the middle";
    Click(640, 330);
    Run(CTutorial::kFadeMs + 100);
    EXPECT_TRUE(Tutorial().IsBoxShown()) << "a press beside the buttons does nothing";

    PressButton(Tutorial().GetAcceptButton());
    // IsShowingBox turns false only when the fade-out is over. IsBoxShown is stricter on the way
    // in: it stays false until the fade-in has finished.
    EXPECT_FALSE(Tutorial().IsShowingBox());
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeOn);
    // The script learns of the closed box only when frames run, so its command needs a moment to
    // end.
    Frame(2);
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(Tutorial().IsAsking()) << "answered once, the next boxes are plain";

    Press(kBoxX);
    ASSERT_TRUE(Tutorial().IsBoxShown());
    EXPECT_EQ(Pixel(20, 20), Rgb(kDarkColour)) << "the screen darkened";
    // The eyelet is 200 by 200 around (1030, 630), so its top edge is at y 530 and this pixel lies
    // five below it.
    EXPECT_EQ(Pixel(1030, 530 + 5), Rgb(kEyeletColour)) << "the eyelet around the target";
    EXPECT_EQ(Pixel(640, 330), Rgb(kBoxColour));
    EXPECT_TRUE(Tutorial().HitTest(20, 20)) << "moves outside the window are swallowed";
    EXPECT_FALSE(Tutorial().HitTest(1030, 630)) << "moves inside it reach the game";

    // A press closes the box and is not taken, so it goes on to the game.
    EXPECT_FALSE(Tutorial().PreMouseDown(1030, 630));
    // The call above only starts the closing; the box is gone once the fade has run.
    Run(CTutorial::kFadeMs + 100);
    EXPECT_FALSE(Tutorial().IsShowingBox());
    EXPECT_NE(Pixel(20, 20), Rgb(kDarkColour));
    Frame(2);
    EXPECT_FALSE(Busy()) << "the box's command ends with it";
}

TEST_F(TutorialPlay, TheBoxTextIsDrawnFromItsFirstLetter)
{
    Press(kQuestionX);
    // The question is answered first, because otherwise the box pressed next would ask instead of
    // being plain.
    PressButton(Tutorial().GetAcceptButton());
    Press(kBoxX);
    ASSERT_TRUE(Tutorial().IsBoxShown());
    // The block font draws every glyph as a white block over the box.
    const graphics::CFont* font = hud::Font("font_20");
    const WChar* text = hud::String(hx::test::TestText(2602));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(text, nullptr);
    const FloatRect& box = Tutorial().GetBox();
    // Repeats the inset at which the box draws its text: 45 pixels at either side, hence 90 off
    // the width, and 3 up. A 500 by 200 box at (390, 300) gives a text area at (435, 297), 410
    // wide. It must follow any change to that inset, or the letter is sought in the wrong place.
    const IntRect textBox{std::int32_t(box.x + 45.0f), std::int32_t(box.y - 3.0f),
                          std::int32_t(box.width - 90.0f), std::int32_t(box.height)};
    IntRect first{};
    ASSERT_TRUE(
        m_App->GetRenderer().GetTextRender().GetCharPosition(*font, text, textBox, 0x248, 0, 0, first));
    bool drawn = false;
    // One white pixel is enough, as the box colour holds none. The scan stops at the first hit,
    // and an empty rectangle leaves drawn false, so the test fails.
    for (int y = first.y; y < first.y + first.height && !drawn; ++y)
        for (int x = first.x; x < first.x + first.width && !drawn; ++x)
            drawn = Pixel(x, y) == 0xFFFFFFu;
    EXPECT_TRUE(drawn) << "the first letter at " << first.x << "," << first.y;
}

TEST_F(TutorialPlay, ANewGameAsksAtItsFirstBoxAndAContinuedGameKeepsTheAnswer)
{
    ASSERT_EQ(Tutorial().GetState(), CTutorial::kModeOn) << "the game window sets the tutorial up";
    EXPECT_TRUE(Tutorial().IsAsking()) << "before any box";
    // Goes straight to a plain box without the question square, to show that the asking belongs to
    // the tutorial's state and not only to the question command.
    Press(kBoxX);
    ASSERT_TRUE(Tutorial().IsBoxShown());
    EXPECT_TRUE(Tutorial().IsAsking()) << "the first box, a plain one, asks";
    EXPECT_NE(Pixel(20, 20), Rgb(kDarkColour)) << "a question darkens nothing";
    PressButton(Tutorial().GetAcceptButton());
    Frame(2);
    // Has to hold before the save, since the capture is taken while the script is idle.
    ASSERT_FALSE(Busy());

    // Leaving writes the capture the idle script took after the answer.
    m_Window->WriteSaveFile();
    OpenAsRoot();
    Frame();
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeOn);
    EXPECT_FALSE(Tutorial().IsAsking()) << "the continued game does not ask again";
    // The first box's action has already run and does not run again in the continued game, so the
    // second square is pressed.
    Press(kBox2X);
    ASSERT_TRUE(Tutorial().IsBoxShown());
    EXPECT_FALSE(Tutorial().IsAsking());
    EXPECT_EQ(Pixel(20, 20), Rgb(kDarkColour)) << "a plain box darkens the screen";
}

TEST_F(TutorialPlay, DecliningTurnsOffThePlainBoxesUntilTheNextQuestion)
{
    Press(kQuestionX);
    PressButton(Tutorial().GetDeclineButton());
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeDeclined);
    EXPECT_FALSE(Tutorial().IsShowingBox()) << "a declined question fades out too";
    Frame(2);
    EXPECT_FALSE(Busy());

    Press(kBoxX);
    // The command must still end without a box, or the script would wait for a press that never
    // comes; the check after the frames covers that.
    EXPECT_FALSE(Tutorial().IsShowingBox()) << "no plain box while declined";
    Frame(2);
    EXPECT_FALSE(Busy());

    Press(kQuestion2X);
    EXPECT_TRUE(Tutorial().IsBoxShown()) << "the next question asks again";
    // Asking again turns the mode back on at once, before any answer is given.
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeOn);
}

TEST_F(TutorialPlay, DifficultyOneTurnsTheTutorialOffUntilAnotherDifficultyOpensABox)
{
    // The mode does not change here. It changes when the script next asks for a box, which is why
    // each difficulty is followed by a press.
    m_Store->SetDifficulty(1);
    Press(kBoxX);
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeOffByDifficulty);
    EXPECT_FALSE(Tutorial().IsShowingBox());
    Frame(2);
    EXPECT_FALSE(Busy()) << "the command ends at once";
    m_Store->SetDifficulty(2);
    Press(kBox2X);
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeOn);
    EXPECT_TRUE(Tutorial().IsBoxShown());
}

TEST_F(TutorialPlay, TheArrowStandsBetweenTheBoxAndItsTarget)
{
    // Without this the first Show would open a question instead of a plain box.
    Tutorial().SetAsking(false);
    const struct
    {
        float tx, ty;
        float ax, ay;
    } cases[] = {
        {640.0f, 100.0f, 640.0f, 225.0f},
        {100.0f, 400.0f, 225.0f, 400.0f},
        {640.0f, 400.0f, 640.0f, 400.0f}, // on the box centre: on the target, no direction
    };
    for (const auto& c : cases)
    {
        Tutorial().Show(640.0f, 400.0f, c.tx, c.ty, 2602, true);
        const FloatPoint at = Tutorial().GetArrowPosition();
        EXPECT_NEAR(at.x, c.ax, 0.01f) << c.tx << "," << c.ty;
        EXPECT_NEAR(at.y, c.ay, 0.01f) << c.tx << "," << c.ty;
        // With the target on the box centre the direction has no length, and dividing by that
        // length would give NaN.
        EXPECT_FALSE(std::isnan(Tutorial().GetArrowRotation()));
        const FloatRect eyelet = Tutorial().GetEyelet();
        EXPECT_EQ(eyelet.x + eyelet.width / 2, c.tx);
        EXPECT_EQ(eyelet.y + eyelet.height / 2, c.ty);
    }
    Tutorial().Show(640.0f, 400.0f, 640.0f, 100.0f, 2602, true);
    // Plus and minus pi are the same half turn, so only the size is compared.
    EXPECT_NEAR(std::abs(Tutorial().GetArrowRotation()), float(std::numbers::pi), 0.001f) << "pointing up";
}

// The unseen point needs |target - box centre| / 200 seconds to reach the target; then a burst goes
// off there, inside the clear window, and the point starts again.
TEST_F(TutorialPlay, APlainBoxsTargetIsMarkedByABurstOfSparksEachTimeThePointArrives)
{
    Tutorial().SetAsking(false);
    Tutorial().Show(640.0f, 400.0f, 1030.0f, 630.0f, 2602, true);
    ASSERT_TRUE(Tutorial().AreParticlesShown());
    // Counts the pixels near the target that are not the eyelet's colour. The square runs 60
    // pixels to each side, well inside the eyelet's 100, so without sparks the count is zero.
    const auto sparksDrawn = [&]
    {
        int lit = 0;
        for (std::uint32_t colour : Pixels(1030 - 60, 630 - 60, 120, 120))
            lit += colour != Rgb(kEyeletColour) ? 1 : 0;
        return lit;
    };
    // The offsets are 390 and 230, a distance of about 452.8, which at 200 per second takes about
    // 2264 ms.
    const double travelMs = std::hypot(1030.0 - 640.0, 630.0 - 400.0) / 200.0 * 1000.0;
    // Rounded up to whole frames this is 2000 ms, short of the arrival. The next 400 ms pass it by
    // about 100 ms, less than the shortest spark life of 400 ms, so all 40 sparks still live.
    Run(int(travelMs) - 300);
    EXPECT_EQ(Tutorial().GetParticles().GetBurst().GetParticleCount(), 0) << "not arrived yet";
    EXPECT_EQ(sparksDrawn(), 0);
    Run(400);
    EXPECT_EQ(Tutorial().GetParticles().GetBurst().GetParticleCount(), 40);
    EXPECT_GT(sparksDrawn(), 0) << "the burst is drawn over the clear window";
    // Longer than the longest spark life of 800 ms and shorter than a journey, so the count falls
    // to zero before the next burst.
    Run(1000);
    EXPECT_EQ(Tutorial().GetParticles().GetBurst().GetParticleCount(), 0) << "each burst dies down";
    Run(int(travelMs) - 950); // from the first arrival, one more journey and a little
    EXPECT_GT(Tutorial().GetParticles().GetBurst().GetParticleCount(), 0) << "the next arrival bursts again";

    // A question's box, or a box asked without particles, draws none.
    Tutorial().Show(640.0f, 400.0f, 1030.0f, 630.0f, 2602, false);
    // Longer than a whole journey, so a burst would have gone off by now, and any sparks of the
    // previous box have burnt out.
    Run(int(travelMs) + 100);
    EXPECT_EQ(sparksDrawn(), 0);
}

// The answer buttons stand on the box and fade in and out with it.
TEST_F(TutorialPlay, TheQuestionsButtonsFadeWithTheirBox)
{
    // Clicks directly instead of using Press, which would wait until the fade is over.
    Click(kQuestionX + 30, kStartY + 30);
    Run(250);
    const FloatRect r = Tutorial().GetAcceptButton().GetButtonRect();
    // The corner is kept as numbers, so the same pixel can be read after the button has gone.
    const int cornerX = int(r.x) + 4;
    const int cornerY = int(r.y) + 4;
    // The shift binds tighter than the mask, so 0x305030 gives 0x50.
    const auto green = [&] { return int(Pixel(cornerX, cornerY) >> 8 & 0xFFu); };
    ASSERT_FALSE(Tutorial().IsBoxShown());
    EXPECT_LT(green(), 0x50 - 8) << "half faded in";
    EXPECT_GT(green(), 0x10) << "but drawn";
    Run(CTutorial::kFadeMs);
    ASSERT_TRUE(Tutorial().IsBoxShown());
    EXPECT_EQ(Pixel(cornerX, cornerY), Rgb(kButtonColour));
    PressButton(Tutorial().GetAcceptButton());
    EXPECT_NE(Pixel(cornerX, cornerY), Rgb(kButtonColour)) << "gone with its box";
}

TEST_F(TutorialPlay, TheRecordRoundTripsAndDamagedOnesAreRefused)
{
    // Lays out the saved record: the ask flag and then the mode, each four bytes in the machine's
    // own byte order.
    const auto record = [](std::int32_t ask, std::int32_t mode)
    {
        std::vector<unsigned char> bytes(8);
        std::memcpy(bytes.data(), &ask, 4);
        std::memcpy(bytes.data() + 4, &mode, 4);
        return bytes;
    };
    const std::vector<unsigned char> declined = record(0, CTutorial::kModeDeclined);
    qe::CStateReader good(declined.data(), 8);
    ASSERT_TRUE(Tutorial().LoadState(good));
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeDeclined);
    qe::CStateWriter writer;
    // Allocates more than the eight bytes needed. The comparison stops at the writer's position,
    // so a record that is too long or too short fails as well.
    writer.Allocate(16);
    Tutorial().SaveState(writer);
    EXPECT_EQ(std::vector<unsigned char>(writer.GetData(), writer.GetData() + writer.GetPosition()),
              declined);

    // The declined mode loaded above stays in place through all these cases, so a refused record
    // that still changed the mode would show. The cut record holds the whole flag but only one
    // byte of the mode.
    const struct
    {
        std::vector<unsigned char> bytes;
        const char* what;
    } bad[] = {
        {record(0, 5), "mode 5"},
        {record(0, -1), "a negative mode"},
        {record(2, 1), "an ask flag of 2"},
        {std::vector<unsigned char>(declined.begin(), declined.begin() + 5), "a cut record"},
    };
    for (const auto& c : bad)
    {
        qe::CStateReader reader(c.bytes.data(), std::uint32_t(c.bytes.size()));
        EXPECT_FALSE(Tutorial().LoadState(reader)) << c.what;
        EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeDeclined) << c.what;
    }
    // Unlike the damaged records this one is accepted, yet the current mode stays.
    const std::vector<unsigned char> unavailable = record(1, CTutorial::kModeUnavailable);
    qe::CStateReader reader(unavailable.data(), 8);
    EXPECT_TRUE(Tutorial().LoadState(reader));
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeDeclined)
        << "a save from a game without the art changes no mode";
}
} // namespace
} // namespace hx::game::test
