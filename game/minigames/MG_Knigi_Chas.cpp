/*
 * Simulates books standing on two shelves as axis-aligned rectangles that can be carried, turned
 * and dropped. Init measures the shelves, then assigns the books to them and lets them settle. A
 * press picks a book up, the next one puts it down through PutDown, which either accepts the place
 * and starts the fall or sends the book back; Update then runs FallStep until nothing moves. Each
 * image holds the real position and BookRect is a copy for the tests, so Measure must follow a
 * change before the rectangle is used.
 */
#include "game/minigames/MG_Knigi_Chas.h"

#include "engine/core/Log.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"

#include <cmath>

namespace hx::game
{
namespace
{
// The settling at the start must not hang on a paused clock: it falls in steps of one frame.
constexpr float kSettleStep = 4.0f;
// Bounds the settling loop in Init: at 4 px a step, a book can fall at most 8000 px there.
constexpr std::int32_t kSettleLimit = 2000;

// Computes the edges from the centre and half sizes, so the two forms stay in agreement; y grows
// downwards.
BookRect MakeRect(float x, float y, float halfWidth, float halfHeight)
{
    return {x, y, halfWidth, halfHeight, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

// Edges may meet: a book standing flush with the shelf's end is on it.
bool Holds(const BookRect& shelf, const BookRect& book)
{
    return !(shelf.left > book.left || shelf.top > book.top || book.right > shelf.right ||
             book.bottom > shelf.bottom);
}

// Touching counts: the books' 1 px margins let books that just touch stand side by side.
bool Overlap(const BookRect& a, const BookRect& b)
{
    // Two upright books 30 px wide have half widths of 14 after the margin: with centres 30 px
    // apart, 28 is less than 30 and they are clear; at 28 px apart they overlap if their heights
    // meet too.
    return a.halfWidth + b.halfWidth >= std::fabs(a.x - b.x) &&
           a.halfHeight + b.halfHeight >= std::fabs(a.y - b.y);
}

BookRect Moved(const BookRect& rect, float dy)
{
    return MakeRect(rect.x, rect.y + dy, rect.halfWidth, rect.halfHeight);
}
} // namespace

void CMG_Knigi_Chas::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    for (std::int32_t s = 0; s < 2; ++s)
    {
        BookShelf& shelf = m_Shelves[std::size_t(s)];
        shelf.area = kit::RequireArea(scene, NameKey(s == 0 ? "Area_Left" : "Area_Right"));
        shelf.number = s;
        if (shelf.area != nullptr)
        {
            const FloatPoint at = shelf.area->GetPosition();
            const FloatPoint size = shelf.area->GetSize();
            shelf.rect = MakeRect(at.x, at.y, size.x * 0.5f, size.y * 0.5f);
        }
    }
    const qe::CGroupObject* group = kit::RequireGroup(scene, NameKey("Book_Light"));
    for (std::int32_t t = 0; t < kBooks; ++t)
    {
        ShelfBook& book = m_Books[std::size_t(t)];
        book.image = group != nullptr ? group->GetImage(kit::ObjectName("book_", t)) : nullptr;
        book.index = t;
        Measure(book);
        if (book.image != nullptr)
        {
            book.savedX = book.image->GetPosition().x;
            book.savedY = book.image->GetPosition().y;
            book.savedAngle = book.image->GetAngle();
        }
        // The left shelf is tried first. Both shelf rectangles have to be filled in by now,
        // because AddToShelf tests the book against them.
        if (!AddToShelf(m_Shelves[0], book) && !AddToShelf(m_Shelves[1], book))
        {
            // It can still be picked up and put on a shelf, so the puzzle stays winnable.
            CLog::Instance().Write("game", kLogError, "MG_Knigi_Chas: book_%i stands on neither shelf",
                                   int(t));
        }
    }
    // FallStep returns true once a whole pass moves no book, which ends the loop early. m_State
    // stays idle, so the books are at rest before play starts.
    for (std::int32_t n = 0; n < kSettleLimit && !FallStep(kSettleStep); ++n)
    {
    }
}

void CMG_Knigi_Chas::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

std::int32_t CMG_Knigi_Chas::GetShelfOf(std::int32_t index) const
{
    const BookShelf* shelf = m_Books[std::size_t(index)].shelf;
    return shelf != nullptr ? shelf->number : -1;
}

// A held book keeps its slot until it is put down elsewhere, so it still counts here.
std::int32_t CMG_Knigi_Chas::CountOn(std::int32_t shelf) const
{
    std::int32_t count = 0;
    for (const ShelfBook* book : m_Shelves[std::size_t(shelf)].slots)
    {
        count += book != nullptr ? 1 : 0;
    }
    return count;
}

void CMG_Knigi_Chas::Measure(ShelfBook& book)
{
    if (book.image == nullptr)
    {
        return;
    }
    const FloatPoint at = book.image->GetPosition();
    const FloatPoint size = book.image->GetSize();
    float halfWidth = size.x * 0.5f - 1.0f;
    float halfHeight = size.y * 0.5f - 1.0f;
    // Any angle but 0 is taken as lying on the side. A 40 x 200 image gives half sizes 19 and 99
    // upright, 99 and 19 on its side.
    if (book.image->GetAngle() != 0.0f)
    {
        std::swap(halfWidth, halfHeight);
    }
    book.rect = MakeRect(at.x, at.y, halfWidth, halfHeight);
}

// The rectangle is passed apart from the book so that FallStep can test a place the book has not
// moved to yet. The book itself is skipped, or it would block its own move.
bool CMG_Knigi_Chas::OverlapsOthers(const BookShelf& shelf, const ShelfBook& book, const BookRect& rect) const
{
    for (const ShelfBook* other : shelf.slots)
    {
        if (other != nullptr && other != &book && Overlap(rect, other->rect))
        {
            return true;
        }
    }
    return false;
}

// Sets both links, slot to book and book to shelf, or changes nothing when it returns false. It
// does not free an earlier slot; the caller does that first.
bool CMG_Knigi_Chas::AddToShelf(BookShelf& shelf, ShelfBook& book)
{
    if (!Holds(shelf.rect, book.rect) || OverlapsOthers(shelf, book, book.rect))
    {
        return false;
    }
    for (ShelfBook*& slot : shelf.slots)
    {
        if (slot == nullptr)
        {
            slot = &book;
            book.shelf = &shelf;
            return true;
        }
    }
    return false;
}

void CMG_Knigi_Chas::RemoveFromShelf(BookShelf& shelf, const ShelfBook& book)
{
    for (ShelfBook*& slot : shelf.slots)
    {
        if (slot == &book)
        {
            slot = nullptr;
        }
    }
}

ShelfBook* CMG_Knigi_Chas::FindBookAt(float x, float y)
{
    for (BookShelf& shelf : m_Shelves)
    {
        for (ShelfBook* book : shelf.slots)
        {
            if (book != nullptr && kit::HitTest(book->image, x, y))
            {
                return book;
            }
        }
    }
    // Books that stand on no shelf have no slot, so the loop above cannot find them.
    for (ShelfBook& book : m_Books)
    {
        if (book.shelf == nullptr && kit::HitTest(book.image, x, y))
        {
            return &book;
        }
    }
    return nullptr;
}

bool CMG_Knigi_Chas::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // No book can be picked up during a fall, so m_Held is null whenever the state is kFalling.
    if (m_State == State::kFalling || m_Solved)
    {
        return false;
    }
    if (m_Held == nullptr)
    {
        m_Held = FindBookAt(float(x), float(y));
        if (m_Held == nullptr)
        {
            return false;
        }
        // The scene's image is hidden while the book is carried; Render draws it until PutDown or
        // GoBack shows it again.
        kit::Hide(m_Held->image);
        return true;
    }
    ShelfBook& book = *m_Held;
    m_Held = nullptr;
    PutDown(book);
    // The count can be taken before the fall ends, because a falling book never leaves its shelf.
    if (CountOn(0) == kBooks && !m_Solved)
    {
        EndSolved();
    }
    return true;
}

void CMG_Knigi_Chas::PutDown(ShelfBook& book)
{
    // OnMouseMove moves only the image, so the rectangle is out of date until this call.
    Measure(book);
    BookShelf* target = Holds(m_Shelves[0].rect, book.rect)   ? &m_Shelves[0]
                        : Holds(m_Shelves[1].rect, book.rect) ? &m_Shelves[1]
                                                              : nullptr;
    // The book still holds its old slot: it must not stand in its own way along its shelf.
    if (target == nullptr || OverlapsOthers(*target, book, book.rect))
    {
        GoBack(book);
        return;
    }
    BookShelf* old = book.shelf;
    if (old != nullptr)
    {
        // Without this, a book moved along its own shelf would take a second slot and CountOn
        // would count it twice.
        RemoveFromShelf(*old, book);
    }
    if (!AddToShelf(*target, book))
    {
        if (old != nullptr)
        {
            AddToShelf(*old, book);
        }
        GoBack(book);
        return;
    }
    if (book.image != nullptr)
    {
        // The accepted place becomes the one GoBack returns to; FallStep moves it on as the book
        // drops.
        book.savedX = book.image->GetPosition().x;
        book.savedY = book.image->GetPosition().y;
        book.savedAngle = book.image->GetAngle();
    }
    kit::Show(book.image);
    m_State = State::kFalling;
}

void CMG_Knigi_Chas::GoBack(ShelfBook& book)
{
    if (book.image != nullptr)
    {
        book.image->SetPosition(book.savedX, book.savedY);
        book.image->SetAngle(book.savedAngle);
    }
    // The rectangle still describes the refused place, and the other books are tested against it.
    Measure(book);
    kit::Show(book.image);
}

bool CMG_Knigi_Chas::OnRButtonDown(std::int32_t, std::int32_t)
{
    if (m_State == State::kFalling || m_Held == nullptr || m_Held->image == nullptr)
    {
        return false;
    }
    m_Held->image->SetAngle(m_Held->image->GetAngle() == 0.0f ? kOnItsSide : 0.0f);
    Measure(*m_Held);
    return true;
}

bool CMG_Knigi_Chas::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kFalling || m_Held == nullptr)
    {
        return false;
    }
    kit::Place(m_Held->image, float(x), float(y));
    return true;
}

