// The lamplighter of the sample game's lantern room through the game window: a click on him opens
// his conversation over the top of the screen, his portrait while he speaks and the heroine's while
// she answers, his lines and her answers in the order of the player's choices, each answer taken by
// the first press on its text under the hand pointer; the last reply
// clicked away leaves him in his idle look, the script goes on, and a second click on him gets
// only a remark.
#include "engine/core/CursorManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/StringTable.h"
#include "engine/gui/LabelWidget.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "game/DamageWindow.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/SayBoxPanel.h"
#include "tests/game/sample/SampleGame.h"

#include <array>
#include <vector>

namespace hx::game::test
{
namespace
{
// The portraits' shoulders, at (70, 80) of each picture drawn from (150, 0).
constexpr std::uint32_t kLamplighterBody = 0x5a5a6a;
constexpr std::uint32_t kHeroineBody = 0xc07a3a;
constexpr int kBodyX = 150 + 70;
constexpr int kBodyY = 80;

class Dialog : public SampleGame
{
public:
    // It reads the drawn frame back.
    static void SetUpTestSuite() { SetUpWholeWindowSuite(); }

protected:
    CInterface& Hud() const { return Window()->GetInterface(); }
    const CPersonDialog& Person() const { return Hud().GetPersonDialog(); }
    // The colour drawn at the design point in the last frame.
    std::uint32_t Pixel(int x, int y) const { return DrawFrame().At(x, y); }
    void MoveTo(int x, int y)
    {
        const platform::Point p = ToWindow(x, y);
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(p.x, p.y));
        Frames(2);
    }
    // As a player answers: the pointer on the middle of the answer's text where the conversation
    // draws it, one press. While the conversation waits for the player the pointer is the hand over
    // an answer and the plain one beside them, never the hourglass of a busy story.
    void ChooseAnswer(std::int32_t k)
    {
        MoveTo(640, 600);
        EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kPointer) << "beside the answers";
        const CPersonDialog::Script* script = CPersonDialog::FindScript(Person().GetNumber());
        ASSERT_NE(script, nullptr);
        const std::u16string answer =
            Text(script->turn[std::size_t(Person().GetTurn())].answers[std::size_t(k)].Get());
        FloatPoint middle{-1, -1};
        for (const ShownText& shown : TextsOnScreen())
            if (shown.text == answer)
                middle = shown.middle;
        ASSERT_GE(middle.x, 0) << "answer " << k << " is drawn: " << WideToUtf8(answer);
        MoveTo(int(middle.x), int(middle.y));
        EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kHand) << "over answer " << k;
        EXPECT_TRUE(Person().IsAnswerHighlighted(k));
        const platform::Point p = ToWindow(int(middle.x), int(middle.y));
        Send(platform::msg::LButtonDown, platform::mk::LButton, platform::MakeLParam(p.x, p.y));
        Send(platform::msg::LButtonUp, 0, platform::MakeLParam(p.x, p.y));
        Frames(3);
        ASSERT_EQ(Person().GetState(), CPersonDialog::kStateHeroineLine)
            << "the first press chose answer " << k;
        EXPECT_EQ(Person().GetChoice(), k);
    }
};

TEST_F(Dialog, TheLamplighterTalksTurnByTurnToTheEnd)
{
    PlayLevel(0);
    OpenScene("lantern_room");
    ClickObject("zaderj_cycle");
    ASSERT_TRUE(StepUntil([&] { return Hud().GetMode() == CInterface::kModePersonDialog; }, 60));
    ASSERT_EQ(Person().GetNumber(), 4);
    EXPECT_EQ(Person().GetShownText(), 412) << "his opening line";
    EXPECT_EQ(Pixel(kBodyX, kBodyY), kLamplighterBody) << "his portrait while he speaks";
    EXPECT_TRUE(Hidden("z_say")) << "his talking film waits at its start";
    EXPECT_FALSE(Hidden("zaderj_cycle"));

    // Who he is first, then how the chest opens: each answer, her line, his reply.
    const struct
    {
        std::int32_t answer;
        std::int32_t heroine;
        std::int32_t reply;
    } turns[] = {{1, 414, 416}, {0, 417, 419}};
    for (const auto& turn : turns)
    {
        SCOPED_TRACE(turn.heroine);
        ASSERT_EQ(Person().GetState(), CPersonDialog::kStateAnswers);
        ASSERT_NO_FATAL_FAILURE(ChooseAnswer(turn.answer));
        EXPECT_EQ(Person().GetShownText(), turn.heroine);
        EXPECT_EQ(Pixel(kBodyX, kBodyY), kHeroineBody) << "her portrait while she answers";
        ScreenClick(640, 100);
        Frames(3);
        EXPECT_EQ(Person().GetShownText(), turn.reply);
        EXPECT_TRUE(Window()->GetSceneStack().IsScriptRunning()) << "the script waits for the dialog";
        ScreenClick(640, 100);
        Frames(3);
    }
    EXPECT_FALSE(Person().IsRunning());
    SettleScript();
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    EXPECT_FALSE(Hidden("zaderj_cycle")) << "he stays in his idle look";
    EXPECT_TRUE(Hidden("z_say"));

    ClickObject("zaderj_cycle");
    SettleScript();
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay) << "once is enough for him";
    EXPECT_EQ(Hud().GetSayBox().GetLastTextId(), 2701);
}
// The damaged-profile notice of the sample's own description: the player's name and, apart from
// it, what happened to the file; setting the name must not wipe the explanation.
TEST_F(Dialog, TheDamagedProfileNoticeShowsTheNameAndTheExplanation)
{
    RefPtr<CDamageWindow> notice = new CDamageWindow(ShortWideKey(u"Zed"));
    auto* name = dynamic_cast<gui::CLabelWidget*>(notice->FindChild("lebel_profile", true).Get());
    auto* text = dynamic_cast<gui::CLabelWidget*>(notice->FindChild("damage_text", true).Get());
    ASSERT_NE(name, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(name->GetText(), u"Zed");
    const WChar* explanation = CStringTable::Instance().GetString(140);
    ASSERT_NE(explanation, nullptr);
    EXPECT_EQ(text->GetText(), WString(explanation));
    EXPECT_GT(text->GetLocalPosition().y, name->GetLocalPosition().y + name->GetSize().height - 1)
        << "the explanation stands below the name";
}
} // namespace
} // namespace hx::game::test
