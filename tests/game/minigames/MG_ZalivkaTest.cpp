// The stencil painting played through the manager: the press sound, which controls answer in
// which state, the slide and the roller's wait, what one pass paints and stores, the 50th layer,
// the drawing of the stencils, layers, roller and buttons, the pointer's hand, the solver's six
// passes and the completion after the stencil has slid out.

#include "game/minigames/MG_Zalivka.h"

#include "tests/game/minigames/ToyScenes.h"

namespace hx::game::test
{
namespace
{
// Registers flat-coloured pictures under the names the puzzle draws by, so that one pixel of a
// drawn frame tells which picture lies there. The tests then click, wait and read the slide, the
// roller's offset, the layers and the value and colour of each part. A painting pass has a fixed
// order: choose a stencil and a colour, slide the stencil in, roll, and slide it back out. Clicks
// sent out of that order are mostly ignored, so the waits between them matter.
constexpr const char* kPrefix = "dream_koridor_son_1_koridor_mg_";
// The position in this list is the stencil's index, as used by LayerColour and by the clicks on
// the layout's stencils.
constexpr const char* kWords[] = {"zemlya", "alisa",  "nebo", "zemlya_listya", "listya_2",
                                  "zayatc", "listya", "sun",  "alisa_2"};
// The position in this list is the colour's index, from 0 for green to 5 for grey_blue.
constexpr const char* kColourWords[] = {"green", "light_green", "yellow", "broun", "pink", "grey_blue"};
constexpr std::uint32_t kNextColour = 0xFF00A0A0u;
constexpr std::uint32_t kNextPressedColour = 0xFF00FFFFu;
constexpr std::uint32_t kBigColour = 0xFF202020u;
constexpr std::uint32_t kRollerColour = 0xFF603010u;

// Gives each pair of stencil and colour its own pixel value. Bits 16 to 23 hold stencil * 25 + 5
// and bits 8 to 15 hold colour * 40 + 5; both reach 205 at most, so neither spills into its
// neighbour. Stencil 2 in colour 4 gives 55 and 165, which is 0xFF37A540.
std::uint32_t LayerColour(int stencil, int colour)
{
    return 0xFF000040u | std::uint32_t(stencil * 25 + 5) << 16 | std::uint32_t(colour * 40 + 5) << 8;
}

class StencilPainting : public MinigameWorld
{
public:
    // The extra pictures are listed before the base set-up runs, so that the list is complete by
    // then.
    static void SetUpTestSuite()
    {
        auto add = [](const std::string& name, int w, int h, std::uint32_t colour) {
            s_ExtraImages.push_back({kPrefix + name, w, h, colour});
        };
        add("pravaya_1", 100, 50, kNextColour);
        add("pravaya_2", 100, 50, kNextPressedColour);
        add("levaya_1", 100, 50, 0xFFA000A0u);
        add("levaya_2", 100, 50, 0xFFFF00FFu);
        // The small pictures are numbered from 1, while stencils are indexed from 0: stencil 0 is
        // drawn with number 1.
        for (int n = 1; n <= 9; ++n)
        {
            add("small_traf_trafaret_s_" + std::to_string(n), 30, 20, 0xFF808080u);
            add("small_traf_podsvet_trafaret_s_" + std::to_string(n), 30, 20, 0xFFFFFF00u);
        }
        for (int s = 0; s < 9; ++s)
        {
            add(std::string("big_traf_") + kWords[s], 100, 100, kBigColour);
            for (int c = 0; c < 6; ++c)
            {
                // One layer picture breaks the naming pattern: stencil 7 in colour 1 is spelled
                // with a capital "Sun", while its other five colours use "sun".
                const bool odd = s == 7 && c == 1;
                add(odd ? std::string("col_traf_Sun_light_green")
                        : std::string("col_traf_") + kWords[s] + "_" + kColourWords[c],
                    20, 20, LayerColour(s, c));
            }
        }
        // Rollers follow the order of the colours, but the last one is spelled "drey_blue", so
        // these names cannot be built from kColourWords.
        for (const char* roller : {"valik_green", "valik_light_green", "valik_yellow", "valik_broun",
                                   "valik_pink", "valik_drey_blue"})
            add(roller, 40, 400, kRollerColour);
        for (const char* swatch : {"col_traf_zeleny", "col_traf_svetlo_zeleny", "col_traf_zhelty",
                                   "col_traf_korichnevy", "col_traf_rozovy", "col_traf_goluboy"})
            add(swatch, 8, 8, 0xFFFFFFFFu);
        MinigameWorld::SetUpTestSuite();
    }

