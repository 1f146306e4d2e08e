#pragma once

// A gallery's card shows its puzzle as it starts, never solved. A card is drawn small and in its own
// strokes, so the card and the puzzle's room are compared as a few cells of mean colour: the part
// of the room that solving changes, cut from the room as entered and as solved, against the card's
// picture. The card's frame and name take an unknown margin of it, so the card's cut that lies
// nearest is taken; and a card may show the board alone, not the pieces around it that solving
// also changes, so it is laid on parts of that too. A card plainly nearer the solved board than
// the start shows the answer.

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
// Cell by cell, its three colours in a row; the loops over cells go through plain pointers, since
// the sanitized tree runs them for every way a card is laid on its room.
struct Thumbnail
{
    std::array<float, kCells * kCells * 3> colour{};
    std::array<bool, kCells * kCells> known{};
};

// A picture's own colours and their count summed over the box from its top left corner to each
// point, so that any box's mean costs four look-ups: a card is laid on many boxes of its room.
struct Sums
{
    std::vector<double> at; // red, green, blue, count for (width + 1) x (height + 1) corners
    std::size_t width = 0;
    void Over(const Box& box, double* sum) const
    {
        const std::size_t stride = (width + 1) * 4;
        const double* a = at.data() + box.top * stride + box.left * 4;
        const double* b = at.data() + box.top * stride + box.right * 4;
        const double* c = at.data() + box.bottom * stride + box.left * 4;
        const double* d = at.data() + box.bottom * stride + box.right * 4;
        for (int k = 0; k < 4; ++k)
            sum[k] = d[k] - b[k] - c[k] + a[k];
    }
};
inline Sums Summed(const Picture& picture)
{
    Sums sums;
    sums.width = picture.width;
    const std::size_t stride = (picture.width + 1) * 4;
    sums.at.assign(stride * (picture.height + 1), 0.0);
    const std::uint32_t* point = picture.points.data();
    for (std::size_t y = 0; y < picture.height; ++y)
    {
        double row[4] = {0, 0, 0, 0};
        const double* above = sums.at.data() + y * stride + 4;
        double* out = sums.at.data() + (y + 1) * stride + 4;
        for (std::size_t x = 0; x < picture.width; ++x, ++point, above += 4, out += 4)
        {
            if (IsColour(*point))
            {
                row[0] += double((*point >> 16) & 0xFF);
                row[1] += double((*point >> 8) & 0xFF);
                row[2] += double(*point & 0xFF);
                row[3] += 1;
            }
            for (int k = 0; k < 4; ++k)
                out[k] = above[k] + row[k];
        }
    }
    return sums;
}

// The box's mean colour cell by cell.
inline Thumbnail Shrink(const Sums& sums, const Box& box)
{
    Thumbnail thumbnail;
    const std::size_t w = box.right - box.left;
    const std::size_t h = box.bottom - box.top;
    for (std::size_t cy = 0; cy < kCells; ++cy)
        for (std::size_t cx = 0; cx < kCells; ++cx)
        {
            double sum[4];
            sums.Over({box.left + w * cx / kCells, box.top + h * cy / kCells,
                       box.left + w * (cx + 1) / kCells, box.top + h * (cy + 1) / kCells},
                      sum);
            const std::size_t cell = cy * kCells + cx;
            thumbnail.known[cell] = sum[3] > 0;
            for (std::size_t c = 0; c < 3; ++c)
                thumbnail.colour[cell * 3 + c] = sum[3] > 0 ? float(sum[c] / sum[3]) : 0.0f;
        }
    return thumbnail;
}

inline float Colour(const float* a, const float* b)
{
    const float red = a[0] - b[0];
    const float green = a[1] - b[1];
    const float blue = a[2] - b[2];
    return std::sqrt(red * red + green * green + blue * blue);
}
// The mean distance of the colours of the cells both know; the largest there is where none does.
inline float Distance(const Thumbnail& a, const Thumbnail& b)
{
    const float* p = a.colour.data();
    const float* q = b.colour.data();
    const bool* x = a.known.data();
    const bool* y = b.known.data();
    float sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < kCells * kCells; ++i, p += 3, q += 3)
        if (x[i] && y[i])
        {
            sum += Colour(p, q);
            ++count;
        }
    return count == 0 ? 442.0f : sum / float(count);
}
// The distances of a card from two thumbnails in one pass, as Distance each.
inline void Distances(const Thumbnail& card, const Thumbnail& a, const Thumbnail& b, float& toA, float& toB)
{
    const float* c = card.colour.data();
    const float* p = a.colour.data();
    const float* q = b.colour.data();
    const bool* k = card.known.data();
    const bool* x = a.known.data();
    const bool* y = b.known.data();
    float sumA = 0;
    float sumB = 0;
    int countA = 0;
    int countB = 0;
    for (std::size_t i = 0; i < kCells * kCells; ++i, c += 3, p += 3, q += 3)
        if (k[i])
        {
            if (x[i])
            {
                sumA += Colour(c, p);
                ++countA;
            }
            if (y[i])
            {
                sumB += Colour(c, q);
                ++countB;
            }
        }
    toA = countA == 0 ? 442.0f : sumA / float(countA);
    toB = countB == 0 ? 442.0f : sumB / float(countB);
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
                mean[c] += double(thumbnail.colour[i * 3 + c]);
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
                const double d = double(thumbnail.colour[i * 3 + c]) - mean[c] / double(count);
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
                const double way = double(solved.colour[i * 3 + c] - start.colour[i * 3 + c]);
                along += way * double(card.colour[i * 3 + c] - start.colour[i * 3 + c]);
                length += way * way;
            }
    return length > 0 ? float(along / length) : 0.5f;
}

