// A puzzle that converts its points plays in its scene's coordinates whatever view shows it: the
// nine pieces in the running game, fed real window messages, through the identity, a miniscene's
// frame (an offset) and a main view that stretches a small scene to twice its size. Each takes,
// carries, draws, sends back and places the pieces at the same scene points, and solves.

#include "engine/platform/window/Message.h"
#include "game/MinigameManager.h"
#include "game/MinigameRegistration.h"
#include "game/interface/Interface.h"
#include "game/minigames/MG_Magnit.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "tests/game/GameWorld.h"
#include "tests/game/WindowPixel.h"
#include "tests/game/interface/HudGame.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <ostream>
#include <sstream>
#include <string>

namespace hx::game::test
{
namespace
{
namespace msg = platform::msg;

constexpr std::uint32_t kPieceColour = 0xFFE02020u;

struct ViewCase
{
    const char* name;
    int sceneWidth;
    int sceneHeight;
    int flags;         // 2: a framed miniscene
    FloatPoint origin; // where the scene's (0, 0) lands on the screen
    float scale;
};

void PrintTo(const ViewCase& view, std::ostream* out)
{
    *out << view.name;
}

// A point as the failure messages show it; equal texts are equal points to the float.
std::string Text(FloatPoint p)
{
    std::ostringstream out;
    out << p.x << "," << p.y;
    return out.str();
}

// Pieces in a row near the bottom of a 640 x 400 board, their places on a 3 x 3 grid above.
float PieceX(int piece)
{
    return 40.0f + 60.0f * float(piece);
}
constexpr float kPieceY = 280.0f;
float PlaceX(int piece)
{
    return 250.0f + 60.0f * float(piece % 3);
}
float PlaceY(int piece)
{
    return 60.0f + 60.0f * float(piece / 3);
}

std::string ImageXml(const std::string& id, const char* image, float x, float y, float size,
                     bool hidden = false)
{
    static int guid = 0;
    return "<image id=\"" + id + "\" guid=\"VI" + std::to_string(++guid) + "\" image_id=\"" + image +
           "\" offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\" size=\"" +
           std::to_string(size) + " " + std::to_string(size) + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           "/>";
}

std::string AreaXml(const std::string& id, float x, float y, float size)
{
    static int guid = 0;
    auto point = [](float px, float py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    const float h = size / 2.0f;
    return "<area id=\"" + id + "\" guid=\"VA" + std::to_string(++guid) + "\">" + point(x - h, y - h) +
           point(x + h, y - h) + point(x + h, y + h) + point(x - h, y + h) + "</area>";
}

// A hall to start in and the puzzle's scene of the case's size and flags, whose block's output
// shows "prize".
std::string ViewQuest(const ViewCase& view)
{
    std::string objects = ImageXml("Texture_Fon", "view_board", 320, 10, 8) +
                          ImageXml("Texture_Contur", "view_board", 300, 10, 8) +
                          ImageXml("prize", "view_board", 20, 10, 8, true);
    for (int i = 0; i < 9; ++i)
    {
        objects += ImageXml("imgTake" + std::to_string(i), "view_piece", PieceX(i), kPieceY, 40);
        objects += AreaXml("areaPut" + std::to_string(i), PlaceX(i), PlaceY(i), 50);
    }
    return qe::test::QuestXml(
        "<Structure><level id=\"Block_0\"><scene id=\"hall0\" guid=\"VS1\" flags=\"1\" size=\"1280 800\"/>"
        "<scene id=\"puzzle\" guid=\"VS2\" flags=\"" +
        std::to_string(view.flags) + "\" size=\"" + std::to_string(view.sceneWidth) + " " +
        std::to_string(view.sceneHeight) +
        "\"/></level></Structure>\n"
        "<scene_content guid=\"VS1\"><objects/><scripts/></scene_content>\n"
        "<scene_content guid=\"VS2\"><objects>" +
        objects +
        "</objects><scripts><minigame_block id=\"game\" guid=\"VM1\" minigame=\"MG_Magnit\"/>"
        "<auto_action_block id=\"after\" guid=\"VB1\"><unblock_inputs><i guid=\"VM1\"/></unblock_inputs>"
        "<commands><show object=\"prize\"/></commands></auto_action_block></scripts></scene_content>\n");
}

class PuzzleThroughAView : public GameAppWorld,
                           public PuzzleInput,
                           public ::testing::WithParamInterface<ViewCase>
{
protected:
    void SetUp() override
    {
        DeclareHudImages();
        if (g_ExtraImages.back().id != "view_piece")
        {
            g_ExtraImages.push_back({"view_board", 8, 8, 0xFFFFFFFFu});
            g_ExtraImages.push_back({"view_piece", 40, 40, kPieceColour});
        }
        GameAppWorld::SetUp();
        RegisterMinigames();
        RegisterGameCommands();
        GetSceneData().Free();
        qe::GetScriptData().Free();
        WriteQuest(ViewQuest(GetParam()));
        fs::remove(SavePath());
        OpenAsRoot();
        Frame();
        Shown();
        m_Window->GetSceneStack().OpenSceneByName(NameKey("puzzle"));
        // The zoom of a miniscene and the scene's opening settle first.
        Frame(60);
    }

    // --- PuzzleInput, in the puzzle scene's points: window messages at the window pixel the GUI
    // maps nearest to the screen point the top view shows that scene point at. The window does not
    // say whether the minigame took a press.
    void Step(double ms = 16) override { Frame(1, ms); }
    bool Move(int x, int y) override
    {
        Send(msg::MouseMove, 0, AtScene(x, y));
        return false;
    }
    bool Down(int x, int y) override
    {
        Send(msg::LButtonDown, platform::mk::LButton, AtScene(x, y));
        return false;
    }
    bool Up(int x, int y) override
    {
        Send(msg::LButtonUp, 0, AtScene(x, y));
        Frame();
        return false;
    }

    qe::CSceneView& TopView() const { return *m_Window->GetSceneStack().GetTopView(); }
    FloatPoint ToScreen(float x, float y) const { return TopView().SceneToScreen({x, y}); }
    // Keeps the design point the GUI delivers for the pixel (a unit or two off where the window is
    // smaller than the design space).
    std::intptr_t AtScene(int x, int y)
    {
        const FloatPoint screen = ToScreen(float(x), float(y));
        const platform::Point pixel = ToWindow(int(screen.x), int(screen.y));
        m_Pointer = m_App->GetGuiManager().WindowToRoot({pixel.x, pixel.y});
        return platform::MakeLParam(pixel.x, pixel.y);
    }
    // Where the pointer of the last message stands in the scene, through the top view.
    FloatPoint PointerInScene() const
    {
        return TopView().ScreenToScene({float(m_Pointer.x), float(m_Pointer.y)});
    }
    // The colour drawn in the last frame at the screen point of a scene point, without alpha.
    std::uint32_t PixelAtScene(float x, float y) const
    {
        const FloatPoint screen = ToScreen(x, y);
        return DesignPixel(m_App->GetGuiManager(), int(screen.x), int(screen.y));
    }
    CMG_Magnit* Puzzle() const
    {
        CMinigameManager& manager = m_Window->GetMinigameManager();
        return manager.GetHeldCount() > 0 ? dynamic_cast<CMG_Magnit*>(manager.GetHeld(0)) : nullptr;
    }
    FloatPoint PieceAt(int piece)
    {
        return Level()
            .FindObjectByPath(NameKey(("puzzle/imgTake" + std::to_string(piece)).c_str()))
            ->GetPosition();
    }

    gui::WidgetPoint m_Pointer;
};

const ViewCase kViews[] = {
    {"Identity", 1280, 800, 0, {0.0f, 0.0f}, 1.0f},
    // Centred in the design space above the interface's bar.
    {"MinisceneFrame", 640, 400, 2, {320.0f, 170.0f}, 1.0f},
    {"MainViewStretchedTwice", 640, 400, 0, {0.0f, 0.0f}, 2.0f},
};

TEST_P(PuzzleThroughAView, ThePiecesAreTakenCarriedDrawnAndPlacedAtTheSameScenePoints)
{
    const ViewCase& view = GetParam();
    ASSERT_EQ(std::string(TopView().GetScene()->GetId().View()), "puzzle");
    EXPECT_EQ(Text(ToScreen(0, 0)), Text(view.origin)) << "the view the case names";
    EXPECT_EQ(ToScreen(100, 100).x - view.origin.x, 100.0f * view.scale);
    ASSERT_NE(Puzzle(), nullptr);
    EXPECT_EQ(m_Window->GetInterface().GetMode(), CInterface::kModeMinigame);

    Click(PieceX(2), kPieceY);
    EXPECT_EQ(Puzzle()->GetHeld(), 2);
    Move(150, 150);
    Frame();
    const FloatPoint pointer = PointerInScene();
    EXPECT_NEAR(pointer.x, 150.0f, 2.0f);
    EXPECT_NEAR(pointer.y, 150.0f, 2.0f);
    EXPECT_EQ(Text(PieceAt(2)), Text(pointer)) << "the piece follows the pointer in the scene";
    EXPECT_EQ(PixelAtScene(150, 150), kPieceColour & 0xFFFFFFu) << "and is drawn under it";
    EXPECT_NE(PixelAtScene(PieceX(2), kPieceY), kPieceColour & 0xFFFFFFu) << "gone from where it lay";

    Click(PlaceX(3), PlaceY(3));
    EXPECT_EQ(Puzzle()->GetHeld(), -1) << "another piece's place";
    EXPECT_EQ(Text(PieceAt(2)), Text({PieceX(2), kPieceY})) << "back where it lay";
    EXPECT_FALSE(Puzzle()->IsPlaced(2));

    for (int piece = 0; piece < 9; ++piece)
    {
        SCOPED_TRACE(piece);
        Click(PieceX(piece), kPieceY);
        ASSERT_NE(Puzzle(), nullptr);
        EXPECT_EQ(Puzzle()->GetHeld(), piece);
        Click(PlaceX(piece), PlaceY(piece));
        EXPECT_EQ(Text(PieceAt(piece)), Text({PlaceX(piece), PlaceY(piece)}));
    }
    EXPECT_TRUE(StepUntil([&] { return !Hidden("puzzle/prize"); }, 60)) << "solved: its block's output ran";
    EXPECT_EQ(m_Window->GetMinigameManager().GetHeldCount(), 0u);
    EXPECT_EQ(m_Window->GetInterface().GetMode(), CInterface::kModePlay) << "its mode given back once";
    EXPECT_TRUE(Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Each, PuzzleThroughAView, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& info)
                         { return std::string(info.param.name); });
} // namespace
} // namespace hx::game::test
