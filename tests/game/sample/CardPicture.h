#pragma once

// A gallery's card shows its puzzle as it starts, never solved. A card is drawn small and in its own
// strokes, so the card and the puzzle's room are compared as a few cells of mean colour: the part
// of the room that solving changes, cut from the room as entered and as solved, against the card's
// picture. The card's frame and name take an unknown margin of it, so the card's cut that lies
// nearest is taken. A card plainly nearer the solved board than the start shows the answer.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace hx::game::test::card
{
// A picture as a colour (0xRRGGBB) a point, row by row; a point of another value (the interface,
// what moves by itself, off the window) is not the picture's own and not compared.
struct Picture
{
    std::vector<std::uint32_t> points;
    std::size_t width = 0;
    std::size_t height = 0;
    std::uint32_t At(std::size_t x, std::size_t y) const { return points[y * width + x]; }
};
constexpr bool IsColour(std::uint32_t point)
{
    return point <= 0xFFFFFFu && point != 0xDEADu;
}

// A picture's box, in its points: [left, right) x [top, bottom).
struct Box
{
    std::size_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

constexpr std::size_t kCells = 6;
struct Thumbnail
{
    std::array<std::array<float, 3>, kCells * kCells> colour{};
    std::array<bool, kCells * kCells> known{};
};

// The box's mean colour cell by cell.
inline Thumbnail Shrink(const Picture& picture, const Box& box)
{
    Thumbnail thumbnail;
    const std::size_t w = box.right - box.left;
    const std::size_t h = box.bottom - box.top;
    for (std::size_t cy = 0; cy < kCells; ++cy)
        for (std::size_t cx = 0; cx < kCells; ++cx)
        {
            double sum[3] = {0, 0, 0};
            std::size_t count = 0;
            for (std::size_t y = box.top + h * cy / kCells; y < box.top + h * (cy + 1) / kCells; ++y)
                for (std::size_t x = box.left + w * cx / kCells; x < box.left + w * (cx + 1) / kCells; ++x)
                {
                    const std::uint32_t p = picture.At(x, y);
                    if (!IsColour(p))
                        continue;
                    sum[0] += double((p >> 16) & 0xFF);
                    sum[1] += double((p >> 8) & 0xFF);
                    sum[2] += double(p & 0xFF);
                    ++count;
                }
            const std::size_t cell = cy * kCells + cx;
            thumbnail.known[cell] = count > 0;
            for (int c = 0; c < 3; ++c)
                thumbnail.colour[cell][std::size_t(c)] = count > 0 ? float(sum[c] / double(count)) : 0.0f;
        }
    return thumbnail;
}

// The mean distance of the colours of the cells both know; the largest there is where none does.
inline float Distance(const Thumbnail& a, const Thumbnail& b)
{
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < kCells * kCells; ++i)
        if (a.known[i] && b.known[i])
        {
            double squares = 0;
            for (std::size_t c = 0; c < 3; ++c)
                squares += double(a.colour[i][c] - b.colour[i][c]) * double(a.colour[i][c] - b.colour[i][c]);
            sum += std::sqrt(squares);
            ++count;
        }
    return count == 0 ? 442.0f : float(sum / double(count));
}

// The box of the points that differ between two pictures of one room, both their own there.
inline Box Changed(const Picture& a, const Picture& b)
{
    Box box{std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max(), 0, 0};
    for (std::size_t y = 0; y < std::min(a.height, b.height); ++y)
        for (std::size_t x = 0; x < std::min(a.width, b.width); ++x)
        {
            const std::uint32_t p = a.At(x, y);
            const std::uint32_t q = b.At(x, y);
            if (p == q || !IsColour(p) || !IsColour(q))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box.Empty() ? Box{} : box;
}

// How far the cells lie from their mean colour: a card that shows only its name on a plain ground
// lies near it.
inline float Spread(const Thumbnail& thumbnail)
{
    double mean[3] = {0, 0, 0};
    std::size_t count = 0;
    for (std::size_t i = 0; i < kCells * kCells; ++i)
        if (thumbnail.known[i])
        {
            for (std::size_t c = 0; c < 3; ++c)
                mean[c] += double(thumbnail.colour[i][c]);
            ++count;
        }
    if (count == 0)
        return 0.0f;
    double spread = 0;
    for (std::size_t i = 0; i < kCells * kCells; ++i)
        if (thumbnail.known[i])
        {
            double squares = 0;
            for (std::size_t c = 0; c < 3; ++c)
            {
                const double d = double(thumbnail.colour[i][c]) - mean[c] / double(count);
                squares += d * d;
            }
            spread += std::sqrt(squares);
        }
    return float(spread / double(count));
}

// Where the card lies on the way from the start to the solved board, cell by cell in the colours
// solving changes: 0 at the start, 1 at the solved board. Only that way counts, so a card drawn in
// colours of its own (a lighter frame, another ground) moves along it little.
inline float Along(const Thumbnail& card, const Thumbnail& start, const Thumbnail& solved)
{
    double along = 0;
    double length = 0;
    for (std::size_t i = 0; i < kCells * kCells; ++i)
        if (card.known[i] && start.known[i] && solved.known[i])
            for (std::size_t c = 0; c < 3; ++c)
            {
                const double way = double(solved.colour[i][c] - start.colour[i][c]);
                along += way * double(card.colour[i][c] - start.colour[i][c]);
                length += way * way;
            }
    return length > 0 ? float(along / length) : 0.5f;
}

// How near a card lies to its room as it starts and as it is solved, through the card's cut (its
// frame and its name's band cut off by a share of each edge) that lies nearest either.
struct Likeness
{
    float toStart = 0;
    float toSolved = 0;
    float along = 0;
    // The start and the solved board, apart: below this they tell nothing.
    float apart = 0;
    // The share of the room that solving changes: a light that comes on says nothing of a card.
    float share = 0;
    // The spread of the card's middle, its frame and name's band cut off: a name on a plain
    // ground shows no board.
    float spread = 0;
    // A card that shows a board, past the solved board on the way, and plainly nearer it than the start.
    bool ShowsSolved() const
    {
        return spread >= kPlain && apart >= kApart && share >= kShare && along > 1.0f &&
               toSolved < 0.85f * toStart;
    }
    static constexpr float kPlain = 25.0f;
    static constexpr float kApart = 15.0f;
    static constexpr float kShare = 0.05f;
};
inline Likeness Compare(const Picture& card, const Picture& start, const Picture& solved)
{
    const Box box = Changed(start, solved);
    if (box.Empty() || card.width < kCells || card.height < kCells || start.points.empty())
        return {};
    const Thumbnail before = Shrink(start, box);
    const Thumbnail after = Shrink(solved, box);
    Likeness likeness;
    float nearest = std::numeric_limits<float>::max();
    constexpr std::array<float, 4> kCuts = {0.0f, 0.07f, 0.14f, 0.21f};
    for (const float left : kCuts)
        for (const float top : kCuts)
            for (const float right : kCuts)
                for (const float bottom : kCuts)
                {
                    const Box cut{std::size_t(float(card.width) * left),
                                  std::size_t(float(card.height) * top),
                                  card.width - std::size_t(float(card.width) * right),
                                  card.height - std::size_t(float(card.height) * bottom)};
                    const Thumbnail thumbnail = Shrink(card, cut);
                    const float toStart = Distance(thumbnail, before);
                    const float toSolved = Distance(thumbnail, after);
                    if (std::min(toStart, toSolved) >= nearest)
                        continue;
                    nearest = std::min(toStart, toSolved);
                    likeness.toStart = toStart;
                    likeness.toSolved = toSolved;
                    likeness.along = Along(thumbnail, before, after);
                }
    likeness.apart = Distance(before, after);
    const std::size_t w = card.width * 21 / 100;
    const std::size_t h = card.height * 21 / 100;
    likeness.spread = Spread(Shrink(card, {w, h, card.width - w, card.height - h}));
    likeness.share = float((box.right - box.left) * (box.bottom - box.top)) / float(start.points.size());
    return likeness;
}
} // namespace hx::game::test::card
