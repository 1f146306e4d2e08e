// What the cursors draw, read back from the real back buffer: the custom pointer centred on the
// mouse in design space, and the icon beside the system cursor.

#include "engine/core/CursorManager.h"

#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/Window.h"
#include "tests/engine/core/ApplicationTestSupport.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace hx::test
{
namespace
{
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr char kTableStart[] = "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"pointer.png\"/>"
                               "<surface path=\"icon.png\"/>";
constexpr char kCursorImages[] = "</surfaces><group id=\"cursors\">"
                                 "<image id=\"gui_cursors_pointer\" path=\"pointer.png\"/>"
                                 "<image id=\"item_icon\" path=\"icon.png\"/>";

void WriteBytes(const char* path, const std::vector<std::uint8_t>& bytes)
{
    WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

class CursorDraw : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WriteGameXml("company=\"Test Co\" product=\"Cursor Pixels\"");
        WriteBytes("pointer.png", EncodePng(10, 10, std::vector<std::uint32_t>(100, kRed)));
        WriteBytes("icon.png", EncodePng(6, 6, std::vector<std::uint32_t>(36, kBlue)));
        s_App = new CTestApplication;
        s_System = new core::CStandaloneApplicationWindows(false);
        s_App->SetSystemIntegration(s_System);
        s_App->GetRenderer().SetSourceSize(1280, 800);
        ASSERT_TRUE(s_App->Init());
        s_App->SetDisplayMode(false, true, 1024, 768);

        LoadContent(std::string(kTableStart) + kCursorImages + "</group></resources>");
        core::CursorDeclaration item;
        item.id = 0;
        item.pointerImage.Set("gui_cursors_pointer");
        item.iconImage.Set("item_icon");
        CCursorManager::Instance().AddCursors({item});
    }
    static void TearDownTestSuite()
    {
        CCursorManager::Instance().SetCustomCursors(false);
        s_App->Shutdown();
        delete s_App;
        delete s_System;
        platform::StopVideo();
    }

    // The content's pictures loaded anew from a resources table, as a content load does.
    static void LoadContent(const std::string& xml)
    {
        CTextureManager::Instance().ReleaseTextureInfo();
        ASSERT_TRUE(CResourcesTable::Instance().BuildFromXmlText(CPackFileViews::Instance(), xml.data(),
                                                                 xml.size(), "cursors.xml"));
        CTextureManager::Instance().CreateTextureInfo(CResourcesTable::Instance());
    }
    static std::string LogText()
    {
        CLog::Instance().Flush();
        std::ifstream in(std::string(std::getenv("XDG_DATA_HOME")) + "/Test Co/Cursor Pixels/log.hxlog",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Count(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Puts the system pointer on a window pixel and lets the manager follow, as a mouse move does.
    static void MoveTo(int x, int y)
    {
        platform::Point screen{x, y};
        s_System->ClientToScreen(screen);
        s_System->SetCursorPos(screen);
        s_System->HandleMessage(s_System->GetWindowHandle(), platform::msg::MouseMove, 0, platform::MakeLParam(x, y));
    }
    static std::vector<std::uint32_t> Frame()
    {
        s_App->Draw();
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, width, height);
        EXPECT_EQ(width, 1024u);
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)] | 0xFF000000u;
    }

    static CTestApplication* s_App;
    static core::CStandaloneApplicationWindows* s_System;
};

CTestApplication* CursorDraw::s_App = nullptr;
core::CStandaloneApplicationWindows* CursorDraw::s_System = nullptr;

TEST_F(CursorDraw, CustomPointerIsCentredOnTheMouse)
{
    CCursorManager::Instance().SetCustomCursors(true);
    // Window pixel (512, 384) is design point (640, 400); the 10x10 pointer covers design
    // 635..645 x 395..405, which is window 508..516 x 380..388 at 0.8.
    MoveTo(512, 384);
    const std::vector<std::uint32_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 512, 384), kRed);
    EXPECT_EQ(At(pixels, 509, 381), kRed);
    EXPECT_EQ(At(pixels, 515, 387), kRed);
    EXPECT_NE(At(pixels, 506, 384), kRed);
    EXPECT_NE(At(pixels, 518, 384), kRed);
    EXPECT_NE(At(pixels, 512, 390), kRed);

    CCursorManager::Instance().SetCursorHidden(true);
    EXPECT_NE(At(Frame(), 512, 384), kRed) << "a hidden cursor draws nothing";
    CCursorManager::Instance().SetCursorHidden(false);
}

TEST_F(CursorDraw, SystemModeDrawsTheIconBesideThePointer)
{
    CCursorManager::Instance().SetCustomCursors(false);
    MoveTo(512, 384);
    CCursorManager::Instance().SetCursor(0);
    CCursorManager::Instance().Apply();
    // The 6x6 icon sits 9 design units right of and below the mouse: design 649..655 x 409..415.
    const std::vector<std::uint32_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 522, 393), kBlue);
    EXPECT_NE(At(pixels, 512, 384), kBlue);
    EXPECT_NE(At(pixels, 512, 384), kRed) << "no pointer image in system mode";
}
// A pointer whose picture the content lacks at the first lookup is drawn once a later content load
// brings it, and the cursors looked up before stay drawn over the new table; the missing name is
// logged once, however often the pointer is drawn without it.
TEST_F(CursorDraw, APointerPictureMissingAtFirstIsDrawnOnceTheContentBringsIt)
{
    WriteBytes("late.png", EncodePng(10, 10, std::vector<std::uint32_t>(100, kGreen)));
    CCursorManager& cursors = CCursorManager::Instance();
    cursors.SetCustomCursors(true);
    core::CursorDeclaration late;
    late.id = 7;
    late.pointerImage.Set("late_pointer");
    cursors.AddCursors({late});
    const auto showLate = []
    {
        MoveTo(512, 384);
        CCursorManager::Instance().SetCursor(7);
        CCursorManager::Instance().Apply();
    };
    showLate();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(At(Frame(), 512, 384), kGreen) << "the content has no such picture yet";
    // A load that still lacks it changes nothing and says nothing again.
    LoadContent(std::string(kTableStart) + kCursorImages + "</group></resources>");
    EXPECT_NE(At(Frame(), 512, 384), kGreen);
    EXPECT_EQ(Count(LogText(), "late_pointer"), 1) << LogText();

    LoadContent(std::string(kTableStart) + "<surface path=\"late.png\"/>" + kCursorImages +
                "<image id=\"late_pointer\" path=\"late.png\"/></group></resources>");
    std::vector<std::uint32_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 512, 384), kGreen) << "the picture the content brought is drawn";
    EXPECT_EQ(At(pixels, 509, 381), kGreen) << "centred on the mouse";
    EXPECT_NE(At(pixels, 518, 384), kGreen);

    // The table grew: the plain pointer's picture is looked up in the new one, not the old.
    MoveTo(512, 384);
    cursors.Apply();
    pixels = Frame();
    EXPECT_EQ(At(pixels, 512, 384), kRed);
    EXPECT_EQ(Count(LogText(), "late_pointer"), 1);
}
} // namespace
} // namespace hx::test
