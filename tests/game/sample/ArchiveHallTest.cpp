// The archive hall of the sample game through the game window: the gallery off the greenhouse and
// its hidden-object rooms, each played by its solver with real clicks on the points its scene's own
// objects take, to its end popup, whose button leads back to the gallery that marks it solved.
#include "game/hog/Hog_Ice_Cream.h"
#include "game/hog/MG_HOG_Arhiv.h"
#include "game/hog/MG_HOG_Kareta.h"
#include "game/hog/MG_HOG_Ulica.h"
#include "game/hog/MG_HogDrovosek.h"
#include "tests/game/sample/ArchiveRooms.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/HogRooms.h"

#include "qe/ClipObject.h"
#include "engine/misc/anim/ImageObject.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneScript.h"

#include <string_view>

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
class ArchiveHall : public HogRoomGame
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
    // The top scene's passages that answer a press on an object of theirs.
    std::vector<const qe::scripts::CSceneBlock*> Passages() const
    {
        std::vector<const qe::scripts::CSceneBlock*> passages;
        const qe::scripts::CSceneScript* script = Top() != nullptr ? Top()->GetScript() : nullptr;
        for (std::uint32_t i = 0; script != nullptr && i < script->GetBlockCount(); ++i)
            if (const auto* passage = dynamic_cast<const qe::scripts::CSceneBlock*>(script->GetBlocks()[i].get()))
                if (passage->IsActive() && passage->GetObject() != nullptr)
                    passages.push_back(passage);
        return passages;
    }
};