    void StartPainting() { Start("MIzalivka", StencilScene()); }
    CMG_Zalivka& Puzzle()
    {
        auto* puzzle = Get<CMG_Zalivka>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    void ClickAt(FloatPoint p) { Click(p.x, p.y); }
    // A part's value is the index of the stencil that last painted it plus one, and 0 means
    // unpainted: stencil 7 leaves 8.
    std::vector<int> Values()
    {
        std::vector<int> values;
        for (int part = 0; part < CMG_Zalivka::kPartCount; ++part)
            values.push_back(Puzzle().GetPartValue(part));
        return values;
    }
    // Here the colour's index is stored as it is, so 0 is green and an unpainted part has to be
    // -1.
    std::vector<int> Colours()
    {
        std::vector<int> colours;
        for (int part = 0; part < CMG_Zalivka::kPartCount; ++part)
            colours.push_back(Puzzle().GetPartColour(part));
        return colours;
    }

    StencilLayout m_Layout = DefaultStencilLayout();
};

TEST_F(StencilPainting, EveryPressInIdlePlaysTheSoundAndNoPressIsTaken)
{
    StartPainting();
    // The order matters: next needs a chosen stencil and ends the idle state, so it comes last.
    const FloatPoint presses[] = {{600, 700}, m_Layout.stencil[3], m_Layout.colour[2], kStencilNext};
    for (const FloatPoint& p : presses)
        EXPECT_FALSE(Click(p.x, p.y));
    EXPECT_EQ(m_Hud.sounds, std::vector<std::string>(4, "MiDoska_BadHod"));
    EXPECT_EQ(Puzzle().GetState(), CMG_Zalivka::State::kSlidingIn);
    // This fifth press comes during the slide: it makes no sound, and colour 2 from the third
    // press stays chosen.
    ClickAt(m_Layout.colour[0]);
    EXPECT_EQ(m_Hud.sounds.size(), 4u) << "while the stencil slides nothing answers";
    EXPECT_EQ(Puzzle().GetSelectedColour(), 2);
}

TEST_F(StencilPainting, ControlsAnswerOnlyWhenTheirTimeHasCome)
{
    StartPainting();
    ClickAt(kStencilNext);
    EXPECT_EQ(Puzzle().GetState(), CMG_Zalivka::State::kIdle) << "no stencil chosen: next does nothing";
    ClickAt(m_Layout.roller);
    EXPECT_EQ(Puzzle().GetState(), CMG_Zalivka::State::kIdle) << "no stencil over the picture: no roll";

    ClickAt(m_Layout.stencil[4]);
    EXPECT_EQ(Puzzle().GetSelectedStencil(), 4);
    ClickAt(m_Layout.stencil[7]);
    EXPECT_EQ(Puzzle().GetSelectedStencil(), 7) << "the stencils' areas lie apart";
    ClickAt(kStencilNext);
    // Long enough for the slide to have begun but not to have ended, so the offset lies strictly
    // between its two ends.
    Wait(160);
    EXPECT_GT(Puzzle().GetSlide(), 0.0f);
    EXPECT_LT(Puzzle().GetSlide(), CMG_Zalivka::kSlideIn);
    Wait(kStencilSlideMs);
    // Exact equality holds because the slide stops on its end value and does not overshoot it.
    EXPECT_EQ(Puzzle().GetSlide(), CMG_Zalivka::kSlideIn);
    ClickAt(m_Layout.stencil[1]);
    EXPECT_EQ(Puzzle().GetSelectedStencil(), 7) << "a stencil is chosen only while none is out";
    ClickAt(m_Layout.colour[5]);
    EXPECT_EQ(Puzzle().GetSelectedColour(), 5) << "a colour at any time";

    ClickAt(m_Layout.roller);
    EXPECT_EQ(Puzzle().GetState(), CMG_Zalivka::State::kRollerWaiting);
    // Just short of the 500 ms wait, so the roller must not have moved yet; the first movement
    // after it is a whole 25.
    Wait(480);
    EXPECT_EQ(Puzzle().GetRollerOffset(), 0.0f) << "the roller waits half a second";
    ASSERT_TRUE(StepUntil([&] { return Puzzle().GetRollerOffset() > 0.0f; }, 5));
    EXPECT_EQ(Puzzle().GetRollerOffset(), 25.0f);
    ASSERT_TRUE(StepUntil([&] { return Puzzle().GetState() == CMG_Zalivka::State::kIdle; }, 60));
    // Stencil 7 covers parts 7 and 10, which take the value 7 + 1 = 8 and the colour 5; the other
    // ten parts stay unpainted.
    EXPECT_EQ(Values(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 8, 0}));
    EXPECT_EQ(Colours(), (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, 5, -1, -1, 5, -1}));

