// Person dialogs in the running game window, clicked through as a player would: the character's
// lines and the heroine's answers alternate until the dialog's last turn, each with its voice heard
// on the OpenAL loopback device (the character's voices a 441 Hz tone, the heroine's 882 Hz) and
// the voice before it stopped; the script waits for the end, and the character then stands in its
// idle look. Presses beside the answers change nothing and reach nothing below the dialog; a
// dialog is never captured for a save and a level start ends it.

#include "engine/core/CursorManager.h"
#include "engine/graphics/StringTable.h"
#include "engine/platform/window/Message.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "game/interface/Interface.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/game/interface/HudAppWorld.h"
#include "tests/game/interface/HudGame.h"

#include <cstring>
#include <set>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

// The squares are 60 pixels a side, so a press 30 right of and 30 below a corner hits the middle:
// the square of dialog 7 at (330, 50).
constexpr int kStartY = 20;
// Squares along the top row that start dialogs 7, 3 and 16 (none).
constexpr int kOneTurnX = 300;
constexpr int kThreeTurnsX = 400;
constexpr int kNoneX = 500;

// Builds a single scene in which each square has an action of the same id that runs one dialog
// command. For each of the two characters a film and a picture lie at the same offset, and the
// tests look both up by id to see which one is hidden.
std::string DialogQuest()
{
    const std::string objects =
        Square("kpp", "D1", kOneTurnX, kStartY, 60) + Square("hook", "D2", kThreeTurnsX, kStartY, 60) +
        Square("none", "D3", kNoneX, kStartY, 60) +
        "<video id=\"dez_say\" guid=\"D4\" video_id=\"video/none.webm\" color=\"-1\" offset=\"200 400\" "
        "size=\"96 96\"/>" +
        Picture("Dezhurnaya", "D5", "item_lamp", 200, 400, 100, 100) +
        "<video id=\"Kryuk_dial\" guid=\"D6\" video_id=\"video/none.webm\" color=\"-1\" offset=\"900 400\" "
        "size=\"96 96\"/>" +
        Picture("Kryuk", "D7", "item_chest", 900, 400, 100, 100);
    const std::string scripts = Action("kpp", "D8", "<dialog number=\"7\"/>") +
                                Action("hook", "D9", "<dialog number=\"3\"/>") +
                                Action("none", "DA", "<dialog number=\"16\"/>");
    // The scene's guid S1 is repeated on the scene content below, and its id hall0 is the path
    // prefix HiddenInScene puts before an object's id; a change to either has to be made in both
    // places.
    const std::string structure =
        "<Structure><level id=\"Block_0\"><scene id=\"hall0\" guid=\"S1\" flags=\"1\" "
        "size=\"1280 800\"/></level></Structure>\n";
    return qe::test::QuestXml(structure + "<scene_content guid=\"S1\"><objects>" + objects +
                              "</objects><scripts>" + scripts + "</scripts></scene_content>\n");
}

// Which voice the loopback device plays: the character's (441 Hz), the heroine's (882 Hz) or none.
enum class Voice
{
    None,
    Person,
    Heroine,
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Voice; failed comparisons then print the voice's name instead of a raw value.
void PrintTo(Voice voice, std::ostream* out)
{
    *out << (voice == Voice::Person ? "person" : voice == Voice::Heroine ? "heroine" : "none");
}

class PersonDialogPlay : public HudAppWorld
{
protected:
    // The loopback pool and the images are prepared before the game world is set up. The voices,
    // strings and quest follow it, but come before OpenFresh, so the level opens with everything
    // its dialogs refer to.
    void SetUp() override
    {
        sound::test::EnsureLoopbackPool();
        DeclareHudImages();
        // SetUp runs for each test, while g_ExtraImages outlives them; the static initialiser runs
        // once per process, so the five images are not appended again by the next test.
        static const bool added = []
        {
            g_ExtraImages.push_back({"screens_game_person_dialog", 64, 64, 0xFF302010});
            g_ExtraImages.push_back({"screens_game_hero_dialog", 64, 64, 0xFF102030});
            g_ExtraImages.push_back({"personazhi_vavevo", 120, 160, 0xFFE0C0A0});
            g_ExtraImages.push_back({"personazhi_kpp", 120, 160, 0xFF3060C0});
            g_ExtraImages.push_back({"personazhi_kruk", 120, 160, 0xFF404040});
            return true;
        }();
        (void)added;
        GameAppWorld::SetUp();
        DeclareVoices();
        WriteStrings();
        RegisterGameCommands();
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(DialogQuest());
        OpenFresh();
    }

