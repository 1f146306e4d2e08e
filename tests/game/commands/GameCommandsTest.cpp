// The game's script commands run by the real quest engine in a real game window: each scene command
// and each command on the say box, the cursor's object and the interface modes, clicked from the
// action blocks of a level written as quest XML, with wrong pair counts doing nothing.
#include "game/commands/GameCommands.h"

#include "game/interface/ActiveObject.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/Interface.h"
#include "game/interface/SayBoxPanel.h"
#include "tests/game/GameWorld.h"

#include <filesystem>
#include <fstream>

namespace hx::game::test
{
namespace
{
// A hall with one clickable square per case (x 0..1199 in steps of 100, y 0..99), a second row of
// objects to act on (y 200..299), and a yard.
struct Clickable
{
    // Names both the square and its action block; Click looks it up under "hall/".
    const char* id;
    // The XML of the commands that a click on the square runs.
    const char* commands;
};

// The place in the table sets the square's x and the number in its guids, so a new entry belongs
// at the end if the others are to stay where they are.
const Clickable kClickables[] = {
    {"c_open", "<open_scene scene=\"yard\"/>"},
    {"c_open2", "<open_scene scene=\"yard\" x=\"1\"/>"},
    {"c_toggle", "<hog_toggle object=\"box\"/>"},
    {"c_toggle2", "<hog_toggle object=\"box\" unused=\"1\"/>"},
    {"c_toggle_none", "<hog_toggle object=\"nothing\"/>"},
    {"c_cursor_off", "<Cursor_switch_OFF/>"},
    {"c_cursor_on_attr", "<Cursor_switch_ON x=\"1\"/>"},
    {"c_cursor_on", "<Cursor_switch_ON/>"},
    {"c_say", "<say text=\"7\"/>"},
    {"c_say_box", "<say_box font=\"font_14\" object=\"box\" text=\"8\"/>"},
    {"c_close_say_box", "<close_say_box/>"},
    {"c_say_box_none", "<say_box font=\"font_14\" object=\"nothing\" text=\"8\"/>"},
    {"c_hide_hud", "<HideHud/>"},
};
const Clickable kSecondRow[] = {
    {"c_take", "<take_to_cursor form=\"\" object=\"key\"/>"},
    {"c_take_form", "<take_to_cursor form=\"card\" object=\"key\"/>"},
    {"c_take_none", "<take_to_cursor form=\"\" object=\"nothing\"/>"},
    {"c_take_no_form", "<take_to_cursor form=\"nothing\" object=\"key\"/>"},
    {"c_clear", "<ClearActivObject/>"},
    {"c_hide_hud_attr", "<HideHud x=\"1\"/>"},
    {"c_score", "<sequence><add_score n=\"5\"/><sleep ms=\"100\"/></sequence>"},
    {"c_sleep", "<sleep ms=\"100\"/>"},
    {"c_portrait", "<say_personazh name=\"1\" person=\"lena\" text=\"2\"/>"},
    {"c_cut", "<cut_scene name=\"nobody\"/>"},
    {"c_done", "<complete_level/>"},
    {"c_help", "<open_help object=\"box\" text=\"5\"/>"},
    {"c_help_none", "<open_help object=\"nothing\" text=\"5\"/>"},
    {"c_hide_help", "<hide_help/>"},
    {"c_print_hog", "<print_hog text=\"3\"/>"},
};

// The guid letters keep the two rows apart: O and A for the first, P and B for the second, X for
// the objects acted on. For instance c_take_no_form, with index 3 in its table, becomes square P3
// at 300, 400 with block B3.
std::string HallContent()
{
    std::string objects;
    std::string scripts;
    int i = 0;
    for (const Clickable& c : kClickables)
    {
        objects += Square(c.id, "O" + std::to_string(i), i * 100, 0);
        scripts += Action(c.id, "A" + std::to_string(i), c.commands);
        ++i;
    }
    int j = 0;
    for (const Clickable& c : kSecondRow)
    {
        objects += Square(c.id, "P" + std::to_string(j), j * 100, 400);
        scripts += Action(c.id, "B" + std::to_string(j), c.commands);
        ++j;
    }
    objects += Square("box", "X1", 0, 200, 60) +
               "<image id=\"key\" guid=\"X2\" vis=\"true\" p=\"220 220\" py=\"-20 -20 20 -20 20 20 -20 20\"/>"
               "<image id=\"card\" guid=\"X3\" vis=\"true\" p=\"320 220\" py=\"-20 -20 20 -20 20 20 -20 20\"/>";
    // The yard and the tower get empty contents, so each scene named in the structure has an
    // entry.
    return "<scene_content guid=\"S1\"><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>\n<scene_content guid=\"S2\"><objects/><scripts/></scene_content>\n"
           "<scene_content guid=\"T1\"><objects/><scripts/></scene_content>\n";
}

// The second level is there for complete_level, which needs somewhere to go.
std::string CommandsQuest()
{
    const std::string structure =
        "<Structure><level id=\"Block_0\"><scene id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
        "<scene id=\"yard\" guid=\"S2\" size=\"1280 800\"/></level>"
        "<level id=\"Block_1\"><scene id=\"tower\" guid=\"T1\" flags=\"1\" size=\"1280 800\"/></level></Structure>\n";
    return qe::test::QuestXml(structure + HallContent());
}

class GameCommands : public GameWorld
{
protected:
    void SetUp() override
    {
        // The base sets up the world first. Scene and script data are then freed before this quest
        // is written, so that nothing loaded earlier mixes with it, and the save is removed so
        // that Open starts the level afresh.
        GameWorld::SetUp();
        RegisterGameCommands();
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(CommandsQuest());
        fs::remove(SavePath());
        Open();
        Frame();
        // Throws away the messages of the start-up, so that a test reads only its own.
        Shown();
    }
    // A click on the named square, then a frame.
    void Click(const char* id)
    {
        const qe::CSceneObject* object = Level().FindObjectByPath(NameKey((std::string("hall/") + id).c_str()));
        ASSERT_NE(object, nullptr) << id;
        Frame(); // the window takes no click in the frame after a busy one
        const FloatPoint at = object->GetPosition();
        const gui::WidgetPoint point{std::int32_t(at.x) + 20, std::int32_t(at.y) + 20};
        // The widget tree's two passes: the hit pass, then the mask pass.
        m_Window->OnMouseMove(point, 0, false);
        m_Window->OnMouseDown(point, 0, 0, false);
        m_Window->OnMouseDown(point, 0, 0, true);
        m_Window->OnMouseUp(point, 0, 0, false);
        Frame();
    }
    // Frames until the script rests, at most limit.
    int FramesUntilIdle(int limit = 200)
    {
        int frames = 0;
        while (Level().IsScriptBusy() && frames < limit)
        {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Gives an empty string when there is no top view or it holds no scene.
    std::string TopScene()
    {
        const qe::CSceneView* view = m_Window->GetSceneStack().GetTopView();
        return view != nullptr && view->GetScene() != nullptr ? std::string(view->GetScene()->GetId().View()) : "";
    }
    // A missing object gives all bits set, so a check that a bit is clear fails for it.
    std::uint32_t State(const char* id)
    {
        const qe::CSceneObject* object = Level().FindObjectByPath(NameKey((std::string("hall/") + id).c_str()));
        return object != nullptr ? object->GetState() : 0xFFFFFFFFu;
    }
    CSayBoxPanel& SayBox() { return m_Window->GetInterface().GetSayBox(); }
    CActiveObject& Held() { return m_Window->GetInterface().GetActiveObject(); }
};

TEST_F(GameCommands, OpenSceneOpensTheSceneAndTwoPairsDoNothing)
{
    // The form with two pairs goes first, while the hall is still on top, so that an opened yard
    // would show.
    Click("c_open2");
    EXPECT_EQ(TopScene(), "hall");
    Click("c_open");
    Frame(60);
    EXPECT_EQ(TopScene(), "yard");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GameCommands, HogToggleFlipsTheInactiveBitAndTwiceRestoresIt)
{
    const std::uint32_t before = State("box");
    Click("c_toggle");
    EXPECT_EQ(State("box"), before ^ qe::CSceneObject::kInactive);
    // Unlike open_scene, this command accepts a further pair and still toggles, which brings the
    // box back to its first state. A missing object changes nothing and is not reported.
    Click("c_toggle2");
    EXPECT_EQ(State("box"), before) << "the second pair is not read";
    Click("c_toggle_none");
    EXPECT_EQ(State("box"), before);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GameCommands, TheCursorSwitchesOnlyWithoutPairs)
{
    ASSERT_TRUE(m_Window->GetGameCursor().IsSwitching());
    Click("c_cursor_off");
    EXPECT_FALSE(m_Window->GetGameCursor().IsSwitching());
    // Tried while switching is off, because only then would a wrongly accepted command be seen.
    Click("c_cursor_on_attr");
    EXPECT_FALSE(m_Window->GetGameCursor().IsSwitching());
    Click("c_cursor_on");
    EXPECT_TRUE(m_Window->GetGameCursor().IsSwitching());
}

TEST_F(GameCommands, SayShowsTheTextAndSayBoxPlacesItOnTheObject)
{
    Click("c_say");
    EXPECT_EQ(SayBox().GetLastTextId(), 7);
    Click("c_say_box");
    EXPECT_TRUE(SayBox().IsBoxShown());
    // Closed before the missing object is tried, so that the box could only be showing again
    // through that command.
    Click("c_close_say_box");
    EXPECT_FALSE(SayBox().IsBoxShown());
    // Clears any earlier messages, as the check below expects exactly one.
    Shown();
    Click("c_say_box_none");
    EXPECT_FALSE(SayBox().IsBoxShown());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: Object not found 'nothing'."});
}

TEST_F(GameCommands, SayPersonazhKeepsTheScriptBusyWhileThePortraitShows)
{
    Click("c_portrait");
    EXPECT_TRUE(SayBox().IsPortraitShown());
    // The script must still be busy after these frames, so a command placed after this one would
    // have to wait for the portrait.
    Frame(30);
    EXPECT_TRUE(Level().IsScriptBusy()) << "the command lasts while the portrait shows";
}

TEST_F(GameCommands, TakeToCursorHoldsTheObjectHiddenAndClearDropsIt)
{
    // An empty form is allowed and the key is held without one. While held it is hidden in its
    // scene, and dropping it shows it again.
    Click("c_take");
    ASSERT_FALSE(Held().IsEmpty());
    EXPECT_EQ(std::string(Held().GetName().View()), "hall/key");
    EXPECT_NE(State("key") & qe::CSceneObject::kHidden, 0u);
    Click("c_clear");
    EXPECT_TRUE(Held().IsEmpty());
    EXPECT_EQ(State("key") & qe::CSceneObject::kHidden, 0u);

    // The failing cases run with nothing held, so anything they took by mistake would be noticed.
    Click("c_take_none");
    EXPECT_TRUE(Held().IsEmpty());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: Object not found 'nothing'."});
    Click("c_take_no_form");
    EXPECT_TRUE(Held().IsEmpty()) << "a missing form takes nothing";
    // The name in this message is the form's: the object "key" does exist.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: Object not found 'nothing'."});
    Click("c_take_form");
    EXPECT_FALSE(Held().IsEmpty());
}

TEST_F(GameCommands, HideHudPushesTheHiddenModeOnlyWithoutPairs)
{
    // Comes first because the mode is still the play mode, which a refused command has to leave
    // alone.
    Click("c_hide_hud_attr");
    EXPECT_EQ(m_Window->GetInterface().GetMode(), CInterface::kModePlay);
    Click("c_hide_hud");
    EXPECT_EQ(m_Window->GetInterface().GetMode(), CInterface::kModeHidden);
}

TEST_F(GameCommands, AddScoreDelaysTheSleepAfterItByOneFrame)
{
    // Both counts start after the one frame that Click runs itself and both sleeps last 100 ms, so
    // what is left between them is the frame that add_score takes in the sequence.
    Click("c_score");
    const int withScore = FramesUntilIdle();
    Click("c_sleep");
    const int plain = FramesUntilIdle();
    EXPECT_EQ(withScore, plain + 1);
}

TEST_F(GameCommands, AnUnknownCutSceneEndsTheCommandAtItsFirstUpdate)
{
    Shown();
    Click("c_cut");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: Can't find 'nobody' cutscene in properties/cutscenes.xml."});
    // The message has already come during the click, and the script may stay busy for one more
    // frame at most.
    EXPECT_LE(FramesUntilIdle(), 1);
}

TEST_F(GameCommands, OpenHelpShowsTheFrameAtAnObjectAndHideHelpClosesIt)
{
    CHelpFrame& help = m_Window->GetInterface().GetHelpFrame();
    // The missing object is tried while the frame is closed. It is passed over in silence, where
    // say_box reports an error for the same mistake.
    Click("c_help_none");
    EXPECT_FALSE(help.IsShown());
    Click("c_help");
    EXPECT_TRUE(help.IsShown());
    Click("c_hide_help");
    EXPECT_FALSE(help.IsShown());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GameCommands, AKeywordWhosePartIsNotInTheGameYetFinishesWithoutAMessage)
{
    // The command must be over within the click's own frame, so that a script using it is not held
    // up.
    Click("c_print_hog");
    EXPECT_FALSE(Level().IsScriptBusy());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GameCommands, CompleteLevelStartsTheNextLevelAtTheNextFrame)
{
    Click("c_done");
    // Click ends with a frame, so the next level may already have been started by now; either
    // state is accepted here, and one further frame must settle it.
    EXPECT_TRUE(m_Window->IsLevelCompleted() || LevelName() == "Block_1");
    Frame();
    EXPECT_EQ(LevelName(), "Block_1");
}
} // namespace
} // namespace hx::game::test