    ClickAt(kStencilBack);
    Wait(kStencilSlideMs);
    EXPECT_EQ(Puzzle().GetSlide(), 0.0f);
    // Reset empties the picture and drops the chosen stencil to -1, but the colour goes back to 0,
    // since there is no state without a colour here.
    ClickAt(m_Layout.reset);
    EXPECT_EQ(Values(), std::vector<int>(12, 0));
    EXPECT_EQ(Colours(), std::vector<int>(12, -1));
    EXPECT_EQ(Puzzle().GetSelectedStencil(), -1);
    EXPECT_EQ(Puzzle().GetSelectedColour(), 0);
}

TEST_F(StencilPainting, TheSameStencilAgainRecoloursItsLayerAndAnotherAddsOne)
{
    StartPainting();
    const struct
    {
        int stencil, colour, top;
    } passes[] = {{2, 0, 0}, {2, 3, 0}, {0, 3, 1}, {2, 1, 2}, {2, 4, 2}};
    // A pass is compared with the top layer only. The second pass repeats stencil 2 and recolours
    // layer 0; the fourth uses stencil 2 again, but stencil 0 is on top by then, so it adds layer
    // 2.
    for (const auto& pass : passes)
    {
        SCOPED_TRACE(std::to_string(pass.stencil) + " in " + std::to_string(pass.colour));
        PaintStencilPass(*this, m_Layout, pass.stencil, pass.colour);
        EXPECT_EQ(Puzzle().GetTopLayer(), pass.top);
    }
    // Stencil 2 painted parts 0 to 8 last. Parts 9 to 11 lie outside it and keep value 1 and
    // colour 3 from the pass with stencil 0.
    EXPECT_EQ(Values(), (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1}));
    EXPECT_EQ(Colours(), (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3}));
    const auto frame = DrawFrame();
    EXPECT_EQ(At(frame, 653, 82), LayerColour(2, 4)) << "the top layer is drawn last";
}

TEST_F(StencilPainting, AFiftiethLayerSaysSoAndStartsThePictureAgain)
{
    StartPainting();
    // The stencils alternate because a repeat would only recolour. The 49 passes fill layers 0 to
    // 48 and end on stencil 0, since 48 is even.
    for (int pass = 0; pass < 49; ++pass)
        PaintStencilPass(*this, m_Layout, pass % 2, 3);
    EXPECT_EQ(Puzzle().GetTopLayer(), 48);
    EXPECT_TRUE(m_Hud.said.empty());
    PaintStencilPass(*this, m_Layout, 0, 3);
    EXPECT_EQ(Puzzle().GetTopLayer(), 48) << "the same stencil as the top adds nothing";
    PaintStencilPass(*this, m_Layout, 1, 3);
    EXPECT_EQ(m_Hud.said, (std::vector<std::int32_t>{647}));
    // The top layer reads 0 after one pass and also after a restart, so the values below are what
    // show that the picture is empty.
    EXPECT_EQ(Puzzle().GetTopLayer(), 0);
    EXPECT_EQ(Values(), std::vector<int>(12, 0));
    EXPECT_EQ(Puzzle().GetSelectedStencil(), -1);
    EXPECT_EQ(Puzzle().GetSlide(), 0.0f);
}

