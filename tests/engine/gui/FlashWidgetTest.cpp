// The Flash widget: nothing without a movie (always so without a Flash player), and a movie of the
// scripted player stretched over the widget once it is set.

#include "engine/gui/FlashWidget.h"

#include "engine/gui/WidgetFactory.h"
#include "engine/platform/flash/FlashPlayer.h"
#include "engine/platform/flash/ScriptedFlashPlayer.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CFlashWidget;

class FlashWidgetDraw : public ControlDrawFixture
{
protected:
    void TearDown() override
    {
        platform::SetFlashPlayerFactory(nullptr);
        ControlDrawFixture::TearDown();
    }
};

TEST_F(FlashWidgetDraw, ElementAloneShowsNoMovie)
{
    gui::RegisterWidgetTypes();
    GuiXml xml("<flash_widget width=\"20\" height=\"10\"/>");
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("flash_widget")));
    ASSERT_NE(dynamic_cast<CFlashWidget*>(made.Get()), nullptr);
    made->Load(xml.Element(), xml.Templates());
    Add(made, 4, 4);
    Frame();
    EXPECT_EQ(At(6, 6), 0xFF000000u);
    EXPECT_EQ(made->GetSize(), (gui::WidgetSize{20, 10}));
}

TEST_F(FlashWidgetDraw, MovieIsStretchedOverTheWidget)
{
    platform::SetFlashPlayerFactory([] { return std::make_unique<platform::CScriptedFlashPlayer>(); });
    RefPtr<CFlashWidget> flash = new CFlashWidget();
    auto* player = dynamic_cast<platform::CScriptedFlashPlayer*>(flash->GetMovie().GetPlayer());
    ASSERT_NE(player, nullptr);
    // The host hands the player the movie path made absolute from the current folder.
    player->AddMovie((std::filesystem::current_path() / "intro.swf").string(), 3);
    flash->SetMovie(u"intro.swf", 16, 8, NameKey());
    EXPECT_EQ(flash->GetSize(), (gui::WidgetSize{16, 8}));
    flash->SetSize(32, 16);
    Add(flash, 8, 8);
    Frame();
    // Frame 0 draws a 4 x 4 square at the movie's top-left: 8 x 8 on the doubled widget.
    const std::uint32_t square = platform::CScriptedFlashPlayer::FrameColour(0) | 0xFF000000u;
    EXPECT_EQ(At(8 + 1, 8 + 1), square);
    EXPECT_EQ(At(8 + 6, 8 + 6), square);
    EXPECT_NE(At(8 + 10, 8 + 2), square);
}
} // namespace
} // namespace hx::test
