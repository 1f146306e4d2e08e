#include "engine/core/CursorManager.h"
#include "engine/platform/window/Window.h"
#include "tests/game/sample/SampleGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace hx::game::test
{
// The pointer of a first start (no stored settings: full screen, the picture's aspect kept, a new
// profile), moved and pressed through the window's own events as a player's mouse moves it, and
// read from the frame: the difference between the frame with the pointer and without it.
class Pointer : public SampleGame
{
protected:
    static void SetUpTestSuite() { SetUpFirstStartSuite(); }

    struct Drawn
    {
        bool any = false;
        int top = 0;     // the pointer's top row, window pixels
        int topLeft = 0; // the span of its top three rows
        int topRight = 0;
        int outside = 0; // pixels that differ away from the point
    };

    // The mouse moved onto the window pixel: an event of the display server, taken as the game
    // takes its events.
    static void MoveMouse(platform::Point at, Uint32 type = SDL_MOUSEMOTION)
    {
        SDL_Window* window = static_cast<SDL_Window*>(platform::NativeHandle(s_System->GetWindowHandle()));
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.windowID = SDL_GetWindowID(window);
            event.motion.x = at.x;
            event.motion.y = at.y;
        }
        else
        {
            event.button.windowID = SDL_GetWindowID(window);
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        platform::Message message;
        while (platform::PeekMessage(message))
            platform::DispatchMessage(message);
    }

    // The pointer's pixels with the mouse at the design point: the frame as drawn, against the same
    // frame with the pointer left out.
    Drawn PointerAt(int x, int y, platform::Point& at)
    {
        at = ToWindow(x, y);
        MoveMouse(at);
        Frames(3);
        const DrawnFrame with = DrawFrame();
        CCursorManager& cursors = CCursorManager::Instance();
        cursors.SetCursorHidden(true);
        const DrawnFrame without = DrawFrame();
        cursors.SetCursorHidden(false);
        Drawn drawn;
        if (with.pixels.size() != without.pixels.size())
            return drawn;
        // The largest pointer picture is 64 design units; the frame may draw it larger.
        const int reach = int(64.0f * float(with.width) / 1280.0f) + 8;
        drawn.top = int(with.height);
        for (std::uint32_t py = 0; py < with.height; ++py)
            for (std::uint32_t px = 0; px < with.width; ++px)
            {
                const std::size_t i = std::size_t(py) * with.width + px;
                if ((with.pixels[i] & 0xFFFFFFu) == (without.pixels[i] & 0xFFFFFFu))
                    continue;
                if (std::abs(int(px) - at.x) > reach || std::abs(int(py) - at.y) > reach)
                {
                    ++drawn.outside;
                    continue;
                }
                if (!drawn.any || int(py) < drawn.top)
                {
                    drawn.top = int(py);
                    drawn.topLeft = int(px);
                    drawn.topRight = int(px);
                }
                drawn.any = true;
                if (int(py) <= drawn.top + 2)
                {
                    drawn.topLeft = std::min(drawn.topLeft, int(px));
                    drawn.topRight = std::max(drawn.topRight, int(px));
                }
            }
        return drawn;
    }

    // Where the mouse is, the pointer is drawn, its point (the arrow's tip, the fingertip) on the
    // pixel a press lands on.
    void ExpectTipAt(int x, int y, const std::string& where, std::int32_t cursor = CCursorManager::kPointer)
    {
        platform::Point at;
        const Drawn drawn = PointerAt(x, y, at);
        const std::int32_t id = CCursorManager::Instance().GetCursor();
        const std::string said = where + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                                 "), cursor " + std::to_string(id);
        ASSERT_TRUE(drawn.any) << "no pointer drawn: " << said;
        EXPECT_EQ(id, cursor) << said;
        EXPECT_LE(std::abs(drawn.top - at.y), 3)
            << "the tip's row, " << drawn.top << " for " << at.y << ": " << said;
        EXPECT_LE(drawn.topLeft - 3, at.x) << said;
        EXPECT_GE(drawn.topRight + 3, at.x) << "the tip's columns " << drawn.topLeft << ".." << drawn.topRight
                                            << " for " << at.x << ": " << said;
        EXPECT_EQ(drawn.outside, 0) << "one pointer, at the mouse: " << said;
        // The press lands where the tip is: the GUI takes the event at the same pixel.
        const gui::WidgetPoint pressed = s_App->GetGuiManager().WindowToRoot({at.x, at.y});
        EXPECT_LE(std::abs(pressed.x - x) + std::abs(pressed.y - y), 2) << said;
    }
};

TEST_F(Pointer, AFirstStartDrawsThePointerWithItsTipWhereThePressLandsInTheMenuARoomAndAPuzzle)
{
    ASSERT_NE(dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get()), nullptr)
        << "a first start opens on the main menu";
    ExpectTipAt(1000, 140, "the main menu");
    ExpectTipAt(70, 760, "the main menu's corner");
    ExpectTipAt(290, 290, "the main menu's first button");

    PlayLevel(0);
    CloseSayBoxAt(640, 20);
    ExpectTipAt(640, 420, "the workshop");
    ExpectTipAt(30, 30, "the workshop's corner");
    ExpectTipAt(150, 770, "the side panel's menu button", CCursorManager::kHand);

    OpenScene("parlour_tiles");
    ExpectTipAt(640, 300, "the tile puzzle");
}
} // namespace hx::game::test
