#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A rectangle by its centre and half sizes, with its edges.
struct BookRect
{
    float x = 0.0f;
    float y = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct BookShelf;

struct ShelfBook
{
    qe::CImageObject* image = nullptr;
    BookRect rect;
    std::int32_t index = 0;
    BookShelf* shelf = nullptr; // null only when the scene put it on neither shelf
    float savedX = 0.0f;
    float savedY = 0.0f;
    float savedAngle = 0.0f;
};

struct BookShelf
{
    qe::CAreaObject* area = nullptr;
    BookRect rect;
    std::array<ShelfBook*, 10> slots = {};
    std::int32_t number = 0;
};

// Ten books on two shelves. A clicked book is picked up and follows the pointer, the right button
// lays it on its side or stands it up, and a click puts it down: wholly inside a shelf and clear
// of that shelf's other books it stays, and the books fall at 250 px a second until they rest;
// anywhere else it goes back where it stood. All ten on the left shelf finish the puzzle. Points
// are used as the game window gives them. No saved state. Main thread only; every object is the
// scene's.
class CMG_Knigi_Chas : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5104;
    static constexpr std::int32_t kBooks = 10;
    static constexpr float kFallPerMs = 0.25f;
    static constexpr float kOnItsSide = 1.57f;

    enum class State : std::int32_t
    {
        kIdle = 0,
        kFalling = 1,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    // Solved, the mode was given back at the last put-down already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnRButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    const ShelfBook& GetBook(std::int32_t index) const { return m_Books[std::size_t(index)]; }
    // The held book's index, -1 none.
    std::int32_t GetHeld() const { return m_Held != nullptr ? m_Held->index : -1; }
    // The shelf (0 left, 1 right) the book stands on, -1 none.
    std::int32_t GetShelfOf(std::int32_t index) const;
    std::int32_t CountOn(std::int32_t shelf) const;

private:
    static void Measure(ShelfBook& book);
    bool AddToShelf(BookShelf& shelf, ShelfBook& book);
    static void RemoveFromShelf(BookShelf& shelf, const ShelfBook& book);
    bool OverlapsOthers(const BookShelf& shelf, const ShelfBook& book, const BookRect& rect) const;
    ShelfBook* FindBookAt(float x, float y);
    void PutDown(ShelfBook& book);
    void GoBack(ShelfBook& book);
    // True when no book moved.
    bool FallStep(float step);

    std::array<ShelfBook, kBooks> m_Books = {};
    std::array<BookShelf, 2> m_Shelves = {};
    ShelfBook* m_Held = nullptr;
    State m_State = State::kIdle;
};
} // namespace hx::game
