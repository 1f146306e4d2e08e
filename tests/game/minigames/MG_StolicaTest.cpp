// The flags played through the manager: where a dropped flag ends (its own country, another
// one, an occupied one, a flagless one, no country), the carried flag following the pointer over
// the map only, the country pictures as drawn while a flag is carried, and every flag carried home
// to its country completing the block once.

#include "game/minigames/MG_Stolica.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "tests/game/minigames/AtticScenes.h"

namespace hx::game::test
{
namespace
{
using namespace flags;

// Plays the flag puzzle in a MinigameWorld. The helpers look their objects up at each call and
// keep nothing, so one test may call Start several times without holding on to objects of an
// earlier scene.
class Flags : public MinigameWorld
{
public:
    // EXPECT is used here because GoogleTest's fatal ASSERT macros return without a value and so
    // compile only in functions returning void.
    CMG_Stolica& Puzzle()
    {
        auto* puzzle = Get<CMG_Stolica>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // A flag and its country's picture share the name "Texture_" plus the country. The picture is
    // reached through the scene's "Flags" group, the flag itself through Object in FlagAt, and the
    // two are shown and hidden independently.
    qe::CSceneObject* Picture(int country)
    {
        return m_Level->FindScene(NameKey("puzzle"))
            ->GetGroup(NameKey("Flags"))
            ->FindChild(NameKey((std::string("Texture_") + kCountries[country]).c_str()));
    }
    FloatPoint FlagAt(int flag)
    {
        return Object((std::string("Texture_") + kCountries[flag]).c_str())->GetPosition();
    }
    // A flag on a country lies 20 above the country's centre, so a centre at y 300 gives a drop
    // point at y 280. A flag sent home gets no such offset.
    static FloatPoint DropPoint(int country)
    {
        return {CountryCentre(country).x, CountryCentre(country).y - 20};
    }
    // Compares without any tolerance, so a flag even a fraction of a pixel away counts as being
    // elsewhere.
    static bool Same(FloatPoint a, FloatPoint b) { return a.x == b.x && a.y == b.y; }
};

TEST_F(Flags, ADroppedFlagLiesOnAFreeCountryAndGoesHomeFromAnOccupiedOneOrFromNowhere)
{
    // Flags and countries share one index, so a flag is at home on the country with its own
    // number. Country 10 is a valid target although no flag belongs to it.
    struct Case
    {
        const char* what;
        int flag;
        Point to;
        int lies; // the country it lies on, -1 home
        // Whether the country's own picture is expected to show, which happens only when the flag
        // lies on its own country.
        bool picture;
    } const cases[] = {
        {"its own country", 2, CountryCentre(2), 2, true},
        {"another country", 2, CountryCentre(5), 5, false},
        {"a country with no flag", 2, CountryCentre(10), 10, false},
        {"between the fields", 2, {CountryCentre(0).x + 105, CountryCentre(0).y}, -1, false},
        {"the occupied country", 4, CountryCentre(0), -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Stolica", FlagsScene());
        ASSERT_TRUE(Boxes().empty());
        // Flag 0 goes home first in each case. That makes country 0 the occupied one for the last
        // case and lets every case check that a flag already placed is not disturbed.
        CarryFlag(*this, 0, CountryCentre(0));
        Step();
        ASSERT_EQ(Puzzle().GetCountryFlag(0), 0);
        CarryFlag(*this, c.flag, c.to);
        EXPECT_EQ(Puzzle().GetFlagInHand(), -1);
        EXPECT_EQ(Puzzle().GetFlagCountry(c.flag), c.lies);
        // An expected country of -1 selects the flag's home point, which is compared as it is,
        // without the 20 that DropPoint takes off.
        EXPECT_TRUE(Same(FlagAt(c.flag), c.lies >= 0 ? DropPoint(c.lies)
                                                     : FloatPoint{FlagHome(c.flag).x, FlagHome(c.flag).y}));
        // The flag stays visible wherever it ends, while the picture of the same name shows only
        // for a right drop.
        EXPECT_FALSE(kit::IsHidden(Object((std::string("Texture_") + kCountries[c.flag]).c_str())));
        EXPECT_EQ(!kit::IsHidden(Picture(c.flag)), c.picture);
        if (c.picture)
        {
            EXPECT_TRUE(Same(Picture(c.flag)->GetPosition(), DropPoint(c.flag)));
        }
        EXPECT_EQ(Puzzle().GetCountryFlag(0), 0) << "the flag already there stays";
        EXPECT_FALSE(Puzzle().IsSolved());
        // Called by hand so that each case begins with a fresh Start. GoogleTest calls TearDown
        // once more after the test body, so it has to bear a repeated call.
        TearDown();
    }
}

TEST_F(Flags, AFlagOnAWrongCountryBlocksItUntilPickedUpAgain)
{
    Start("MG_Stolica", FlagsScene());
    // Flag 1 takes country 3, so flag 3 finds its own country occupied although no right flag lies
    // there.
    CarryFlag(*this, 1, CountryCentre(3));
    Step();
    CarryFlag(*this, 3, CountryCentre(3));
    Step();
    EXPECT_EQ(Puzzle().GetFlagCountry(3), -1) << "sent home";
    // Picked up from the map, the flag frees its country.
    const FloatPoint onMap = FlagAt(1);
    // The press goes to where the flag lies, read from the object, and not to the centre of the
    // country.
    EXPECT_TRUE(Click(onMap.x, onMap.y));
    EXPECT_EQ(Puzzle().GetFlagInHand(), 1);
    EXPECT_EQ(Puzzle().GetCountryFlag(3), -1);
    // Brazil has index 1, so this is the shadow of the flag now in hand.
    EXPECT_TRUE(kit::IsHidden(Object("Shadow_Brazil")));
    Step();
    // Flag 1 is now put on its own country, which leaves country 3 empty for the next carry.
    Move(int(CountryCentre(1).x), int(CountryCentre(1).y));
    EXPECT_TRUE(Click(CountryCentre(1).x, CountryCentre(1).y));
    Step();
    // The same carry that sent flag 3 home above succeeds now, so the block came only from the
    // flag lying there.
    CarryFlag(*this, 3, CountryCentre(3));
    EXPECT_EQ(Puzzle().GetFlagCountry(3), 3);
    EXPECT_FALSE(Click(640, 760)) << "nothing in hand, no flag there";
}

TEST_F(Flags, TheCarriedFlagFollowsThePointerOverTheMapOnly)
{
    Start("MG_Stolica", FlagsScene());
    EXPECT_FALSE(Move(300, 300)) << "nothing carried";
    ASSERT_TRUE(Click(FlagHome(5).x, FlagHome(5).y));
    // The cases sit on both sides of the map's edges: x from 180 to 1099 and y from 0 to 649 are
    // followed, while 179, 1100 and 650 are already outside.
    struct Case
    {
        int x, y;
        bool follows;
    } const cases[] = {
        {180, 0, true}, {1099, 649, true}, {179, 300, false}, {1100, 300, false}, {600, 650, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // Brings the flag to a known place on the map first, so a move that is not followed leaves
        // it at 640, 300 and not where the previous case put it.
        Move(640, 300);
        // The move is taken even outside the map; only the flag's position tells whether it was
        // followed.
        EXPECT_TRUE(Move(c.x, c.y));
        EXPECT_EQ(Same(FlagAt(5), {float(c.x), float(c.y)}), c.follows);
    }
    // The pointer is left outside the map, so the flag itself is still at an older place when the
    // press comes. The drop must use the coordinates of the press.
    Move(1200, 300);
    EXPECT_TRUE(Click(CountryCentre(5).x, CountryCentre(5).y)) << "dropped where the press lands";
    EXPECT_EQ(Puzzle().GetFlagCountry(5), 5);
}

TEST_F(Flags, WhileAFlagIsCarriedItAndEveryCountrysPictureAreDrawnEachWithItsOwnFade)
{
    // The two colours tell in the frame read back whether a pixel came from a country's picture or
    // from a flag.
    constexpr std::uint32_t kPicture = 0xFF00FF00u;
    constexpr std::uint32_t kFlag = 0xFFFF0000u;
    Start("MG_Stolica", FlagsScene());
    // With flag 0 at home, country 0 has a picture that the scene shows by itself, to set against
    // the hidden ones below.
    CarryFlag(*this, 0, CountryCentre(0));
    Step();
    // Pictures the scene keeps hidden, put where they can be seen: Brazil's plain, Japon's faded
    // out, Canada's half faded.
    Picture(1)->SetPosition(DropPoint(1).x, DropPoint(1).y);
    Picture(10)->SetPosition(DropPoint(10).x, DropPoint(10).y);
    Picture(10)->SetFade(0.0f);
    Picture(11)->SetPosition(DropPoint(11).x, DropPoint(11).y);
    Picture(11)->SetFade(0.5f);
    auto frame = DrawFrame();
    EXPECT_NE(At(frame, DropPoint(1).x, DropPoint(1).y), kPicture) << "nothing carried: nothing of its own";

    // Picking up flag 1 is what switches the extra drawing on; the same point of Brazil's picture
    // was checked just before without it.
    ASSERT_TRUE(Click(FlagHome(1).x, FlagHome(1).y));
    Move(700, 500);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, 700, 500), kFlag) << "the flag in hand";
    // Flag 0 and its picture share the drop point, so the pixel is read 30 to the left of it, off
    // the flag's centre.
    EXPECT_EQ(At(frame, DropPoint(0).x - 30, DropPoint(0).y), kPicture) << "Australia's, shown by its flag";
    EXPECT_EQ(At(frame, DropPoint(1).x, DropPoint(1).y), kPicture) << "hidden in the scene, drawn all the same";
    // Drawing the picture must not unhide the object, otherwise it would stay on the map once the
    // flag is dropped.
    EXPECT_TRUE(kit::IsHidden(Picture(1)));
    EXPECT_NE(At(frame, DropPoint(10).x, DropPoint(10).y), kPicture) << "a fade of 0 draws nothing";
    // The picture with fade 0 leaves the background untouched, so this pixel serves as the
    // background for the half-faded one. That relies on the ground having the same colour at both
    // points.
    const std::uint32_t ground = At(frame, DropPoint(10).x, DropPoint(10).y);
    const std::uint32_t half = At(frame, DropPoint(11).x, DropPoint(11).y);
    // Each colour channel is checked by itself, and the alpha byte is left out. If the ground's
    // green were 64, the expected green would be (255 + 64) / 2 = 159.5, and the tolerance of 3
    // takes up rounding.
    for (const int shift : {0, 8, 16})
    {
        const double mixed = (double((kPicture >> shift) & 0xFFu) + double((ground >> shift) & 0xFFu)) / 2;
        EXPECT_NEAR(double((half >> shift) & 0xFFu), mixed, 3.0) << "half faded, channel at bit " << shift;
    }
}

TEST_F(Flags, EveryFlagOnItsCountrySolvesItOnce)
{
    Start("MG_Stolica", FlagsScene());
    CMG_Stolica& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    PlayFlags(*this);
    EXPECT_TRUE(puzzle.IsSolved());
    // The mode is popped at the moment of solving, while the prize is only checked after the next
    // step. Counting again there shows that the update does not pop a second time.
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_FALSE(Click(DropPoint(3).x, DropPoint(3).y)) << "a solved map takes nothing";
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(Flags, ActivationShowsThePanelAndLeavingGivesTheModeAndTheHintObjectBack)
{
    Start("MG_Stolica", FlagsScene());
    CMG_Stolica& puzzle = Puzzle();
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(m_Hud.title, CMG_Stolica::kTitleId);
    EXPECT_TRUE(m_Hud.skipShown);
    EXPECT_TRUE(m_Hud.panelShown);
    // A flag is picked up before leaving, so that the return can show that the flag in hand
    // survives a change of scene.
    ASSERT_TRUE(Click(FlagHome(4).x, FlagHome(4).y));
    Show("hall");
    // Leaving takes back the mode 3 that activation pushed, so the list is empty again.
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(puzzle.GetHintObject(""), Object("Texture_Fon"));
    Show("puzzle");
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(puzzle.GetFlagInHand(), 4) << "still carried";
    EXPECT_TRUE(Click(CountryCentre(4).x, CountryCentre(4).y));
    EXPECT_EQ(puzzle.GetFlagCountry(4), 4);
}

TEST_F(Flags, TheBlocksDirectExecutionCompletesIt)
{
    Start("MG_Stolica", FlagsScene());
    Get<CMG_Stolica>()->Skip();
    EXPECT_TRUE(m_Hud.modes.empty()) << "the mode its activation pushed goes with it";
    Step();
    EXPECT_TRUE(PrizeShown());
    // Leaving a scene normally pops the mode, so after a skip that has already popped it the count
    // must stay at 1.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1) << "and only once";
}

TEST_F(Flags, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("MG_Stolica", FlagsScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test