TEST_F(StencilPainting, StencilsLayersRollerAndButtonsAreDrawnWhereTheyBelong)
{
    StartPainting();
    auto frame = DrawFrame();
    EXPECT_EQ(At(frame, 232, 560), 0xFF808080u) << "a small stencil";
    EXPECT_EQ(At(frame, 347, 541), kNextColour);
    // At rest the roller's top is at -325 and it is 400 high, so its last row is 74: row 70 is on
    // it and row 80 is below it.
    EXPECT_EQ(At(frame, 626, 70), kRollerColour) << "the green roller's foot";
    EXPECT_NE(At(frame, 626, 80), kRollerColour);

    ClickAt(m_Layout.stencil[0]);
    // The pointer now rests on the next button, which makes it change to its pressed picture
    // without a click.
    Move(350, 545);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, 347, 541), kNextPressedColour) << "hovered";
    EXPECT_EQ(At(frame, 232, 560), 0xFFFFFF00u) << "the chosen one highlighted";
    EXPECT_EQ(At(frame, 292, 81), kBigColour) << "its big stencil beside the picture";

    ClickAt(kStencilNext);
    Wait(kStencilSlideMs);
    ClickAt(m_Layout.roller);
    // The wait before rolling, then ten frames of 16 ms, which catches the roller on its way down.
    Wait(CMG_Zalivka::kRollerWaitMs + 10 * 16);
    frame = DrawFrame();
    // The slide moves the stencil 361 to the right. The extra 50 puts the probe beyond the 20 px
    // wide layer picture at 653, so only the stencil can give this colour.
    EXPECT_EQ(At(frame, 292 + 361 + 50, 81), kBigColour) << "slid over the picture";
    // The roller's top is at its offset minus 325, and 399 further down is the last of its 400
    // rows.
    EXPECT_EQ(At(frame, 626, Puzzle().GetRollerOffset() - 325 + 399), kRollerColour) << "rolled down";
    Wait(kStencilRollMs);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, 292 + 361 + 50, 81), kBigColour);
    ClickAt(kStencilBack);
    Wait(kStencilSlideMs);
    frame = DrawFrame();
    // No colour was clicked, so the pass used colour 0. The layer can be read here only after the
    // stencil has slid away.
    EXPECT_EQ(At(frame, 653, 82), LayerColour(0, 0)) << "the ground layer in green";
}

TEST_F(StencilPainting, TheHandShowsOverButtonsColoursResetAndTheRollerWhenItCanRoll)
{
    StartPainting();
    // The small stencils can be clicked but show no hand, and the roller shows none until a
    // stencil is over the picture.
    const struct
    {
        FloatPoint at;
        bool hand;
    } cases[] = {{kStencilNext, true},   {kStencilBack, true},         {m_Layout.colour[3], true},
                 {m_Layout.reset, true}, {m_Layout.stencil[2], false}, {m_Layout.roller, false},
                 {{600, 700}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Move(int(c.at.x), int(c.at.y)), c.hand) << c.at.x << ", " << c.at.y;
    ClickAt(m_Layout.stencil[2]);
    ClickAt(kStencilNext);
    Wait(kStencilSlideMs);
    EXPECT_TRUE(Move(int(m_Layout.roller.x), int(m_Layout.roller.y)));
}

TEST_F(StencilPainting, SixPassesPaintThePictureAndItCompletesAfterTheStencilHasGone)
{
    StartPainting();
    // Plays all but the last pass; that one is done by hand below so that the moment of winning
    // can be observed.
    for (std::size_t i = 0; i + 1 < kStencilPasses.size(); ++i)
        PaintStencilPass(*this, m_Layout, kStencilPasses[i][0], kStencilPasses[i][1]);
    EXPECT_FALSE(Puzzle().IsWon());
    CMG_Zalivka& puzzle = Puzzle();
    ClickAt(m_Layout.stencil[1]);
    ClickAt(m_Layout.colour[4]);
    ClickAt(kStencilNext);
    Wait(kStencilSlideMs);
    ClickAt(m_Layout.roller);
    // The picture is won while the stencil still covers it, and solved comes only after the
    // stencil has slid out by itself, with no click on back.
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsWon(); }, 200));
    // Later passes paint over earlier ones: the four parts with value 2 come from the last pass,
    // made with stencil 1.
    EXPECT_EQ(Values(), (std::vector<int>{4, 3, 4, 2, 2, 4, 2, 8, 6, 2, 1, 6}));
    EXPECT_FALSE(puzzle.IsSolved()) << "the stencil slides out first";
    EXPECT_EQ(m_Hud.pops, 0);
    // A stencil click between winning and solving must change nothing, so stencil 1 stays chosen.
    ClickAt(m_Layout.stencil[0]);
    EXPECT_EQ(puzzle.GetSelectedStencil(), 1);
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 30));
    EXPECT_EQ(puzzle.GetSlide(), 0.0f);
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(StencilPainting, ADirectExecutionCompletesItAndGivesTheModeBackOnce)
{
    StartPainting();
    Puzzle().Skip();
    // The second call must have no effect, or the HUD mode would be given back twice; leaving for
    // the hall must not add another return either.
    Puzzle().Skip();
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(StencilPainting, TheSolverPaintsItToTheEnd)
{
    StartPainting();
    PlayStencils(*this, m_Layout);
    Wait(200);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
}
} // namespace
} // namespace hx::game::test
