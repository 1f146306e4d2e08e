/*
 * Checks that CTextureAlphaMap tells opaque from transparent pixels of a named texture, using
 * run-length masks read from one file. WriteMasks turns Mask descriptions into the bytes of such a
 * file, and the fixture's Load puts them into the in-memory file source and loads the map from
 * there. The tests then query by name and pixel. The last test damages a valid file in one place
 * at a time and expects a refusal that leaves the map empty.
 */
#include "engine/graphics/TextureAlphaMap.h"

#include "engine/graphics/Image.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace hx
{
namespace
{

struct Mask
{
    std::string name;
    uint16_t width = 0;
    uint16_t height = 0;
    bool uniform = false;
    bool value = false;
    bool rowOrder = true;
    // The low 15 bits hold the length. The lengths add up to width * height unless a test wants a
    // mask that ends early.
    std::vector<uint16_t> runs; // length | 0x8000 for opaque
};

// Lays the file out as the cache does: header, records sorted by name, then the runs.
std::vector<uint8_t> WriteMasks(std::vector<Mask> masks)
{
    std::sort(masks.begin(), masks.end(), [](const Mask& a, const Mask& b) { return a.name < b.name; });
    // The header and all records are reserved before any run is appended, so out.size() is always
    // the file offset at which the next mask's runs start.
    std::vector<uint8_t> out(8 + masks.size() * sizeof(TextureAlphaRecord), 0);
    const uint32_t header[2] = {kTextureAlphaMagic, uint32_t(masks.size())};
    std::memcpy(out.data(), header, 8);
    for (size_t k = 0; k < masks.size(); ++k)
    {
        const Mask& m = masks[k];
        TextureAlphaRecord rec;
        // The record is written out as raw bytes, so padding is zeroed too. The name is then
        // constructed in place, because the memset has overwritten the one made with the record.
        std::memset(static_cast<void*>(&rec), 0, sizeof(rec));
        new (&rec.m_Name) NameKey(m.name.c_str());
        rec.m_Name.UpdateHash();
        rec.m_Width = m.width;
        rec.m_Height = m.height;
        rec.m_RunOffset = uint32_t(out.size());
        rec.m_RunLength = uint32_t(m.runs.size() * 2);
        rec.m_Uniform = m.uniform ? 1 : 0;
        rec.m_UniformValue = m.value ? 1 : 0;
        rec.m_RowOrder = m.rowOrder ? 1 : 0;
        std::memcpy(out.data() + 8 + k * sizeof(rec), &rec, sizeof(rec));
        for (uint16_t run : m.runs)
        {
            // Low byte first: a run of 3 opaque pixels, 0x8003, is stored as 03 80.
            out.push_back(uint8_t(run));
            out.push_back(uint8_t(run >> 8));
        }
    }
    return out;
}

class TextureAlphaMapTest : public testing::Test
{
protected:
    void Load(const std::vector<Mask>& masks)
    {
        // The ASSERT below leaves only this helper when it fails; the calling test goes on.
        m_Files.Add(CTextureAlphaMap::kFileName, WriteMasks(masks));
        ASSERT_TRUE(m_Map.Load(m_Files));
    }

    test::CMemoryFiles m_Files;
    CTextureAlphaMap m_Map;
};

TEST_F(TextureAlphaMapTest, PointsAnswerFromTheirRuns)
{
    // Runs of 5 transparent then 3 opaque pixels over a 4 x 2 image, in both pixel orders.
    Load({{"rows", 4, 2, false, false, true, {5, 0x8000 | 3}},
          {"cols", 4, 2, false, false, false, {5, 0x8000 | 3}},
          {"solid", 4, 2, true, true, true, {}},
          {"clear", 4, 2, true, false, true, {}},
          {"short", 4, 2, false, false, true, {0x8000 | 2}}});
    // With row order the pixel index is y * width + x, so "rows" (0, 1) is 4, still transparent,
    // and (1, 1) is 5, the first opaque one. With column order it is x * height + y, so "cols" (2,
    // 0) is 4 and (2, 1) is 5. A uniform mask ignores the coordinates, which is why "solid"
    // answers true at (100, -5).
    struct Case
    {
        const char* name;
        int x, y;
        bool opaque;
    } cases[] = {
        {"rows", 3, 0, false},
        {"rows", 0, 1, false},
        {"rows", 1, 1, true},
        {"rows", 3, 1, true},
        {"cols", 2, 0, false},
        {"cols", 2, 1, true},
        {"cols", 3, 1, true},
        {"cols", 0, 0, false},
        // Outside a non-uniform mask: never another pixel's answer.
        {"rows", 4, 0, false},
        {"rows", -1, 1, false},
        {"rows", 0, 2, false},
        {"cols", 4, 1, false},
        {"solid", 0, 0, true},
        {"solid", 100, -5, true},
        {"clear", 1, 1, false},
        {"short", 1, 0, true},
        {"short", 3, 1, false}, // past the end of the runs
        {"unknown", 0, 0, false},
        {"", 0, 0, false},
        {"zzz", 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Map.HitTestByName(NameKey(c.name), c.x, c.y), c.opaque)
            << c.name << " " << c.x << "," << c.y;
}

TEST_F(TextureAlphaMapTest, EveryRecordOfALargerFileIsFound)
{
    // Sorting by name puts mask_10 before mask_2, so file order differs from creation order.
    std::vector<Mask> masks;
    for (int k = 0; k < 37; ++k)
        masks.push_back({"mask_" + std::to_string(k), 1, 1, true, k % 2 == 0, true, {}});
    Load(masks);
    for (int k = 0; k < 37; ++k)
        EXPECT_EQ(m_Map.HitTestByName(NameKey(("mask_" + std::to_string(k)).c_str()), 0, 0), k % 2 == 0) << k;
}

TEST_F(TextureAlphaMapTest, MissingFilesAreSilentAndDamagedOnesRefused)
{
    test::CLogCapture log;
    EXPECT_FALSE(m_Map.Load(m_Files));
    EXPECT_FALSE(m_Map.IsLoaded());
    EXPECT_EQ(log.Text().find("Textures alpha"), std::string::npos);

    // This file is 236 bytes: 8 of header, two records of 112, then 4 of runs. It must validate
    // first, so that a later refusal is due to the damage alone.
    const std::vector<uint8_t> good =
        WriteMasks({{"a", 4, 2, false, false, true, {5, 0x8000 | 3}}, {"b", 4, 2, true, true, true, {}}});
    ASSERT_TRUE(CTextureAlphaMap::ValidateFile(good.data(), good.size()));
    const auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    // Offsets count from the file start: 8 + 100 is the run offset of "a" and 8 + 104 its run
    // length. A length of 6 reaches past the 4 bytes that are there; a count of 3 needs 344 bytes.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"version 2", [](auto& b) { b[3] = 2; }},
        {"count too large", [&](auto& b) { put32(b, 4, 3); }},
        {"count wraps", [&](auto& b) { put32(b, 4, 0xFFFFFFFF); }},
        {"runs past the end", [&](auto& b) { put32(b, 8 + 104, 6); }},
        {"run offset past the end", [&](auto& b) { put32(b, 8 + 100, 0xFFFFFFF0); }},
        {"name too long", [](auto& b) { b[8] = 95; }},
        {"out of order", [](auto& b) { std::swap(b[8 + 8], b[8 + 112 + 8]); }},
        {"shorter than the header", [](auto& b) { b.resize(6); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        m_Files.Add(CTextureAlphaMap::kFileName, bad);
        EXPECT_FALSE(m_Map.Load(m_Files));
        EXPECT_FALSE(m_Map.IsLoaded());
        // In the undamaged file "b" is opaque everywhere, so false shows that nothing of the
        // refused file answers.
        EXPECT_FALSE(m_Map.HitTestByName(NameKey("b"), 0, 0));
        EXPECT_EQ(m_Files.OpenViews(), 0);
    }
    EXPECT_TRUE(
        log.Contains("Textures alpha bindump is corrupted or has another version. Current revision: 1, "
                     "bindump's revision2"));
}

} // namespace
} // namespace hx
