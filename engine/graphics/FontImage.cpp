/*
 * Converts an XML font description into one block of bytes that is used in place as a font table,
 * and checks such blocks. BuildFontImage lets the XML callbacks collect header values, glyphs and
 * kerning pairs in a DescriptionReader, has FinishGlyphs join them, then writes header, glyph
 * records and pairs one after the other. The collecting maps are ordered by code, which gives the
 * sorted records that binary searches over the table depend on. IsValidFontImage checks that same
 * layout and order, so a change to one side needs the matching change on the other.
 */
#include "engine/graphics/FontImage.h"

#include "engine/core/Log.h"
#include "engine/misc/ByteReader.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

namespace hx::graphics
{
namespace
{
// Values longer than this are cut, as the description reader always did.
constexpr std::size_t kMaxValueBytes = 32767;

// Returns false so that a check can store its reason and leave in one statement. The reason may be
// null.
bool Fail(std::string* reason, const char* text)
{
    if (reason != nullptr)
        *reason = text;
    return false;
}

bool NameIs(XmlSpan name, const char* wanted)
{
    const std::size_t length = std::strlen(wanted);
    if (name.length != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
    {
        char c = name.data[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        char w = wanted[i];
        if (w >= 'A' && w <= 'Z')
            w = char(w - 'A' + 'a');
        if (c != w)
            return false;
    }
    return true;
}

int32_t ClampToInt32(long long value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// A glyph together with its pairs while both are still being collected. The pair map is ordered by
// preceding code, the order in which the pairs are later written and searched.
struct Glyph
{
    FontGlyph record{};
    std::map<std::uint16_t, std::int16_t> pairs; // preceding code -> adjustment
};

// Everything gathered from one document, shared by the callbacks. The value buffer is overwritten
// for each attribute, so the parsing methods must take what they need from it at once.
struct DescriptionReader
{
    std::string_view nameForLog;
    std::string value; // the attribute value, cut and terminated
    int version = 0;
    FontImageHeader header{};
    // Glyph values carry over from one Char element to the next.
    FontGlyph current{};
    // Both flags describe the element whose attributes are being read and are cleared when those
    // end.
    bool inChar = false;
    bool inPair = false;
    bool haveChars = false;
    std::uint16_t pairPreceding = 0;
    std::uint16_t pairGlyph = 0;
    std::map<std::uint16_t, Glyph> glyphs;
    // Kept apart from the glyphs until the whole document is read, because a Pair element may come
    // before the Char it belongs to.
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::int16_t> pairs; // (glyph, preceding)

    void BadNumber(XmlSpan name)
    {
        CLog::Instance().Write("font", kLogWarning, "%.*s: '%.*s' is not a number: \"%s\"",
                               int(nameForLog.size()), nameForLog.data(), int(name.length), name.data,
                               value.c_str());
    }

    // A whole decimal integer; a value that does not parse is a content error and reads as 0.
    int32_t Integer(XmlSpan name)
    {
        errno = 0;
        char* end = nullptr;
        // Text after the digits is ignored, so "12px" reads as 12. An overflowing number stops at
        // the 64-bit limit and is then cut to the 32-bit one.
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        if (end == value.c_str())
        {
            BadNumber(name);
            return 0;
        }
        return ClampToInt32(parsed);
    }

    // Up to count integers in the "%i" form, space-separated; as with a formatted read, the values
    // that are not there leave their targets unchanged. Returns how many were read.
    int IntegerList(XmlSpan name, long long* out, int count)
    {
        const char* p = value.c_str();
        int read = 0;
        while (read < count)
        {
            char* end = nullptr;
            // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. A comma ends the list, so
            // "4,5" yields only the 4, and the short count is logged below.
            const long long parsed = std::strtoll(p, &end, 0);
            if (end == p)
                break;
            out[read++] = parsed;
            p = end;
        }
        if (read < count)
            BadNumber(name);
        return read;
    }

    // The order of the attributes matters, as PixHeight subtracts the padding read so far and
    // Baseline is taken from the pixel height read so far. With top and bottom padding of 2,
    // PixHeight 24 is stored as 20, and Baseline 4, measured from the bottom, is then stored as 16
    // from the top.
    void FontAttribute(XmlSpan name)
    {
        if (NameIs(name, "Padding"))
        {
            // Starts from the present values, so a short list changes only the sides it names, in
            // the order left, top, right, bottom.
            long long v[4] = {header.paddingLeft, header.paddingTop, header.paddingRight,
                              header.paddingBottom};
            IntegerList(name, v, 4);
            header.paddingLeft = ClampToInt32(v[0]);
            header.paddingTop = ClampToInt32(v[1]);
            header.paddingRight = ClampToInt32(v[2]);
            header.paddingBottom = ClampToInt32(v[3]);
        }
        else if (NameIs(name, "Space"))
            header.spaceAdvance = Integer(name);
        else if (NameIs(name, "PixHeight"))
            header.pixelHeight =
                ClampToInt32(int64_t(Integer(name)) - header.paddingTop - header.paddingBottom);
        else if (NameIs(name, "Baseline"))
            header.baseline = ClampToInt32(int64_t(header.pixelHeight) - Integer(name));
        else if (NameIs(name, "SymbolGap"))
            header.symbolGap = Integer(name);
        else if (NameIs(name, "LineGap"))
            header.lineGap = Integer(name);
        else if (NameIs(name, "Version"))
            version = Integer(name);
    }

    void CharAttribute(XmlSpan name)
    {
        if (NameIs(name, "Rect"))
        {
            // The rectangle is given by its edges, not its size, so the carried-over glyph is
            // turned back into edges as the starting values.
            long long v[4] = {current.x, current.y, current.x + current.width, current.y + current.height};
            IntegerList(name, v, 4);
            // Each value is a 16-bit integer, as a "%hi" read stores it.
            const int16_t x1 = int16_t(v[0]), y1 = int16_t(v[1]), x2 = int16_t(v[2]), y2 = int16_t(v[3]);
            current.x = x1;
            current.y = y1;
            current.width = int16_t(x2 - x1);
            // Below version 2 the bottom edge counts as part of the glyph. "10 20 18 30" is 8 wide
            // and 10 high from version 2 on, but 11 high before it. A description without a
            // version counts as 0, and the version has to be read before the Char elements.
            current.height = int16_t(y2 - y1 + (version < 2 ? 1 : 0));
        }
        else if (NameIs(name, "Width"))
        {
            char* end = nullptr;
            const double parsed = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || !std::isfinite(parsed))
            {
                BadNumber(name);
                current.advance = 0;
            }
            else
            {
                // The range is limited first because converting a double that does not fit an
                // int32_t is undefined. The fraction is then dropped and the low 8 bits are kept:
                // 7.9 gives 7 and 300 gives 44.
                const double whole = std::trunc(std::fmax(std::fmin(parsed, 2147483647.0), -2147483648.0));
                current.advance = uint8_t(uint32_t(int32_t(whole)) & 0xFF);
            }
        }
        else if (NameIs(name, "Code"))
        {
            const WString wide = Utf8ToWide(value);
            // Only the first UTF-16 unit is used. An empty value leaves the code of the preceding
            // Char in place.
            if (!wide.empty())
                current.code = uint16_t(wide[0]);
        }
        else if (NameIs(name, "TopOffset"))
            current.topOffset = uint8_t(uint32_t(Integer(name)) & 0xFF);
    }

    void PairAttribute(XmlSpan name)
    {
        if (NameIs(name, "Chars"))
        {
            const WString wide = Utf8ToWide(value);
            // Value is used only once two characters are known, so Chars has to precede it. For
            // "AV" the adjustment is filed under V with A as the preceding code, and a later entry
            // for the same two replaces it.
            haveChars = wide.size() >= 2;
            if (haveChars)
            {
                pairPreceding = uint16_t(wide[0]);
                pairGlyph = uint16_t(wide[1]);
            }
        }
        else if (NameIs(name, "Value") && haveChars)
        {
            const int32_t adjustment = Integer(name);
            pairs[{pairGlyph, pairPreceding}] =
                int16_t(std::max<int32_t>(-32768, std::min<int32_t>(32767, adjustment)));
        }
    }
};

void OnStart(void* user, XmlStackEntry* stack, int depth)
{
    auto& reader = *static_cast<DescriptionReader*>(user);
    const XmlSpan name{stack[depth].name, stack[depth].nameLength};
    // Elements are recognised by name at whatever depth they stand. Font is marked on the stack
    // entry, while Char and Pair use the flags in the reader.
    reader.inChar = NameIs(name, "Char");
    reader.inPair = NameIs(name, "Pair");
    stack[depth].user3 = NameIs(name, "Font") ? 1 : 0;
}

void OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name, XmlSpan value, bool)
{
    auto& reader = *static_cast<DescriptionReader*>(user);
    // The copy supplies the terminating zero that the number parsers rely on.
    reader.value.assign(value.data, std::min(value.length, kMaxValueBytes));
    if (stack[depth].user3 == 1)
        reader.FontAttribute(name);
    else if (reader.inChar)
        reader.CharAttribute(name);
    else if (reader.inPair)
        reader.PairAttribute(name);
}

void OnAttributesEnd(void* user, XmlStackEntry*, int)
{
    auto& reader = *static_cast<DescriptionReader*>(user);
    // Stored only now, because the code that serves as the key may be the last attribute. A
    // repeated code replaces the earlier record, and the current values stay as the starting point
    // for the next Char.
    if (reader.inChar)
        reader.glyphs[reader.current.code].record = reader.current;
    reader.inChar = false;
    reader.inPair = false;
}

float Ratio(int32_t texels, std::uint32_t size)
{
    return size == 0 ? 0.0f : float(texels) / float(size);
}

// Must run after the whole document is read and before sizes are counted, since it adds glyphs and
// decides which pairs remain.
void FinishGlyphs(DescriptionReader& reader, std::uint32_t textureWidth, std::uint32_t textureHeight)
{
    for (auto& [code, glyph] : reader.glyphs)
    {
        FontGlyph& g = glyph.record;
        g.uvLeft = Ratio(g.x, textureWidth);
        g.uvTop = Ratio(g.y, textureHeight);
        // Added as 32-bit values, because the sum of two 16-bit ones may not fit 16 bits.
        g.uvRight = Ratio(int32_t(g.x) + g.width, textureWidth);
        g.uvBottom = Ratio(int32_t(g.y) + g.height, textureHeight);
    }
    for (const auto& [key, adjustment] : reader.pairs)
    {
        auto found = reader.glyphs.find(key.first);
        // Pairs for a glyph that was not declared are dropped, as there is no record to hold them.
        if (found != reader.glyphs.end())
            found->second.pairs[key.second] = adjustment;
    }
    Glyph space;
    space.record.code = kSpaceCode;
    space.record.advance = uint8_t(uint32_t(reader.header.spaceAdvance) & 0xFF);
    // Space and newline replace whatever the description declared for these codes. Doing this
    // after the pairs are handed out also removes any kerning of theirs, and the space's advance
    // comes from the header alone, cut to 8 bits.
    reader.glyphs[kSpaceCode] = space;
    Glyph newline;
    newline.record.code = kNewlineCode;
    reader.glyphs[kNewlineCode] = newline;
}

void Store(std::uint8_t* at, const void* record, std::size_t bytes)
{
    std::memcpy(at, record, bytes);
}
} // namespace

// Stops at the first violation and stores its reason. Each record is checked to lie within the
// given bytes before it is read, so the order of the steps matters: the header supplies the glyph
// count, and the glyph records supply the pair offsets.
bool IsValidFontImage(const std::uint8_t* bytes, std::size_t size, std::string* reason)
{
    // The table is used in place, so its records are read in place: the bytes are aligned for them.
    CByteReader image(bytes, size);
    const FontImageHeader* header = image.TakeRecords<FontImageHeader>(1);
    if (header == nullptr)
        return Fail(reason, "shorter than the header");
    if (header->magic != kFontImageMagic)
        return Fail(reason, "wrong magic");
    if (header->totalSize != size)
        return Fail(reason, "stored size differs from the file size");
    const FontGlyph* glyphs = image.TakeRecords<FontGlyph>(header->glyphCount);
    if (glyphs == nullptr)
        return Fail(reason, "glyph records outside the file");
    // Pairs may begin only here, behind the last glyph record, so no pair run can overlap the
    // header or the glyphs.
    const std::size_t pairsStart = image.GetPosition();
    std::uint32_t previousCode = 0;
    for (std::uint32_t i = 0; i < header->glyphCount; ++i)
    {
        const FontGlyph& glyph = glyphs[i];
        // Codes must rise strictly, because the lookup is a binary search, and a duplicate is
        // refused as well. The first glyph is exempt, so code 0 is allowed there.
        if (i > 0 && glyph.code <= previousCode)
            return Fail(reason, "glyph codes out of order");
        previousCode = glyph.code;
        if (glyph.pairCount == 0)
            continue;
        const bool placed = glyph.pairOffset >= pairsStart && glyph.pairOffset % 4 == 0;
        // A reader of its own for each glyph, because pairs are reached by offset and not in
        // sequence.
        CByteReader pairReader(bytes, size);
        pairReader.Seek(glyph.pairOffset);
        const FontKerningPair* pairs =
            placed ? pairReader.TakeRecords<FontKerningPair>(glyph.pairCount) : nullptr;
        if (pairs == nullptr)
            return Fail(reason, "kerning pairs outside the pair area");
        // Starts below all codes, so that a first pair with preceding code 0 passes the strict
        // comparison.
        std::int32_t previousPreceding = -1;
        for (std::uint32_t k = 0; k < glyph.pairCount; ++k)
        {
            if (std::int32_t(pairs[k].preceding) <= previousPreceding)
                return Fail(reason, "kerning pairs out of order");
            previousPreceding = pairs[k].preceding;
        }
    }
    return true;
}

// On failure image is left as it was, because both checks that return false come before it is
// assigned.
bool BuildFontImage(const char* xml, std::size_t size, std::uint32_t textureWidth,
                    std::uint32_t textureHeight, std::vector<std::uint8_t>& image,
                    std::string_view nameForLog)
{
    DescriptionReader reader;
    reader.nameForLog = nameForLog;
    if (xml == nullptr ||
        !ParseXml(xml, size, &reader, &OnStart, &OnAttribute, &OnAttributesEnd, nullptr, nullptr))
    {
        CLog::Instance().Write("font", kLogError, "Cannot read font description '%.*s'",
                               int(nameForLog.size()), nameForLog.data());
        return false;
    }
    FinishGlyphs(reader, textureWidth, textureHeight);

    std::uint64_t pairCount = 0;
    for (const auto& entry : reader.glyphs)
        pairCount += entry.second.pairs.size();
    // The pairs begin where the glyph records end. Sizes are computed in 64 bits so that a total
    // too large for the 32-bit size field is noticed and not wrapped.
    const std::uint64_t pairArea =
        sizeof(FontImageHeader) + std::uint64_t(reader.glyphs.size()) * sizeof(FontGlyph);
    const std::uint64_t total = pairArea + pairCount * sizeof(FontKerningPair);
    if (total > std::numeric_limits<std::uint32_t>::max())
        return false;

    // Allocated once at its full size and zeroed, after which the records are copied to their
    // places.
    image.assign(std::size_t(total), 0);
    FontImageHeader header = reader.header;
    header.magic = kFontImageMagic;
    header.totalSize = std::uint32_t(total);
    header.glyphCount = std::uint32_t(reader.glyphs.size());
    Store(image.data(), &header, sizeof(header));
    // Two write positions move through the block, one over the glyph records and one over the pair
    // area. If the first glyph has two pairs, the second glyph's pairs start two pair records
    // further on.
    std::size_t glyphAt = sizeof(FontImageHeader);
    std::size_t pairAt = std::size_t(pairArea);
    for (const auto& [code, glyph] : reader.glyphs)
    {
        FontGlyph record = glyph.record;
        record.pairCount = std::uint32_t(glyph.pairs.size());
        // Counted in bytes from the start of the image. A glyph without pairs stores 0, which
        // readers skip because its pair count is 0.
        record.pairOffset = record.pairCount > 0 ? std::uint32_t(pairAt) : 0;
        Store(image.data() + glyphAt, &record, sizeof(record));
        glyphAt += sizeof(FontGlyph);
        for (const auto& [preceding, adjustment] : glyph.pairs)
        {
            const FontKerningPair pair{preceding, adjustment};
            Store(image.data() + pairAt, &pair, sizeof(pair));
            pairAt += sizeof(FontKerningPair);
        }
    }
    return true;
}
} // namespace hx::graphics