TEST_F(ArchiveHall, TheArchiveIsSolvedAndEndsWithItsPopup)
{
    EnterRoom("pic_arhiv", "MG_HOG_Arhiv");
    CMG_HOG_Arhiv* scene = Running<CMG_HOG_Arhiv>();
    ASSERT_NE(scene, nullptr);
    SolveArhiv(*this, ArhivAt(*scene));
    EXPECT_EQ(Running<CMG_HOG_Arhiv>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveByTheEndPopup("archive_hall"));
    EXPECT_FALSE(Hidden("arhiv_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(ArchiveHall, TheStreetIsSolvedAndEndsWithItsPopup)
{
    EnterRoom("pic_ulica", "MG_HOG_Ulica");
    CMG_HOG_Ulica* scene = Running<CMG_HOG_Ulica>();
    ASSERT_NE(scene, nullptr);
    SolveUlica(*this, UlicaAt(*scene));
    EXPECT_EQ(Running<CMG_HOG_Ulica>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveByTheEndPopup("archive_hall"));
    EXPECT_FALSE(Hidden("ulica_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(ArchiveHall, TheIceCreamParlourIsSolvedThroughItsLockAndEndsWithItsPopup)
{
    EnterRoom("pic_ice", "HOG_Ice_Cream");
    CHog_Ice_Cream* scene = Running<CHog_Ice_Cream>();
    ASSERT_NE(scene, nullptr);
    SolveIceCream(*this, IceCreamAt(*scene));
    EXPECT_EQ(Running<CHog_Ice_Cream>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveByTheEndPopup("archive_hall"));
    EXPECT_FALSE(Hidden("ice_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

// The lock is dialled by sight: after each press and its settling, each wheel shows one digit
// picture, the one of the number it reads, ten and then one again after eleven presses.
TEST_F(ArchiveHall, TheLockWheelsShowTheNumberTheyRead)
{
    EnterRoom("pic_ice", "HOG_Ice_Cream");
    CHog_Ice_Cream* scene = Running<CHog_Ice_Cream>();
    ASSERT_NE(scene, nullptr);
    const IceCreamLayout at = IceCreamAt(*scene);
    for (const HogPoint& p : {at.aspica, at.aball, at.tcod, at.asumka})
    {
        Click(p.x, p.y);
        Wait(at.clipMs);
    }
    HogCodeLock& lock = scene->GetLock();
    ASSERT_TRUE(lock.IsOpen() && lock.IsNoteShown());
    // The numbers of the digit pictures a wheel draws.
    const auto shown = [&](std::size_t wheel)
    {
        std::vector<int> digits;
        auto* clip = static_cast<qe::CClipObject*>(Child("window", ("cn" + std::to_string(wheel)).c_str()));
        for (const auto& object : clip->GetClip().Objects())
            if (object->IsVisible() && object->GetColor().a > 127)
                for (int n = 0; n <= HogCodeLock::kSteps; ++n)
                    if (object->GetResourceName().CompareText(1, ("hb_digit_" + std::to_string(n)).c_str()) == 0)
                        digits.push_back(n);
        return digits;
    };
    const auto digitPicture = [](int n) { return std::vector<int>{n}; };
    for (std::size_t wheel = 0; wheel < at.wheels.size(); ++wheel)
        EXPECT_EQ(shown(wheel), digitPicture(0)) << "wheel " << wheel << " before a press";
    for (int press = 1; press <= HogCodeLock::kSteps + 1; ++press)
    {
        Click(at.wheels[1].x, at.wheels[1].y);
        Wait(300);
        const int reads = press <= HogCodeLock::kSteps ? press : press - HogCodeLock::kSteps;
        EXPECT_EQ(lock.GetDigit(1), reads);
        EXPECT_EQ(shown(1), digitPicture(reads)) << "after press " << press;
        EXPECT_EQ(shown(0), digitPicture(0)) << "the other wheels stay";
    }
}

TEST_F(ArchiveHall, TheWoodcuttersHutIsSolvedThroughItsLampAndEndsWithItsPopup)
{
    EnterRoom("pic_drovosek", "MG_HogDrovosek");
    ASSERT_NE(Running<CMG_HogDrovosek>(), nullptr);
    SolveDrovosek(*this, DrovosekAt());
    EXPECT_EQ(Running<CMG_HogDrovosek>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveByTheEndPopup("archive_hall"));
    EXPECT_FALSE(Hidden("drovosek_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(ArchiveHall, TheCoachIsRefittedFromItsPanelAndEndsWithItsPopup)
{
    EnterRoom("pic_kareta", "MG_HOG_Kareta");
    ASSERT_NE(Running<CMG_HOG_Kareta>(), nullptr);
    testing::internal::CaptureStdout();
    SolveKareta(*this, KaretaAt());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Running<CMG_HOG_Kareta>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(LeaveByTheEndPopup("archive_hall"));
    EXPECT_FALSE(Hidden("kareta_done"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

// Every room the gallery's passages open draws each clip it shows at its start (none stands at a
// pose of nothing) and is left by its own passage back; the gallery leads back to the greenhouse.
TEST_F(ArchiveHall, EachRoomDrawsTheClipsItShowsAndCanBeLeftAndTheGalleryLeadsBackToTheGreenhouse)
{
    EnterGallery();
    std::vector<std::pair<std::string, std::string>> rooms;
    for (const qe::scripts::CSceneBlock* passage : Passages())
        if (std::string_view(passage->GetTargetSceneName()) != "greenhouse")
            rooms.emplace_back(passage->GetObject()->GetId().View(), passage->GetTargetSceneName());
    EXPECT_FALSE(rooms.empty());
    for (const auto& [picture, room] : rooms)
    {
        SCOPED_TRACE(room);
        EnterRoom(picture.c_str(), room.c_str());
        Frames(2);
        std::vector<const qe::CSceneObject*> shown;
        for (const auto& object : Top()->GetObjects())
        {
            if ((object->GetState() & qe::CSceneObject::kHidden) != 0)
                continue;
            shown.push_back(object.get());
            if (object->GetType() == qe::CSceneObject::kTypeGroup)
                for (const auto& child : static_cast<const qe::CGroupObject*>(object.get())->GetChildren())
                    if ((child->GetState() & qe::CSceneObject::kHidden) == 0)
                        shown.push_back(child.get());
        }
        for (const qe::CSceneObject* object : shown)
        {
            if (object->GetType() != qe::CSceneObject::kTypeClip)
                continue;
            bool drawn = false;
            for (const auto& part : static_cast<const qe::CClipObject*>(object)->GetClip().Objects())
                drawn = drawn || (part->IsVisible() && part->GetColor().a > 0);
            EXPECT_TRUE(drawn) << object->GetId().View() << " is shown but draws nothing";
        }
        std::string back;
        for (const qe::scripts::CSceneBlock* passage : Passages())
            if (std::string_view(passage->GetTargetSceneName()) == "archive_hall")
                back = passage->GetObject()->GetId().View();
        ASSERT_FALSE(back.empty()) << "a passage back to the gallery";
        ClickObject(back.c_str());
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300));
        SettleScript();
    }
    ClickUntilOpen("to_greenhouse", "greenhouse", 3, 100);
    EXPECT_EQ(TopScene(), "greenhouse");
}
} // namespace
} // namespace hx::game::test