    // Declares a sound for each voice name in the scripts of dialogs 3 and 7, with just two files
    // behind them. The tone alone then tells Heard who is speaking, whichever line it is.
    static void DeclareVoices()
    {
        fs::create_directories("sounds");
        fs::copy_file(sound::test::FixturePath("mono.ogg"), "sounds/person.ogg",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(sound::test::FixturePath("second.ogg"), "sounds/heroine.ogg",
                      fs::copy_options::overwrite_existing);
        std::string xml = "<?xml version=\"1.0\"?>\n<sounds>\n";
        for (const std::int32_t number : {3, 7})
        {
            const CPersonDialog::Script& script = *CPersonDialog::FindScript(number);
            // The opening line belongs to the character, so its voice starts this set and the
            // replies join it. Being sets, they give one declaration to a voice that several turns
            // of a dialog share.
            std::set<std::string> person = {script.opening.voice.c_str()};
            std::set<std::string> heroine;
            for (std::int32_t t = 0; t < script.turns; ++t)
                for (std::size_t k = 0; k < 2; ++k)
                {
                    heroine.insert(script.turn[std::size_t(t)].heroine[k].voice.c_str());
                    person.insert(script.turn[std::size_t(t)].replies[k].voice.c_str());
                }
            // Class template deduction turns both literals into const char*, so the two pairs have
            // the same type, as a braced list in a range-for needs, although the literals differ
            // in length.
            for (const auto& [names, file] : {std::pair{person, "person"}, std::pair{heroine, "heroine"}})
                for (const std::string& name : names)
                    xml += "<sound id=\"" + name + "\" file=\"sounds/" + file +
                           ".ogg\" group_template=\"voice\" volume=\"100\" repeat=\"1\" "
                           "max_concurrent_sound_play=\"-1\" concurrent_sound_play_delay=\"-1\"/>\n";
        }
        xml += "</sounds>\n";
        sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(xml.data(), xml.size(), "voices.xml"));
        AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
    }

