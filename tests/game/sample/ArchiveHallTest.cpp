// The archive hall of the sample game through the game window: the gallery off the greenhouse and
// its hidden-object rooms, each played by its solver with real clicks to the completion of its
// block and marked solved in the gallery.
#include "game/hog/Hog_Ice_Cream.h"
#include "game/hog/MG_HOG_Arhiv.h"
#include "game/hog/MG_HOG_Kareta.h"
#include "game/hog/MG_HOG_Ulica.h"
#include "game/hog/MG_HogDrovosek.h"
#include "tests/game/hog/ArhivSolver.h"
#include "tests/game/hog/DrovosekSolver.h"
#include "tests/game/hog/IceCreamSolver.h"
#include "tests/game/hog/KaretaSolver.h"
#include "tests/game/hog/UlicaSolver.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

#include <string>

namespace hx::game::test
{
namespace
{
// Points on the opaque parts of the rooms' pictures and inside their areas.
const ArhivLayout kArhiv{
    {200, 380}, {460, 220},  {220, 560},  {760, 200},
    {760, 200}, {1080, 480}, {1080, 380}, {{560, 480}, {380, 580}, {900, 600}, {1180, 200}},
};
const UlicaLayout kUlica{
    {217, 572},  {300, 350}, {520, 600},
    {550, 240},  {880, 610}, {950, 340},
    {1150, 580}, {950, 390}, {{700, 120}, {80, 250}, {700, 440}, {1200, 160}},
};
const IceCreamLayout kIceCream{
    {150, 150},
    {175, 350},
    {350, 150},
    {175, 480},
    {550, 150},
    {550, 350},
    {550, 480},
    {750, 350},
    {750, 480},
    {HogPoint{520, 300}, HogPoint{640, 300}, HogPoint{760, 300}},
    {950, 150},
    {950, 350},
    {1125, 350},
    {1140, 150},
    {{250, 620}, {1000, 620}},
};
const DrovosekLayout kDrovosek{{470, 575},  {260, 260},
                               {1080, 300}, {640, 420},
                               {450, 250},  {{470, 470}, {280, 639}, {560, 300}, {900, 620}, {860, 420}}};
const KaretaLayout kKareta{{990, 640},
                           {330, 560},
                           {880, 640},
                           {1060, 200},
                           {230, 480},
                           {780, 230},
                           {660, 380},
                           {{{330, 560},
                             {480, 260},
                             {260, 320},
                             {820, 610},
                             {600, 150},
                             {1060, 200},
                             {520, 330},
                             {780, 230},
                             {560, 400},
                             {720, 400}}}};

class ArchiveHall : public SampleGame
{
public:
    // The gallery, walked into from the greenhouse through its door, on a fresh start of the level.
    void EnterGallery()
    {
        PlayLevel(1);
        ASSERT_TRUE(Window()->StartLevelByIndex(1));
        Frames(10);
        SettleScript();
        OpenScene("greenhouse");
        // A note of the interface may take the first press, as it does a player's.
        ClickUntilOpen("to_archive_hall", "archive_hall", 3, 100);
        ASSERT_EQ(TopScene(), "archive_hall");
        SettleScript();
    }
    void EnterRoom(const char* picture, const char* room)
    {
        EnterGallery();
        ClickObject(picture);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == room; }, 300));
        SettleScript();
    }
};

TEST_F(ArchiveHall, TheArchiveIsSolvedAndMarkedInTheGallery)
{
    EnterRoom("pic_arhiv", "MG_HOG_Arhiv");
    CMG_HOG_Arhiv* scene = Running<CMG_HOG_Arhiv>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetPanel().GetSlotCount(), 4);
    SolveArhiv(*this, kArhiv);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300));
    SettleScript();
    EXPECT_FALSE(Hidden("arhiv_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    EXPECT_EQ(Running<CMG_HOG_Arhiv>(), nullptr);
}

TEST_F(ArchiveHall, TheStreetIsSolvedAndMarkedInTheGallery)
{
    EnterRoom("pic_ulica", "MG_HOG_Ulica");
    CMG_HOG_Ulica* scene = Running<CMG_HOG_Ulica>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetPanel().GetSlotCount(), 4);
    SolveUlica(*this, kUlica);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300));
    SettleScript();
    EXPECT_FALSE(Hidden("ulica_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(ArchiveHall, TheIceCreamParlourIsSolvedThroughItsLockAndMarkedInTheGallery)
{
    EnterRoom("pic_ice", "HOG_Ice_Cream");
    CHog_Ice_Cream* scene = Running<CHog_Ice_Cream>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetPanel().GetSlotCount(), 2);
    SolveIceCream(*this, kIceCream);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300));
    SettleScript();
    EXPECT_FALSE(Hidden("ice_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(ArchiveHall, TheWoodcuttersHutIsSolvedThroughItsLampAndMarkedInTheGallery)
{
    EnterRoom("pic_drovosek", "MG_HogDrovosek");
    CMG_HogDrovosek* scene = Running<CMG_HogDrovosek>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetRecordCount(), 5);
    SolveDrovosek(*this, kDrovosek);
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300));
    SettleScript();
    EXPECT_FALSE(Hidden("drovosek_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(ArchiveHall, TheCoachIsRefittedFromItsPanelAndMarkedInTheGallery)
{
    EnterRoom("pic_kareta", "MG_HOG_Kareta");
    CMG_HOG_Kareta* scene = Running<CMG_HOG_Kareta>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetSlotCount(), 10);
    testing::internal::CaptureStdout();
    SolveKareta(*this, kKareta);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300));
    SettleScript();
    EXPECT_FALSE(Hidden("kareta_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(ArchiveHall, EachRoomCanBeLeftAndTheGalleryLeadsBackToTheGreenhouse)
{
    for (const auto& [picture, room] : {std::pair<const char*, const char*>{"pic_arhiv", "MG_HOG_Arhiv"},
                                        {"pic_ulica", "MG_HOG_Ulica"},
                                        {"pic_ice", "HOG_Ice_Cream"},
                                        {"pic_drovosek", "MG_HogDrovosek"},
                                        {"pic_kareta", "MG_HOG_Kareta"}})
    {
        SCOPED_TRACE(room);
        EnterRoom(picture, room);
        ClickObject("back");
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300));
        SettleScript();
    }
    ClickUntilOpen("to_greenhouse", "greenhouse", 3, 100);
    EXPECT_EQ(TopScene(), "greenhouse");
}
} // namespace
} // namespace hx::game::test
