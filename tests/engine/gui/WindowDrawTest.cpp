// Windows drawn through the root holder on a real GL device and read back: the template background
// behind the controls, hidden controls left out, the modal dialog over its (even hidden) owner,
// clipping and the debug frame.
#include "engine/core/GuiManager.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/Window.h"
#include "tests/engine/graphics/RendererFixture.h"
#include "tests/engine/gui/GuiImages.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace hx::gui
{
namespace
{
// What a pixel reads where nothing was drawn.
constexpr std::uint32_t kBlack = 0xFF000000u;

const char* kTemplates =
    "<GUITemplates><window_template id=\"menu\" background=\"panel\"/>"
    "<window_template id=\"box\" background=\"dialog\" background_image_view=\"stretched\"/>"
    "</GUITemplates>";
// The dialog's x has a fraction on purpose, so that drawing has to settle on a whole pixel. The
// second control in the main window is hidden later by SetUp.
const char* kGui = "<GUI><window id=\"main\" window_template=\"menu\" x=\"8\" y=\"8\">"
                   "<image_widget id=\"mark\" image=\"mark\" x=\"2\" y=\"2\" abs_pos=\"true\"/>"
                   "<image_widget id=\"hidden\" image=\"dialog\" x=\"8\" y=\"4\" abs_pos=\"true\"/>"
                   "</window><window id=\"dialog\" window_template=\"box\" x=\"30.7\" y=\"20\"/></GUI>";

class WindowDraw : public test::RendererFixture
{
protected:
    void SetUp() override
    {
        test::RendererFixture::SetUp();
        // A skip in the base class returns only from its own SetUp, so it has to be checked here
        // before the renderer and device are used.
        if (IsSkipped())
            return;
        m_Renderer.SetSourceSize(64, 48);
        test::RegisterGuiImages();
        CTextureManager::Instance().SetDevice(Device());
        test::RegisterProbeKind();
        m_Gui = std::make_unique<test::GuiDescription>(kTemplates, kGui);
        m_Main = new test::CTestWindow;
        m_Main->Load(m_Gui->Window("main"), m_Gui->Templates());
        m_Main->DoLayout();
        m_Main->FindChild("hidden", false)->AddFlags(widget_flags::Hidden);
        m_Holder.SetViewRect({0, 0, 64, 48}, 1, 1);
        // The pending root takes over in Update, so without the next call the first frame would
        // have no window to draw.
        m_Holder.SetPendingRoot(m_Main.Get());
        m_Holder.Update();
    }
    void TearDown() override
    {
        // Windows go first, since their images use the textures. The textures are then released
        // while the manager still has its device, and the base class takes that down last. The
        // debug switch is static and would otherwise stay on for later tests.
        m_Holder.ReleaseWindows();
        m_Main.Reset();
        CBaseWidget::SetDebugRender(false);
        CTextureManager::Instance().ReleaseAllTextures();
        CTextureManager::Instance().SetDevice(nullptr);
        test::RendererFixture::TearDown();
    }
    void Frame()
    {
        ASSERT_TRUE(m_Renderer.BeginFrame());
        m_Holder.Draw(m_Renderer);
        // Flushing sends the batched sprites to the device before the pixels are read. The
        // assertion above leaves only this method, so after a failed BeginFrame the caller goes on
        // to check older pixels.
        m_Renderer.GetBatch().Flush();
        ReadBack();
        m_Renderer.EndFrame();
    }

    CGuiManager m_Holder;
    std::unique_ptr<test::GuiDescription> m_Gui;
    RefPtr<test::CTestWindow> m_Main;
};

TEST_F(WindowDraw, TheBackgroundLiesBehindTheControlsAndHiddenOnesAreLeftOut)
{
    EXPECT_EQ(m_Main->GetSize(), (WidgetSize{16, 12}));
    Frame();
    EXPECT_EQ(At(8, 8), test::kPanelColour);
    // The 16 x 12 background at (8, 8) covers x 8 to 23 and y 8 to 19, so this is its last pixel
    // and the next two lie just outside.
    EXPECT_EQ(At(23, 19), test::kPanelColour);
    EXPECT_EQ(At(24, 19), kBlack);
    EXPECT_EQ(At(23, 20), kBlack);
    EXPECT_EQ(At(7, 8), kBlack);
    EXPECT_EQ(At(10, 10), test::kMarkColour) << "the control at (2, 2) of the window";
    EXPECT_EQ(At(13, 13), test::kMarkColour);
    EXPECT_EQ(At(14, 14), test::kPanelColour);
    // The hidden control starts at (8 + 8, 8 + 4) = (16, 12) and would cover this point if it were
    // drawn.
    EXPECT_EQ(At(17, 13), test::kPanelColour) << "the hidden control draws nothing";

    m_Main->FindChild("hidden", false)->RemoveFlags(widget_flags::Hidden);
    Frame();
    EXPECT_EQ(At(17, 13), test::kDialogColour);
    EXPECT_EQ(At(10, 10), test::kMarkColour) << "the earlier control stands in front";
}

TEST_F(WindowDraw, AModalDialogDrawsOverItsOwnerEvenWhenTheOwnerIsHidden)
{
    RefPtr<test::CTestWindow> dialog = new test::CTestWindow;
    dialog->Load(m_Gui->Window("dialog"), m_Gui->Templates());
    dialog->SetSize(20, 8); // stretched, not tiled
    m_Main->ShowModal(dialog);
    Frame();
    // Owner at (8, 8); the dialog at (30.7, 20) in the owner's space, truncated to whole units.
    EXPECT_EQ(At(38, 28), test::kDialogColour);
    EXPECT_EQ(At(57, 35), test::kDialogColour);
    EXPECT_EQ(At(58, 35), kBlack);
    EXPECT_EQ(At(37, 28), kBlack);
    EXPECT_EQ(At(10, 10), test::kMarkColour);

    // Hiding the owner removes its own background and controls, but the dialog must not vanish
    // with it.
    m_Main->AddFlags(widget_flags::Hidden);
    Frame();
    EXPECT_EQ(At(10, 10), kBlack);
    EXPECT_EQ(At(38, 28), test::kDialogColour);
}

TEST_F(WindowDraw, ClippedWindowsAndTheDebugFrame)
{
    RefPtr<CWidget> mark = m_Main->FindChild("mark", false);
    // The mark now covers x 22 to 25 on screen, while the window ends after x 23.
    mark->SetPosition(14, 2); // reaches 2 units past the window's right edge
    Frame();
    EXPECT_EQ(At(25, 10), test::kMarkColour);
    m_Main->AddFlags(widget_flags::Clip);
    Frame();
    EXPECT_EQ(At(25, 10), kBlack) << "clipped to the window's rectangle";
    EXPECT_EQ(At(23, 10), test::kMarkColour);

    m_Main->SetColor({255, 255, 255, 255});
    CBaseWidget::SetDebugRender(true);
    m_Main->FindChild("mark", false)->SetColor({255, 0, 0, 255});
    Frame();
    // Clipping is still on, so of the mark only x 22 and 23 can show. The points checked are on
    // its left edge, the second one also being its top-left corner.
    EXPECT_EQ(At(22, 12), 0xFFFF0000u) << "the control's frame in its own colour";
    EXPECT_EQ(At(22, 10), 0xFFFF0000u);
}
} // namespace
} // namespace hx::gui