// Where the start and the solved board differ, how much nearer the card lies to the solved one:
// each cell's distance to the start less its distance to the solved board, over the distance of
// the two. -1: the card is the start there, 1: the solved board; a colour of neither weighs nothing.
inline float Toward(const Thumbnail& card, const Thumbnail& start, const Thumbnail& solved)
{
    double toward = 0;
    double apart = 0;
    for (std::size_t i = 0; i < kCells * kCells; ++i)
        if (card.known[i] && start.known[i] && solved.known[i])
        {
            const float* c = card.colour.data() + i * 3;
            const float* from = start.colour.data() + i * 3;
            const float* to = solved.colour.data() + i * 3;
            toward += double(Colour(c, from) - Colour(c, to));
            apart += double(Colour(from, to));
        }
    return apart > 0 ? float(toward / apart) : 0.0f;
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
    // The card laid on the part of the room that it lies nearest, within the part solving
    // changes (a card may show the board alone, without the pieces around it or the name above):
    // its distances there and Toward.
    struct Laid
    {
        float toStart = 0;
        float toSolved = 0;
        float toward = 0;
    } laid;
    // A card that shows a board, and on the way from the start past the solved board and plainly
    // nearer it than the start, or where it lies best on the room, nearer the solved board where
    // the two differ and half as far from it as from the start.
    bool ShowsSolved() const
    {
        if (spread < kPlain || apart < kApart || share < kShare)
            return false;
        return (along > 1.0f && toSolved < 0.85f * toStart) ||
               (laid.toward > 0.0f && laid.toSolved < 0.5f * laid.toStart);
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
    const Sums startSums = Summed(start);
    const Sums solvedSums = Summed(solved);
    const Sums cardSums = Summed(card);
    // The card's frame and its name's band take a share of each edge.
    constexpr std::array<float, 4> kCardCuts = {0.0f, 0.07f, 0.14f, 0.21f};
    std::vector<Thumbnail> cards;
    for (const float left : kCardCuts)
        for (const float top : kCardCuts)
            for (const float right : kCardCuts)
                for (const float bottom : kCardCuts)
                    cards.push_back(
                        Shrink(cardSums,
                               {std::size_t(float(card.width) * left), std::size_t(float(card.height) * top),
                                card.width - std::size_t(float(card.width) * right),
                                card.height - std::size_t(float(card.height) * bottom)}));
    Likeness likeness;
    const Thumbnail before = Shrink(startSums, box);
    const Thumbnail after = Shrink(solvedSums, box);
    float nearest = std::numeric_limits<float>::max();
    for (const Thumbnail& thumbnail : cards)
    {
        const float toStart = Distance(thumbnail, before);
        const float toSolved = Distance(thumbnail, after);
        if (std::min(toStart, toSolved) >= nearest)
            continue;
        nearest = std::min(toStart, toSolved);
        likeness.toStart = toStart;
        likeness.toSolved = toSolved;
        likeness.along = Along(thumbnail, before, after);
    }
    // The part of the room the card shows may be a part of what solving changes.
    constexpr std::array<float, 3> kRoomCuts = {0.0f, 0.15f, 0.3f};
    const std::size_t w = box.right - box.left;
    const std::size_t h = box.bottom - box.top;
    nearest = std::numeric_limits<float>::max();
    for (const float left : kRoomCuts)
        for (const float top : kRoomCuts)
            for (const float right : kRoomCuts)
                for (const float bottom : kRoomCuts)
                {
                    const Box part{box.left + std::size_t(float(w) * left),
                                   box.top + std::size_t(float(h) * top),
                                   box.right - std::size_t(float(w) * right),
                                   box.bottom - std::size_t(float(h) * bottom)};
                    if (part.right < part.left + kCells || part.bottom < part.top + kCells)
                        continue;
                    const Thumbnail from = Shrink(startSums, part);
                    const Thumbnail to = Shrink(solvedSums, part);
                    for (const Thumbnail& thumbnail : cards)
                    {
                        float toStart = 0;
                        float toSolved = 0;
                        Distances(thumbnail, from, to, toStart, toSolved);
                        if (std::min(toStart, toSolved) >= nearest)
                            continue;
                        nearest = std::min(toStart, toSolved);
                        likeness.laid = {toStart, toSolved, Toward(thumbnail, from, to)};
                    }
                }
    likeness.apart = Distance(before, after);
    const std::size_t cw = card.width * 21 / 100;
    const std::size_t ch = card.height * 21 / 100;
    likeness.spread = Spread(Shrink(cardSums, {cw, ch, card.width - cw, card.height - ch}));
    likeness.share = float(w * h) / float(start.points.size());
    return likeness;
}
} // namespace hx::game::test::card