    // Every line and answer of the two dialogs, "<id>" as its text.
    static void WriteStrings()
    {
        // A set, because the two scripts may use one text id in several places and the file should
        // hold each id once.
        std::set<std::int32_t> ids;
        for (const std::int32_t number : {3, 7})
        {
            const CPersonDialog::Script& script = *CPersonDialog::FindScript(number);
            ids.insert(script.opening.text.Get());
            for (std::int32_t t = 0; t < script.turns; ++t)
                for (std::size_t k = 0; k < 2; ++k)
                {
                    const CPersonDialog::Turn& turn = script.turn[std::size_t(t)];
                    ids.insert(
                        {turn.answers[k].Get(), turn.heroine[k].text.Get(), turn.replies[k].text.Get()});
                }
        }
        std::ofstream out("properties/strings.xml", std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n";
        for (const std::int32_t id : ids)
            out << "  <string id=\"" << id << "\">line " << id << "</string>\n";
        out << "</strings>\n";
        // The stream buffers its output, so it is closed before the table loads; otherwise the end
        // of the file could still be missing on disk.
        out.close();
        CStringTable::Instance().Load();
    }

    CPersonDialog& Dialog() { return Hud().GetPersonDialog(); }
    // A press and two frames: the answer's line starts on the second.
    void Click(int x, int y)
    {
        // The qualified name is needed: this method hides the base class's Click, and a plain call
        // would recurse without end.
        HudAppWorld::Click(x, y);
        Frame();
    }
    // Asks the dialog itself where answer k lies and presses the middle of that box: {400, 600,
    // 200, 30} gives (500, 615). A width of zero means the answer is not up, which fails here
    // before any press is made.
    void ClickAnswer(std::int32_t k)
    {
        const std::array<std::int32_t, 4> box = Dialog().GetAnswerClickBox(k);
        ASSERT_GT(box[2], 0) << "answer " << k << " is up";
        Click(box[0] + box[2] / 2, box[1] + box[3] / 2);
    }
    // What the loopback device plays over the next 100 ms, told by the tone's zero crossings.
    static Voice Heard()
    {
        // A tenth of a second of interleaved stereo. Even indices are the left channel, so the
        // loop below steps by two and compares each sample with the one two places on, counting a
        // crossing where the sign changes.
        const std::vector<std::int16_t> frames = sound::test::Render(sound::test::kRate / 10);
        int crossings = 0;
        int peak = 0;
        // The left channel, past the mixer's start ramp.
        for (std::size_t i = 2 * 400; i + 2 < frames.size(); i += 2)
        {
            // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int(frames[i])));
            crossings += (frames[i] < 0) != (frames[i + 2] < 0) ? 1 : 0;
        }
        // Loudness is judged first, since the crossings of near silence say nothing about a tone.
        // The limit of 108 further down lies halfway between the 72 and 144 crossings expected of
        // the two voices.
        if (peak < 500)
            return Voice::None;
        // Over about 82 ms: some 72 crossings at 441 Hz, 144 at 882 Hz.
        return crossings > 108 ? Voice::Heroine : Voice::Person;
    }
    // An object that is not found counts as hidden. Expecting false therefore also proves that the
    // object exists, while expecting true passes for a removed object as well as for a hidden one.
    bool HiddenInScene(const char* id)
    {
        const qe::CSceneObject* object =
            Level().FindObjectByPath(NameKey((std::string("hall0/") + id).c_str()));
        return object == nullptr || (object->GetState() & qe::CSceneObject::kHidden) != 0;
    }
};

// Each turn goes from the waiting answers to the heroine's line, then to the character's reply,
// and on to the next answers or the end. The opening line is different: its voice still plays
// while the first answers can already be pressed.
TEST_F(PersonDialogPlay, DialogsRunTurnByTurnWithTheirVoicesUntilTheirEnd)
{
    // The answers list needs one entry per turn of the script, because the dialog is expected to
    // have ended right after the loop. Dialog 3 takes 0, 1, 0, so both choices are used along one
    // run.
    const struct
    {
        std::int32_t number;
        int squareX;
        const char* video;
        const char* idle;
        std::vector<std::int32_t> answers;
    } cases[] = {
        {7, kOneTurnX, "dez_say", "Dezhurnaya", {1}},
        {3, kThreeTurnsX, "Kryuk_dial", "Kryuk", {0, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        const CPersonDialog::Script& script = *CPersonDialog::FindScript(c.number);
        Click(c.squareX + 30, kStartY + 30);
        ASSERT_EQ(Hud().GetMode(), CInterface::kModePersonDialog);
        ASSERT_TRUE(Dialog().IsRunning());
        EXPECT_EQ(Dialog().GetShownText(), script.opening.text.Get());
        EXPECT_EQ(Heard(), Voice::Person) << "the opening line";
        EXPECT_TRUE(HiddenInScene(c.video)) << "the talking film waits while the dialog is up";
        EXPECT_FALSE(HiddenInScene(c.idle));
        for (std::size_t t = 0; t < c.answers.size(); ++t)
        {
            SCOPED_TRACE(t);
            const std::int32_t k = c.answers[t];
            const CPersonDialog::Turn& turn = script.turn[t];
            ASSERT_EQ(Dialog().GetState(), CPersonDialog::kStateAnswers);
            ClickAnswer(k);
            EXPECT_EQ(Dialog().GetState(), CPersonDialog::kStateHeroineLine);
            EXPECT_EQ(Dialog().GetShownText(), turn.heroine[std::size_t(k)].text.Get());
            EXPECT_EQ(Heard(), Voice::Heroine) << "the heroine's answer, the line before it stopped";
            // A spoken line is moved on by a press anywhere, so this point and the one at the end
            // of the turn are simply far apart and not taken from an answer's box.
            Click(50, 700);
            EXPECT_EQ(Dialog().GetState(), CPersonDialog::kStatePersonLine);
            EXPECT_EQ(Dialog().GetShownText(), turn.replies[std::size_t(k)].text.Get());
            EXPECT_EQ(Heard(), Voice::Person) << "the reply";
            EXPECT_TRUE(Level().IsScriptBusy()) << "the script waits for the dialog";
            // After the last turn this press ends the dialog; before that it brings up the next
            // turn's answers, which the next pass asserts first.
            Click(1200, 100);
        }
        EXPECT_EQ(Dialog().GetState(), CPersonDialog::kStateEnded);
        EXPECT_FALSE(Dialog().IsRunning());
        EXPECT_EQ(Heard(), Voice::None) << "the last reply clicked away stops its voice";
        Frame(2);
        EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
        EXPECT_FALSE(Level().IsScriptBusy());
        EXPECT_TRUE(HiddenInScene(c.video));
        EXPECT_FALSE(HiddenInScene(c.idle)) << "the character stays in its idle look";
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PersonDialogPlay, AnAnswerIsChosenWhereItLightsUpWithTheHandOverItAndNothingElseIsChosen)
{
    Click(kOneTurnX + 30, kStartY + 30);
    ASSERT_EQ(Dialog().GetState(), CPersonDialog::kStateAnswers);
    // The box is x, y, width, height, so its last column and row are one less than the sum: {400,
    // 600, 200, 30} ends at 599 and 629.
    const std::array<std::int32_t, 4> box = Dialog().GetAnswerClickBox(0);
    ASSERT_GT(box[2], 0);
    const int left = box[0];
    const int right = box[0] + box[2] - 1;
    const int top = box[1];
    const int bottom = box[1] + box[3] - 1;
    // Every point that lights the answer up takes the press, and the pointer is the hand there. The
    // window is smaller than the design, so the points keep clear of the edges by what a window
    // pixel spans.
    const struct
    {
        // Lit points lie two pixels inside both edges of a corner, unlit ones three pixels outside
        // along one axis. With the box {400, 600, 200, 30}, (597, 602) lights up and (602, 600)
        // does not.
        int x, y;
        bool on;
    } cases[] = {
        {left, top - 3, false},        {left + 2, top + 2, true}, {right - 2, top + 2, true},
        {right + 3, top, false},       {left - 3, bottom, false}, {left + 2, bottom - 2, true},
        {right - 2, bottom - 2, true}, {left, bottom + 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The move travels through the window as a message, so highlight and cursor are updated
        // the usual way. The press below goes straight to the HUD, because its return value is
        // part of the check.
        Send(msg::MouseMove, 0, At(c.x, c.y));
        Frame();
        EXPECT_EQ(Dialog().IsAnswerHighlighted(0), c.on);
        EXPECT_EQ(CCursorManager::Instance().GetCursor(),
                  c.on ? CCursorManager::kHand : CCursorManager::kPointer)
            << "no hourglass while the conversation waits for an answer";
        EXPECT_TRUE(Hud().OnMouseDown(c.x, c.y)) << "the dialog takes every press";
        EXPECT_EQ(Dialog().GetState(),
                  c.on ? CPersonDialog::kStateHeroineLine : CPersonDialog::kStateAnswers);
        // A press on a lit point has moved the dialog on to the heroine's line, so the waiting
        // state is restored for the next point.
        Dialog().SetState(CPersonDialog::kStateAnswers);
    }
}

// Two ways to finish without playing the turns: a number with no script, which must release the
// waiting script and return to play mode, and a level start in the middle of a conversation, which
// must also silence the voice.
TEST_F(PersonDialogPlay, ANumberWithoutADialogEndsAtOnceAndALevelStartEndsARunningOne)
{
    Click(kNoneX + 30, kStartY + 30);
    Frame(2);
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    EXPECT_FALSE(Dialog().IsRunning());
    EXPECT_FALSE(Level().IsScriptBusy());
    EXPECT_EQ(CPersonDialog::FindScript(-1), nullptr);
    EXPECT_EQ(CPersonDialog::FindScript(CPersonDialog::kDialogCount), nullptr);

    Click(kOneTurnX + 30, kStartY + 30);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModePersonDialog);
    EXPECT_FALSE(m_Window->SaveState()) << "a dialog in progress never goes into a save";
    ASSERT_TRUE(m_Window->StartLevelByIndex(0));
    Frame(2);
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay) << "the new level's presses reach it";
    EXPECT_FALSE(Dialog().IsRunning());
    EXPECT_EQ(Heard(), Voice::None);
}
} // namespace
} // namespace hx::game::test
