// The sample game's HUD over its first room, drawn by the real game application from the built
// packs and read back: the inventory's strip and task icon at the bottom in the dream-world skin,
// the take-item popup over the room in its mode, and nothing of the inventory while the interface
// is hidden. No part may tell the content author of a missing image, font, clip or particle.

#include "engine/core/GuiManager.h"
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "game/GameApplication.h"
#include "game/GameWindow.h"
#include "game/MainMenuWindow.h"
#include "qe/Level.h"
#include "tests/game/WindowPixel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace hx::game
{
namespace
{
namespace fs = std::filesystem;

const fs::path kContent = fs::path(HX_BINARY_DIR) / "content" / "sample";

int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// Each channel between the two colours of a gradient, give or take the scaling's filtering.
void ExpectBetween(std::uint32_t pixel, std::uint32_t a, std::uint32_t b, const char* what)
{
    for (int shift : {16, 8, 0})
    {
        const int low = std::min(Channel(a, shift), Channel(b, shift)) - 14;
        const int high = std::max(Channel(a, shift), Channel(b, shift)) + 14;
        EXPECT_GE(Channel(pixel, shift), low) << what << ": " << std::hex << pixel;
        EXPECT_LE(Channel(pixel, shift), high) << what << ": " << std::hex << pixel;
    }
}

bool IsBetween(std::uint32_t pixel, std::uint32_t a, std::uint32_t b)
{
    for (int shift : {16, 8, 0})
        if (Channel(pixel, shift) < std::min(Channel(a, shift), Channel(b, shift)) - 14 ||
            Channel(pixel, shift) > std::max(Channel(a, shift), Channel(b, shift)) + 14)
            return false;
    return true;
}

// The dream-world panel's gradient, the task icon's sheet, the popup's parchment and its button.
constexpr std::uint32_t kPanelTop = 0x4b3a7a;
constexpr std::uint32_t kPanelBottom = 0x221a44;
constexpr std::uint32_t kSheet = 0xf4e8c8;
constexpr std::uint32_t kParchmentTop = 0x3e2812;
constexpr std::uint32_t kParchmentBottom = 0x1c1108;

class HudSamplePicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Work = fs::current_path();
        const fs::path xdg = fs::absolute("xdg-hud-picture");
        fs::remove_all(xdg);
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        fs::current_path(kContent);
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        m_System = std::make_unique<core::CStandaloneApplicationWindows>(false);
        m_App = std::make_unique<CGameApplication>(*m_System);
        ASSERT_TRUE(m_App->Init());
        Frames(5);
        auto* menu = dynamic_cast<CMainMenuWindow*>(m_App->GetCurrentWindow().Get());
        ASSERT_NE(menu, nullptr);
        menu->StartGame();
        Frames(10);
        m_Game = dynamic_cast<CGameWindow*>(m_App->GetCurrentWindow().Get());
        ASSERT_NE(m_Game, nullptr);
        ASSERT_NE(m_Game->GetLevel(), nullptr);
    }
    void TearDown() override
    {
        if (m_App)
        {
            m_App->Quit();
            m_App->Shutdown();
        }
        m_App.reset();
        m_System.reset();
        fs::current_path(m_Work);
        SetMessageBoxSilent(true);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_App->Tick();
            m_App->Draw();
        }
    }
    std::uint32_t Pixel(int designX, int designY)
    {
        return test::DesignPixel(m_App->GetGuiManager(), designX, designY);
    }

    fs::path m_Work;
    std::unique_ptr<core::CStandaloneApplicationWindows> m_System;
    std::unique_ptr<CGameApplication> m_App;
    CGameWindow* m_Game = nullptr;
};
} // namespace

TEST_F(HudSamplePicture, TheHudShowsOverTheFirstRoomInEachMode)
{
    CInterface& hud = m_Game->GetInterface();
    ASSERT_EQ(hud.GetMode(), CInterface::kModePlay);
    // The closed panel: its strip across the bottom and the task icon's sheet on it.
    const FloatRect task = hud.GetInventory().GetTaskRect();
    const int sheetX = int(task.x) + 36;
    const int sheetY = int(task.y) + 34;
    ExpectBetween(Pixel(640, 785), kPanelTop, kPanelBottom, "the inventory strip");
    ExpectBetween(Pixel(sheetX, sheetY), kSheet, kSheet, "the task icon");

    // The take-item popup over the room.
    hud.GetTakePopup().Show(2003);
    hud.PushMode(CInterface::kModeTakePopup);
    Frames(25);
    const FloatRect popup = hud.GetTakePopup().GetBackgroundRect();
    ExpectBetween(Pixel(int(popup.x) + 40, int(popup.y) + 60), kParchmentTop, kParchmentBottom, "the popup");
    ExpectBetween(Pixel(640, 785), kPanelTop, kPanelBottom, "the inventory under the popup");
    hud.PopMode();

    // Hidden: the room shows where the strip was.
    hud.PushMode(CInterface::kModeHidden);
    Frames(2);
    EXPECT_FALSE(IsBetween(Pixel(640, 785), kPanelTop, kPanelBottom)) << "no inventory while hidden";
    EXPECT_FALSE(IsBetween(Pixel(sheetX, sheetY), kSheet, kSheet)) << "no task icon while hidden";
    hud.PopMode();

    for (const auto& shown : platform::TakeShownDialogs())
        ADD_FAILURE() << shown.caption << ": " << shown.text;
}
} // namespace hx::game
