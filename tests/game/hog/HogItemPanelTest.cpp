// The item panel of the special scenes in both variants, driven directly on a real scene: which
// groups become items, the click shapes, one removal at a time with its timing, the twelve lines
// shared with task lines, the hint corner and its glow targets.

#include "game/hog/HogInventory.h"
#include "game/hog/HogInventoryAreas.h"
#include "tests/engine/misc/TestNames.h"

#include "qe/GroupObject.h"
#include "tests/game/hog/HogListSolver.h"
#include "tests/game/hog/HogWorld.h"

#include <memory>
#include <string>

namespace hx::game::test
{
namespace
{
using Variant = HogItemPanel::Variant;

HogPoint ItemAt(int k)
{
    return {200.0f + 200.0f * float(k), 300.0f};
}

// hog_k: "image" at ItemAt(k) 80 x 80, "shadow0" and "shadow1" below it; with areas, hog_0 has an
// "area" 100 px above its picture.
std::string PanelScene(int count, bool withArea = false)
{
    std::string xml = HogImage("tfon", 640, 60, 8, 8);
    for (int k = 0; k < count; ++k)
    {
        const HogPoint at = ItemAt(k);
        std::string children = HogImage("image", at.x, at.y, 80, 80) +
                               HogImage("shadow0", at.x, at.y + 100, 40, 10, "", 2) +
                               HogImage("shadow1", at.x, at.y + 120, 40, 10, "", 2) + HogImage("other", 0, 0);
        if (withArea && k == 0)
            children += HogArea("area", at.x - 20, at.y - 120, at.x + 20, at.y - 80);
        xml += HogGroup("hog_" + std::to_string(k), children, std::to_string(4001 + k));
    }
    // Not items: another prefix, and an image named like one.
    xml += HogGroup("xhog_9", HogImage("image", 100, 600, 80, 80));
    xml += HogImage("hog_img", 100, 600, 80, 80);
    return xml;
}

class ItemPanel : public HogWorld, public ::testing::WithParamInterface<Variant>
{
public:
    void StartPanel(const std::string& objects)
    {
        Start("MG_HOG_Arhiv", objects);
        m_Panel = GetParam() == Variant::kFading
                      ? std::unique_ptr<HogItemPanel>(std::make_unique<HogInventory>())
                      : std::make_unique<HogInventoryAreas>();
        m_Panel->Init(m_Level->FindScene(NameKey("puzzle")));
    }
    void Tick(int ms = 16)
    {
        Step(ms);
        m_LastUpdate = m_Panel->Update();
    }
    void Frames(int ms)
    {
        for (int t = 0; t < ms; t += 16)
            Tick();
    }
    bool Fading() const { return GetParam() == Variant::kFading; }
    qe::CSceneObject* Child(int k, const char* child)
    {
        auto* group = static_cast<qe::CGroupObject*>(Object(("hog_" + std::to_string(k)).c_str()));
        return group->FindChild(NameKey(child));
    }
    std::uint16_t ChildState(int k, const char* child) { return Child(k, child)->GetState(); }
    std::vector<int> NameLines()
    {
        std::vector<int> lines;
        const auto all = m_Panel->GetLines();
        for (int n = 0; n < HogItemPanel::kLines; ++n)
            if (all[std::size_t(n)].index >= 0 && !all[std::size_t(n)].isTask)
                lines.push_back(n);
        return lines;
    }

