/*
 * Shows levels through scene views on a real GL device and checks single pixels, the animation
 * clock and the life of video players. Quest XML is turned into level data, a level is built from
 * that, and a view is given one of its scenes to update and draw. Level must run before Find,
 * since Find searches the level just built. The image ids in the XML are those registered by the
 * shared suite setup, and the tests are skipped where no GL context can be had.
 */
#include "qe/SceneView.h"

#include "engine/core/MessageBox.h"
#include "engine/core/TimeSystem.h"
#include "engine/core/TimerGroup.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/VideoObject.h"
#include "tests/qe/QuestXmlFixture.h"
#include "tests/qe/SceneObjectWorld.h"

#include <string>
#include <vector>

namespace qe
{
namespace
{
// 32 x 24 pixels, one second.
const std::string kVideo = std::string(HX_VIDEO_FIXTURES) + "/small.webm";

// A level built from quest XML by the real builders, drawn through views on the GL device.
class SceneViewDrawTest : public test::SceneObjectWorld
{
protected:
    // Joins the scene list and the scene contents into one quest and builds the level from it. The
    // record is found inside m_Image, so the bytes are kept in the fixture and not in a local.
    CLevel& Level(const std::string& structure, const std::string& contents)
    {
        hx::SetMessageBoxSilent(true);
        m_Image = test::BuildScenes(
            test::QuestXml("<Structure><level id=\"l\">" + structure + "</level></Structure>" + contents));
        const LevelRecord* record = FirstLevel(m_Image.data(), m_Image.size());
        EXPECT_NE(record, nullptr);
        m_Level = std::make_unique<CLevel>(nullptr);
        m_Level->Build(*record, nullptr, nullptr);
        return *m_Level;
    }
    // The guid ties these contents to the scene of the same guid in the structure part.
    static std::string Objects(const char* guid, const std::string& objects)
    {
        return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects +
               "</objects><scripts/></scene_content>";
    }
    // The id must name a scene of the current level, because the result is dereferenced at once.
    CScene& Find(const char* id) { return *m_Level->FindScene(hx::NameKey(id)); }

