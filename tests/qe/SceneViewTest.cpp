/*
 * Checks how a scene view turns its size, its fit mode and a scene's size and work area into a
 * scale and an offset. Quest XML passes through the builders into an image, the image into a
 * level, and the view is handed a scene that the level owns. The offset is in scene units: a
 * screen point is divided by the scale and the offset is then added. The fixture holds one level
 * at a time, so building the next one ends the life of scenes handed out before.
 */
#include "qe/SceneView.h"

#include "engine/core/MessageBox.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qe
{
namespace
{
// A view that scrolls as the close-up views do, through its protected offset.
class ScrolledView : public CSceneView
{
public:
    void Scroll(std::int32_t x, std::int32_t y)
    {
        m_OffsetX = x;
        m_OffsetY = y;
        // Refit has to follow the two stores, since it clamps the raw offset to the margins;
        // without it an out-of-range position would stay.
        Refit();
    }
};

// One level of one scene per call, built from quest XML by the real builders.
class SceneViewTest : public ::testing::Test
{
protected:
    void SetUp() override { hx::SetMessageBoxSilent(true); }

    // The reference points into m_Level and dies at the next call, so a view must drop its scene
    // or be destroyed first. The attributes go into scene "s" alone; "m" and "o" have no size or
    // work area.
    CScene& Scene(const std::string& attributes, const std::string& objects = "")
    {
        const std::string xml =
            test::QuestXml(R"(<Structure><level id="l"><scene id="s" guid="S1" )" + attributes +
                           R"(/><scene id="m" guid="S2" flags="2"/><scene id="o" guid="S3"/>)" +
                           R"(</level></Structure><scene_content guid="S1"><objects>)" + objects +
                           "</objects><scripts/></scene_content>");
        m_Image = test::BuildScenes(xml);
        // The record is found inside m_Image, so the image must be assigned before this and stay
        // unchanged while the level is built.
        const LevelRecord* record = FirstLevel(m_Image.data(), m_Image.size());
        EXPECT_NE(record, nullptr);
        m_Level = std::make_unique<CLevel>(nullptr);
        m_Level->Build(*record, nullptr, nullptr);
        return *m_Level->FindScene(hx::NameKey("s"));
    }
    CScene& Other(const char* id) { return *m_Level->FindScene(hx::NameKey(id)); }

    std::vector<unsigned char> m_Image;
    // Declared after the image, so it is destroyed before the bytes it was built from.
    std::unique_ptr<CLevel> m_Level;
};

TEST_F(SceneViewTest, ANewViewShowsNothingAtScaleOne)
{
    CSceneView view;
    EXPECT_EQ(view.GetScene(), nullptr);
    EXPECT_EQ(view.GetViewSize().x, 0.0f);
    EXPECT_EQ(view.GetScale().x, 1.0f);
    EXPECT_EQ(view.GetScale().y, 1.0f);
    EXPECT_EQ(view.GetOffsetX(), 0);
    EXPECT_EQ(view.GetFitMode(), CSceneView::kFitStretch);
    EXPECT_EQ(view.GetMargins().right, 0.0f);
    // Updating without a scene has no result to compare; the point is that the call returns.
    view.Update();
    view.SetViewSize(100, 50);
    EXPECT_EQ(view.GetScale().x, 1.0f) << "nothing to fit without a scene";
}

TEST_F(SceneViewTest, FitsTheSceneByMode)
{
    const struct
    {
        const char* what;
        const char* scene; // the scene element's size and work area
        std::int32_t viewWidth, viewHeight;
        // firstMode is in force when the scene is set and mode is applied afterwards, so a row can
        // show what a second mode keeps from the first fit. By the row names 0 stretches, 1 fits
        // the work area and 2 applies margins; 7 is no known mode.
        std::int32_t firstMode, mode;
        float scaleX, scaleY;
        // In scene units, so the same work area gives 160 at scale 1 and at scale 0.5. There the
        // view spans 1280 of 1600, the area 1200: k = 1 - (1280 - 1200) / (1600 - 1200) = 0.8, and
        // 200 * 0.8 = 160. With an area as wide as the scene that divisor would be 0, and the
        // plain left edge, 300, is expected.
        std::int32_t offsetX, offsetY;
    } cases[] = {
        {"stretched", R"(size="1024 768" work_area="0 0 1024 768")", 1280, 800, 0, 0, 1.25f, 1.0416666f, 0,
         0},
        {"own size, stretched", R"(size="1280 800" work_area="100 0 1000 800")", 1280, 800, 0, 0, 1, 1, 0, 0},
        {"own size, work area", R"(size="1280 800" work_area="100 0 1000 800")", 1280, 800, 0, 1, 1, 1, 0, 0},
        // 1.6 against 1.5: by height, the area's left edge eased by k = 1 - 80 / 400.
        {"work area by height", R"(size="1600 800" work_area="200 0 1200 800")", 1280, 800, 0, 1, 1, 1, 160,
         0},
        {"work area by height, scaled", R"(size="1600 800" work_area="200 0 1200 800")", 640, 400, 0, 1, 0.5f,
         0.5f, 160, 0},
        // 1.25 against 1.4: by width, centred in height with the half cut toward zero.
        {"work area by width", R"(size="1600 1000" work_area="100 0 1400 1000")", 1000, 801, 0, 1, 0.625f,
         0.625f, 100, 99},
        {"work area as wide as the scene", R"(size="1600 800" work_area="300 0 1600 1000")", 1280, 800, 0, 1,
         1, 1, 300, 0},
        {"unknown mode", R"(size="1024 768")", 1280, 800, 7, 7, 1, 1, 0, 0},
        {"unknown mode, own size", R"(size="1280 800")", 1280, 800, 0, 7, 1, 1, 0, 0},
        {"unknown mode keeps a stretch", R"(size="640 400")", 1280, 800, 0, 7, 2, 2, 0, 0},
        // A wide work area: the offset starts at its left and top edges.
        {"margins", R"(size="2000 1000" work_area="200 100 1200 600")", 800, 500, 2, 2, 1, 1, 200, 100},
        // A work area narrower than the view: the view stays inside the scene.
        {"margins, narrow area", R"(size="1000 600" work_area="700 0 200 600")", 800, 600, 2, 2, 1, 1, 200,
         0},
        // The whole scene in view: no offset whatever the margins.
        {"margins after a stretch", R"(size="500 250" work_area="100 50 300 150")", 1000, 500, 0, 2, 2, 2, 0,
         0},
        {"margins keep a work-area fit", R"(size="1600 800" work_area="200 0 1200 800")", 640, 400, 1, 2,
         0.5f, 0.5f, 200, 0},
        // Content without a size cannot be stretched or fitted: scale 1 rather than infinity.
        {"no size, stretched", "", 1280, 800, 0, 0, 1, 1, 0, 0},
        {"no work area", R"(size="1600 800")", 1280, 800, 0, 1, 1, 1, 0, 0},
        {"no view", R"(size="1600 800")", 0, 0, 0, 0, 1, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        CScene& scene = Scene(c.scene);
        // A new view for each row, destroyed at the end of the pass, so no scale carries over and
        // no view outlives its scene.
        CSceneView view;
        view.SetViewSize(c.viewWidth, c.viewHeight);
        view.SetFitMode(c.firstMode);
        view.SetScene(&scene);
        // This call must refit by itself, as nothing else touches the view before the checks.
        // After a stretch of 640x400 to 1280x800, mode 7 leaves the scale at 2.
        view.SetFitMode(c.mode);
        EXPECT_FLOAT_EQ(view.GetScale().x, c.scaleX) << c.what;
        EXPECT_FLOAT_EQ(view.GetScale().y, c.scaleY) << c.what;
        EXPECT_EQ(view.GetOffsetX(), c.offsetX) << c.what;
        EXPECT_EQ(view.GetOffsetY(), c.offsetY) << c.what;
    }
}

TEST_F(SceneViewTest, MarginsBoundTheOffsetToTheWorkArea)
{
    CScene& scene = Scene(R"(size="2000 1000" work_area="200 100 1200 600")");
    ScrolledView view;
    view.SetViewSize(800, 500);
    view.SetFitMode(CSceneView::kFitWorkAreaMargins);
    view.SetScene(&scene);
    const CSceneView::Margins margins = view.GetMargins();
    EXPECT_EQ(margins.left, 200.0f);
    EXPECT_EQ(margins.top, 100.0f);
    // Margins are what lies outside the work area on each side: right is 2000 - 200 - 1200 = 600,
    // bottom is 1000 - 100 - 600 = 300.
    EXPECT_EQ(margins.right, 600.0f);
    EXPECT_EQ(margins.bottom, 300.0f);
    const struct
    {
        // At scale 1 the offset runs from the left margin to size - far margin - view: x from 200
        // to 2000 - 600 - 800 = 600, y from 100 to 1000 - 300 - 500 = 200.
        std::int32_t x, y, clampedX, clampedY;
    } scrolls[] = {
        {5000, 5000, 600, 200}, // the area's right and bottom edges meet the view's
        {-50, -50, 200, 100},
        {450, 150, 450, 150},
        {601, 201, 600, 200},
    };
    for (const auto& s : scrolls)
    {
        view.Scroll(s.x, s.y);
        EXPECT_EQ(view.GetOffsetX(), s.clampedX) << s.x;
        EXPECT_EQ(view.GetOffsetY(), s.clampedY) << s.y;
    }
}

TEST_F(SceneViewTest, PointsConvertBetweenScreenAndScene)
{
    CScene& scene = Scene(R"(size="1024 768")");
    CSceneView view;
    view.SetViewSize(1280, 800);
    view.SetScene(&scene);
    // The scales are 1.25 and 800 / 768, so 640 / 1.25 = 512 and 400 * 768 / 800 = 384. The axes
    // differ, which would expose a mix-up of the two.
    hx::FloatPoint p = view.ScreenToScene({640, 400});
    EXPECT_FLOAT_EQ(p.x, 512.0f);
    EXPECT_FLOAT_EQ(p.y, 384.0f);
    p = view.SceneToScreen({512, 384});
    EXPECT_FLOAT_EQ(p.x, 640.0f);
    EXPECT_FLOAT_EQ(p.y, 400.0f);

    // The next Scene() call destroys the level that owns this scene, so the view has to let go of
    // it first.
    view.SetScene(nullptr);

    CScene& wide = Scene(R"(size="1600 800" work_area="200 0 1200 800")");
    CSceneView offset;
    offset.SetFitMode(CSceneView::kFitWorkArea);
    offset.SetViewSize(640, 400);
    offset.SetScene(&wide);
    // The fit gives scale 0.5 and offset 160, so scene x 160 lies on the screen's left edge: (160
    // - 160) * 0.5 = 0. Back again, 640 / 0.5 + 160 = 1440.
    p = offset.SceneToScreen({160, 0});
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    p = offset.ScreenToScene({640, 400});
    EXPECT_FLOAT_EQ(p.x, 160.0f + 1280.0f);
    EXPECT_FLOAT_EQ(p.y, 800.0f);
}

TEST_F(SceneViewTest, SwitchingScenesOpensTheNewAndRefitsAndNullOnlyCloses)
{
    CScene& first = Scene(R"(size="640 400")");
    // Taken from the level that Scene() has just built, so both references stay valid together.
    CScene& minigame = Other("m");
    CSceneView view;
    view.SetViewSize(1280, 800);
    view.SetScene(&first);
    EXPECT_EQ(first.GetOpenCount(), 1);
    EXPECT_EQ(view.GetScale().x, 2.0f);
    view.SetScene(&minigame);
    EXPECT_EQ(view.GetScene(), &minigame);
    EXPECT_EQ(minigame.GetOpenCount(), 1);
    EXPECT_EQ(view.GetScale().x, 1.0f) << "a scene without a size is shown at scale 1";
    view.SetScene(&first);
    // Sets the scene that is already shown; with the earlier openings its count must stand at
    // kOpenedOften.
    view.SetScene(&first);
    EXPECT_EQ(first.GetOpenCount(), CScene::kOpenedOften);
    view.SetScene(nullptr);
    EXPECT_EQ(view.GetScene(), nullptr);
    EXPECT_EQ(view.GetScale().x, 2.0f) << "the fit stays";
    // 640x400 would fit the first scene at scale 1, so a scale still at 2 shows that no fit takes
    // place after the scene is closed.
    view.SetViewSize(640, 400);
    EXPECT_EQ(view.GetScale().x, 2.0f);
}
} // namespace
} // namespace qe