    std::unique_ptr<HogItemPanel> m_Panel;
    bool m_LastUpdate = false;
};

TEST_P(ItemPanel, GroupsBeginningWithTheirPrefixBecomeShownItems)
{
    std::string scene = PanelScene(3);
    // Start hidden: the panel shows every item again.
    scene.replace(scene.find("\"image\""), 7, "\"image\" object_flags=\"2\"");
    StartPanel(scene);
    EXPECT_EQ(m_Panel->GetSlotCount(), 3);
    EXPECT_EQ(m_Panel->GetRemainingCount(), 3);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(ChildState(k, "image") & qe::CSceneObject::kHidden, 0) << k;
        EXPECT_EQ(ChildState(k, "shadow1") & qe::CSceneObject::kHidden, 0) << k;
    }
    EXPECT_EQ(m_Panel->GetHintTargets().GetCount(), 3);
}

TEST_P(ItemPanel, AFindRemovesTheItemOverOneSecondAndRefusesOtherFindsMeanwhile)
{
    StartPanel(PanelScene(3));
    EXPECT_TRUE(m_Panel->OnClick(ItemAt(1).x, ItemAt(1).y));
    EXPECT_TRUE(m_Panel->IsRemoving());
    // The fading variant takes the shadows at once and the picture at the end; the other the
    // picture at once and the shadows at the end.
    EXPECT_EQ((ChildState(1, "shadow0") & qe::CSceneObject::kHidden) != 0, Fading());
    EXPECT_EQ((ChildState(1, "image") & qe::CSceneObject::kHidden) != 0, !Fading());
    EXPECT_FALSE(m_Panel->OnClick(ItemAt(2).x, ItemAt(2).y));
    Frames(496);
    if (Fading())
    {
        EXPECT_NEAR(Child(1, "image")->GetFade(), 0.5f, 0.05f);
    }
    EXPECT_EQ(m_Panel->GetRemainingCount(), 3);
    Frames(520);
    EXPECT_FALSE(m_Panel->IsRemoving());
    EXPECT_EQ(m_Panel->GetRemainingCount(), 2);
    EXPECT_TRUE(m_Panel->IsFound(1));
    EXPECT_NE(ChildState(1, "image") & qe::CSceneObject::kHidden, 0);
    EXPECT_NE(ChildState(1, "shadow1") & qe::CSceneObject::kHidden, 0);
    // Found, it is never hit again; the next one can be found now.
    EXPECT_FALSE(m_Panel->OnClick(ItemAt(1).x, ItemAt(1).y));
    EXPECT_TRUE(m_Panel->OnClick(ItemAt(2).x, ItemAt(2).y));
}

TEST_P(ItemPanel, OverlappingItemsGiveTheLowerSlot)
{
    std::string xml = HogGroup("hog_a", HogImage("image", 300, 300, 80, 80)) +
                      HogGroup("hog_b", HogImage("image", 320, 300, 80, 80));
    StartPanel(xml);
    EXPECT_TRUE(m_Panel->OnClick(330, 300));
    Frames(1100);
    EXPECT_TRUE(m_Panel->IsFound(0));
    EXPECT_FALSE(m_Panel->IsFound(1));
}

TEST_P(ItemPanel, CompletionWaitsForTheLastRemoval)
{
    StartPanel(PanelScene(1));
    Tick();
    EXPECT_EQ(m_LastUpdate, !Fading()); // the fading variant answers its completion
    EXPECT_TRUE(m_Panel->OnClick(ItemAt(0).x, ItemAt(0).y));
    Frames(500);
    EXPECT_FALSE(m_Panel->IsComplete());
    EXPECT_TRUE(m_LastUpdate);
    Frames(600);
    EXPECT_TRUE(m_Panel->IsComplete());
    EXPECT_TRUE(m_LastUpdate);
}

TEST_P(ItemPanel, TaskLinesComeFirstAndFoundNamesMoveUp)
{
    StartPanel(PanelScene(5));
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(m_Panel->AddTask(hx::test::TestText(0)), t);
    EXPECT_EQ(m_Panel->GetPendingCount(), 3);
    EXPECT_EQ(NameLines(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(m_Panel->LineOfSlot(2), 5);
    EXPECT_TRUE(m_Panel->OnClick(ItemAt(1).x, ItemAt(1).y));
    Frames(1100);
    EXPECT_EQ(NameLines(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(m_Panel->LineOfSlot(2), 4);
    // A task's removal: refused while another runs, then its line leaves the grid.
    EXPECT_TRUE(m_Panel->MarkTaskReady(1));
    EXPECT_TRUE(m_Panel->StartTaskRemoval(1, 100, 100));
    EXPECT_FALSE(m_Panel->StartTaskRemoval(0, 100, 100));
    EXPECT_FALSE(m_Panel->OnClick(ItemAt(0).x, ItemAt(0).y));
    Frames(1100);
    EXPECT_EQ(m_Panel->GetPendingCount(), 2);
    EXPECT_EQ(NameLines(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_FALSE(m_Panel->StartTaskRemoval(1, 100, 100)); // done already
    EXPECT_FALSE(m_Panel->IsComplete());
}

TEST_P(ItemPanel, TheHintCornerGlowsAnUnfoundItemAndNeverFindsOne)
{
    std::string xml = PanelScene(2) + HogGroup("hog_corner", HogImage("image", 1200, 720, 80, 80));
    StartPanel(xml);
    ASSERT_EQ(m_Panel->GetSlotCount(), 3);
    EXPECT_TRUE(m_Panel->OnClick(ItemAt(0).x, ItemAt(0).y));
    Frames(1100);
    for (int round = 0; round < 10; ++round)
    {
        m_Hud.hintReady = true;
        EXPECT_TRUE(m_Panel->OnClick(1200, 720));
        const int glowing = m_Panel->GetHintTargets().GetGlowing();
        EXPECT_TRUE(glowing == 1 || glowing == 2) << glowing;
    }
    EXPECT_FALSE(m_Panel->IsFound(2));
    EXPECT_FALSE(m_Panel->IsRemoving());
    // A button that is not ready refuses, and at difficulty 1 no glow is shown.
    m_Hud.hintReady = false;
    EXPECT_FALSE(m_Panel->OnClick(1200, 720));
    m_Hud.hintReady = true;
    m_Hud.difficulty = 1;
    EXPECT_FALSE(m_Panel->OnClick(1200, 720));
    // The corner is half-open (x 1130 is in it, y 800 is not reached), and the drawn button beside
    // it counts too, from its left edge at 1042.
    m_Hud.difficulty = 0;
    EXPECT_TRUE(m_Panel->OnClick(1130, 650));
    EXPECT_TRUE(m_Panel->OnClick(1042, 700));
    EXPECT_FALSE(m_Panel->OnClick(1041, 700));
}

TEST_P(ItemPanel, AnItemWithoutAPictureIsLeftOutAndTheHintsStayInStep)
{
    std::string xml = HogGroup("hog_empty", HogImage("shadow0", 50, 50, 10, 10)) + PanelScene(2);
    StartPanel(xml);
    EXPECT_EQ(m_Panel->GetSlotCount(), 2);
    EXPECT_TRUE(m_Panel->OnClick(ItemAt(1).x, ItemAt(1).y));
    Frames(1100);
    // Only the first item's target is left listed, so every hint points at it.
    EXPECT_EQ(m_Panel->GetHintTargets().GetCount(), 1);
    EXPECT_TRUE(m_Panel->OnClick(1200, 720));
    EXPECT_EQ(m_Panel->GetHintTargets().GetGlowing(), 0);
}

TEST_P(ItemPanel, TheAreasVariantClicksTheAreaFirstAndThenThePicture)
{
    StartPanel(PanelScene(2, true));
    const HogPoint area = {ItemAt(0).x, ItemAt(0).y - 100};
    EXPECT_EQ(m_Panel->OnClick(area.x, area.y), !Fading());
    Frames(1100);
    EXPECT_EQ(m_Panel->IsFound(0), !Fading());
    // The picture still counts.
    EXPECT_TRUE(m_Panel->OnClick(ItemAt(1).x, ItemAt(1).y));
}

INSTANTIATE_TEST_SUITE_P(BothVariants, ItemPanel, ::testing::Values(Variant::kFading, Variant::kAreas),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             return info.param == Variant::kFading ? std::string("Fading")
                                                                   : std::string("Areas");
                         });
} // namespace
} // namespace hx::game::test