    // Stands before m_Level so that the bytes are still there while the level is destroyed.
    std::vector<unsigned char> m_Image;
    std::unique_ptr<CLevel> m_Level;
};

// A white square covering scene units 0 to 16 (images are placed by their centre).
const char* const kRedSquare =
    R"(<image id="r" guid="O1" image_id="white" color="#255 255 255 255" offset="8 8" size="16 16"/>)";

TEST_F(SceneViewDrawTest, TheSceneIsDrawnThroughTheViewsScaleAndOffset)
{
    Level(R"(<scene id="small" guid="S1" size="32 32"/><scene id="own" guid="S2" size="64 64"/>)"
          R"(<scene id="wide" guid="S3" size="128 64" work_area="32 0 64 64"/>)",
          Objects("S1", kRedSquare) + Objects("S2", kRedSquare) +
              Objects("S3",
                      R"(<image id="r" guid="O2" image_id="white" color="#255 255 255 255" offset="40 8" )"
                      R"(size="16 16"/>)"));
    CSceneView view;
    view.SetViewSize(kScreen, kScreen);
    view.SetScene(&Find("own"));
    auto frame = FrameOf([&](hx::CRenderer& r) { view.Draw(r); });
    // At scale 1 the square ends at pixel 16, so 14 lies inside it and 18 outside.
    EXPECT_EQ(At(frame, 14, 14), test::kWhite) << "at scale 1, as the scene draws itself";
    EXPECT_EQ(At(frame, 18, 18), test::kBlack);

    view.SetScene(&Find("small"));
    // The scene is half the view's size, so the square's edge at unit 16 moves to pixel 32,
    // between the two points tested next.
    ASSERT_EQ(view.GetScale().x, 2.0f);
    frame = FrameOf([&](hx::CRenderer& r) { view.Draw(r); });
    EXPECT_EQ(At(frame, 30, 30), test::kWhite) << "twice as large";
    EXPECT_EQ(At(frame, 34, 34), test::kBlack);

    view.SetFitMode(CSceneView::kFitWorkArea);
    view.SetScene(&Find("wide"));
    // The work area starts at unit 32. The square covers units 32 to 48, which become pixels 0 to
    // 16 once the offset is taken off.
    ASSERT_EQ(view.GetOffsetX(), 32);
    frame = FrameOf([&](hx::CRenderer& r) { view.Draw(r); });
    EXPECT_EQ(At(frame, 8, 8), test::kWhite) << "scene unit 32 at the view's left edge";
    EXPECT_EQ(At(frame, 20, 8), test::kBlack);

    frame = FrameOf(
        [&](hx::CRenderer& r)
        {
            view.Draw(r);
            CSceneView().Draw(r);
        });
    EXPECT_EQ(At(frame, 8, 8), test::kWhite) << "the transform is undone and an empty view draws nothing";
}

TEST_F(SceneViewDrawTest, TheShownSceneAnimatesOnTheLevelsClock)
{
    // Frames of 100 ms: red, green, blue, clear.
    Level(R"(<scene id="s" guid="S1" flags="1" size="64 64"/>)",
          Objects("S1", R"(<image id="a" guid="O1" image_id="strip" color="#255 255 255 255" offset="32 32" )"
                        R"(size="64 64"/>)"));
    CSceneView view;
    view.SetViewSize(kScreen, kScreen);
    view.SetScene(&Find("s"));
    // 150 ms falls into the second frame, 100 to 200, which is green.
    hx::CTimeSystem::Instance().GetRootGroup()->Update(150);
    view.Update();
    auto frame = FrameOf([&](hx::CRenderer& r) { view.Draw(r); });
    EXPECT_EQ(At(frame, 32, 32), test::kGreen);
    // The clock now stands at 250 ms, inside the blue frame, but the picture must stay green until
    // the view is updated.
    hx::CTimeSystem::Instance().GetRootGroup()->Update(100);
    frame = FrameOf([&](hx::CRenderer& r) { view.Draw(r); });
    EXPECT_EQ(At(frame, 32, 32), test::kGreen) << "only the view's update advances its scene";
    view.Update();
    frame = FrameOf([&](hx::CRenderer& r) { view.Draw(r); });
    EXPECT_EQ(At(frame, 32, 32), test::kBlue);
}

TEST_F(SceneViewDrawTest, AMinigameSceneLeavesTheLocationsVideosPlaying)
{
    const std::string video = "<video id=\"v\" guid=\"O1\" video_id=\"" + kVideo +
                              "\" animation_flags=\"3\" offset=\"16 12\" size=\"32 24\"/>";
    Level(R"(<scene id="location" guid="S1" flags="1" size="64 64"/>)"
          R"(<scene id="puzzle" guid="S2" flags="2" size="64 64"/><scene id="road" guid="S3" size="64 64"/>)",
          Objects("S1", video) + Objects("S2", "") + Objects("S3", ""));
    CScene& location = Find("location");
    // Stays valid through all the scene changes, since the level keeps its scenes and their
    // objects; just the player inside the video comes and goes.
    auto& player = static_cast<CVideoObject&>(*location.GetObjects()[0]);
    CSceneView view;
    view.SetViewSize(kScreen, kScreen);
    view.SetScene(&location);
    ASSERT_TRUE(player.HasPlayer()) << "a video that plays on open";

    // What happens to the old scene's videos depends on the scene that follows it: "puzzle" has
    // flags 2, while "road" further down has none.
    view.SetScene(&Find("puzzle"));
    EXPECT_TRUE(player.HasPlayer()) << "kept under a minigame scene";
    view.SetScene(&location);
    EXPECT_TRUE(player.HasPlayer());
    view.SetScene(&Find("road"));
    EXPECT_FALSE(player.HasPlayer()) << "closed for an ordinary scene";
    view.SetScene(&location);
    ASSERT_TRUE(player.HasPlayer()) << "a looping video starts again";
    // Playback begins at zero and does not go on from where the closed player had been.
    EXPECT_EQ(player.GetPlayTime(), 0u);
    // Showing no scene at all counts like an ordinary scene here, not like a minigame.
    view.SetScene(nullptr);
    EXPECT_FALSE(player.HasPlayer()) << "no scene after it: stopped";
}
} // namespace
} // namespace qe