void CMG_Knigi_Chas::Update()
{
    // A 16 ms frame gives a step of 4 px.
    if (m_State == State::kFalling && FallStep(float(kit::FrameTimeMs()) * kFallPerMs))
    {
        m_State = State::kIdle;
    }
}

bool CMG_Knigi_Chas::FallStep(float step)
{
    // A paused clock moves nothing, but the fall is not over.
    if (step <= 0.0f)
    {
        return false;
    }
    bool settled = true;
    for (BookShelf& shelf : m_Shelves)
    {
        for (ShelfBook* book : shelf.slots)
        {
            if (book == nullptr || book->image == nullptr)
            {
                continue;
            }
            // A book moves by the whole step or not at all: with 3 px left below it and a step of
            // 4 it stays put.
            const BookRect lower = Moved(book->rect, step);
            if (!Holds(shelf.rect, lower) || OverlapsOthers(shelf, *book, lower))
            {
                continue;
            }
            const FloatPoint at = book->image->GetPosition();
            book->image->SetPosition(at.x, at.y + step);
            book->savedX = at.x;
            book->savedY = at.y + step;
            book->savedAngle = book->image->GetAngle();
            // Updated at once, so books later in the pass are tested against the new place. A book
            // resting on one that has not moved yet waits, and gets its turn in the next step
            // because settled is now false.
            Measure(*book);
            settled = false;
        }
    }
    return settled;
}

void CMG_Knigi_Chas::Render(CRenderer& renderer)
{
    if (m_State == State::kIdle && m_Held != nullptr && m_Held->image != nullptr)
    {
        m_Held->image->Render(renderer);
    }
}
} // namespace hx::game
