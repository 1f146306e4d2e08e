// The sample game's tips against the player's answer to the tutorial's offer, through real clicks:
// a player who said "No, thanks" meets no tip, at a level's start nor after the program is started
// again on the save; one who said yes sees a level's tip, clear of every place of the room that a
// press acts on.
#include "game/interface/Tutorial.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/Interface.h"
#include "qe/Scene.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
class TutorialTips : public SampleGame
{
protected:
    CInterface& Hud() { return Window()->GetInterface(); }
    CTutorial& Tutorial() { return Hud().GetTutorial(); }

    // The lines of the tips' texts drawn on the screen now (a wrapped text draws line by line).
    std::vector<std::u16string> TipLinesDrawn()
    {
        std::vector<std::u16string> tips;
        for (CHelpFrame* frame :
             {&Hud().GetHelpFrame(), &Hud().GetNotepad().GetHelpFrame(),
              &Hud().GetNotepad().GetMap().GetHelpFrame(), &Window()->GetSceneStack().GetHelpFrame()})
            if (frame->GetTextId() >= 0)
                tips.push_back(Text(frame->GetTextId()));
        std::vector<std::u16string> drawn;
        for (const ShownText& text : TextsOnScreen())
            for (const std::u16string& tip : tips)
                if (text.text.size() >= 4 && tip.find(text.text) != std::u16string::npos)
                    drawn.push_back(text.text);
        return drawn;
    }
    void ExpectNoTipDrawn(const char* where)
    {
        for (const std::u16string& line : TipLinesDrawn())
            ADD_FAILURE() << where << ": a tip is drawn: \"" << WideToUtf8(line) << "\"";
    }
    // Every object of the top scene that one of its action or passage blocks answers a press on.
    std::vector<qe::CSceneObject*> PressedPlaces()
    {
        std::vector<qe::CSceneObject*> places;
        const qe::CScene* scene = Top();
        for (std::uint32_t i = 0; scene != nullptr && i < scene->GetBlockCount(); ++i)
        {
            const qe::scripts::CBlockBase* block = scene->GetBlocks()[i].get();
            qe::CSceneObject* object = nullptr;
            if (const auto* action = dynamic_cast<const qe::scripts::CActionBlock*>(block))
                object = action->GetObject();
            else if (const auto* passage = dynamic_cast<const qe::scripts::CSceneBlock*>(block))
                object = passage->GetObject();
            if (object != nullptr && (object->GetState() & qe::CSceneObject::kHidden) == 0)
                places.push_back(object);
        }
        return places;
    }
    static CMainMenuWindow* MainMenu()
    {
        return dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get());
    }
    // The main menu's play continues the current profile's save.
    void ContinueFromMainMenu()
    {
        ASSERT_NE(MainMenu(), nullptr) << "on the main menu";
        MainMenu()->StartGame();
        ASSERT_TRUE(StepUntil([&] { return Window() != nullptr && Window()->GetLevel() != nullptr; }, 60))
            << "the game continues";
        Frames(10);
        SettleScript();
    }
    // A new program on a new user folder, as a new player's first start.
    void StartAgainFresh()
    {
        StopApplication();
        const std::filesystem::path xdg = s_Work / "xdg-sample";
        std::filesystem::remove_all(xdg);
        StoreWindowedScreen(xdg);
        ASSERT_TRUE(StartApplication(xdg));
    }
    void StartAgain()
    {
        StopApplication();
        CMainMenuWindow::SetSplashPending(false);
        ASSERT_TRUE(StartApplication(s_Work / "xdg-sample"));
        ASSERT_NO_FATAL_FAILURE(ContinueFromMainMenu());
    }
};

TEST_F(TutorialTips, NoThanksKeepsEveryTipClosedAcrossALevelStartAndARestart)
{
    PlayLevel(0);
    ASSERT_EQ(Tutorial().GetState(), CTutorial::kModeDeclined) << "the offer was declined";
    Frames(2);
    ExpectNoTipDrawn("the first level");

    PlayLevel(2);
    Frames(2);
    ExpectNoTipDrawn("the last level's start");

    ASSERT_NO_FATAL_FAILURE(StartAgain());
    EXPECT_EQ(Tutorial().GetState(), CTutorial::kModeDeclined) << "the answer holds";
    Frames(2);
    ExpectNoTipDrawn("the game continued");
    OpenDiary();
    Press(150, 370); // the map sticker
    ASSERT_EQ(Hud().GetNotepad().GetTab(), CNotepad::kTabMap);
    Frames(2);
    ExpectNoTipDrawn("the map");
}

TEST_F(TutorialTips, AcceptedTipsStandClearOfWhatAPressActsOn)
{
    StartAgainFresh();
    m_KeepTutorial = true;
    PlayLevel(0);
    ASSERT_EQ(Tutorial().GetState(), CTutorial::kModeOn);
    PlayLevel(2);
    Frames(2);
    const CHelpFrame& tip = Hud().GetHelpFrame();
    ASSERT_TRUE(tip.IsShown()) << "the level's tip shows";
    EXPECT_FALSE(TipLinesDrawn().empty()) << "and is drawn";
    // Where a press would act on a place of the room, the tip's frame is not.
    const FloatRect frame = tip.GetFrameRect();
    for (qe::CSceneObject* place : PressedPlaces())
    {
        bool covered = false;
        for (float y = frame.y; y < frame.y + frame.height && !covered; y += 4)
            for (float x = frame.x; x < frame.x + frame.width && !covered; x += 4)
            {
                const FloatPoint at = TopView()->ScreenToScene({x, y});
                covered = place->HitTest(std::int32_t(at.x), std::int32_t(at.y));
            }
        EXPECT_FALSE(covered) << "the tip covers " << place->GetId().View();
    }
}
} // namespace
} // namespace hx::game::test
