/*
 * Builds resource tables from small XML documents and checks the packed block that comes out:
 * sorted index, image records, animation data, surface sizes and group links. The fixture keeps
 * PNG files in memory, Build turns a document into m_Table, and Image goes from an id through the
 * index to the record. Later tests copy the finished block into the file store and load it back as
 * a cache, or damage its bytes and expect validation to refuse it. Those byte offsets follow the
 * record layout, so a layout change has to be carried into them.
 */
#include "engine/graphics/ResourcesTable.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/engine/misc/NameLookupCases.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tools/pvr/PvrWriter.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace hx
{
namespace
{

// A surfaces block and one group around the given images.
std::string Document(const std::string& images, const std::string& surfaces = "")
{
    // Extra surfaces are appended behind the two standing ones, so a test can add paths without
    // losing the strip and the atlas. The images end up in the group "main", which has no parent.
    return "<?xml version=\"1.0\"?>\n<resources>\n<surfaces>\n"
           "<surface path=\"tex/strip.png\" width=\"64\" height=\"16\"/>\n"
           "<surface path=\"tex/atlas.png\" width=\"100\" height=\"50\"/>\n" +
           surfaces + "</surfaces>\n<group id=\"main\">\n" + images + "</group>\n</resources>\n";
}

class ResourcesTableTest : public testing::Test
{
protected:
    ResourcesTableTest()
    {
        // The pictures have the same sizes as the surfaces block declares, 64 x 16 and 100 x 50,
        // so both sources agree for these paths.
        m_Files.Add("tex/strip.png", test::EncodePng(64, 16, std::vector<uint32_t>(64 * 16, 0xFF00FF00), 6));
        m_Files.Add("tex/atlas.png",
                    test::EncodePng(100, 50, std::vector<uint32_t>(100 * 50, 0xFF0000FF), 2));
    }

    // Can be called repeatedly on the same table. Records have to be looked up again after a
    // rebuild, as the loop over the animation cases does.
    bool Build(const std::string& xml)
    {
        return m_Table.BuildFromXmlText(m_Files, xml.data(), xml.size(), "test.xml");
    }

    // Takes two steps, because the index record holds just the id and an offset, and ImageAt
    // resolves that offset to the full record. An unknown id gives null.
    const ImageInfo* Image(const char* id)
    {
        const ImageIndexRecord* rec = m_Table.FindImage(NameKey(id));
        return rec ? m_Table.ImageAt(*rec) : nullptr;
    }

    // Copies the used part of the array; the end marker behind it is left out.
    static std::vector<int> Sequence(const ImageInfo& info)
    {
        return std::vector<int>(info.m_Sequence, info.m_Sequence + info.m_SequenceLength);
    }
    static std::vector<int> Delays(const ImageInfo& info)
    {
        return std::vector<int>(info.m_Delays, info.m_Delays + info.m_DelayCount);
    }

    test::CMemoryFiles m_Files;
    CResourcesTable m_Table;
};

// Covers how the grid attributes become playback data. A pingpong does not repeat its end frames,
// so four frames give 0 1 2 3 2 1 and two give just 0 1. The type is matched without regard to
// case, and "l" is enough for a loop. A missing or unknown type falls back to type 0 with a single
// frame, even when the grid has four columns.
TEST_F(ResourcesTableTest, AnimatedGridsGetTheirSequencesDelaysAndFrames)
{
    struct Case
    {
        const char* attributes;
        uint32_t type;
        std::vector<int> sequence;
        // One entry per frame, not per step of the sequence. A single value applies to all frames,
        // and a list that is too short repeats its last value: "100,50" over four frames becomes
        // 100, 50, 50, 50.
        std::vector<int> delays;
        // Sum of the delays along the sequence, not over the frames: the map 3, 3, 0 with delays
        // 1, 2, 3, 4 gives 4 + 4 + 1 = 9.
        int total;
        int frames;
    } cases[] = {
        {"cols=\"4\" rows=\"1\" anim_type=\"pingpong\"", 3, {0, 1, 2, 3, 2, 1}, {0, 0, 0, 0}, 0, 4},
        {"cols=\"4\" rows=\"1\" anim_type=\"backward pingpong\"", 5, {3, 2, 1, 0, 1, 2}, {0, 0, 0, 0}, 0, 4},
        {"cols=\"4\" rows=\"1\" anim_type=\"LOOP\" frame_delay=\"10\"",
         2,
         {0, 1, 2, 3},
         {10, 10, 10, 10},
         40,
         4},
        {"cols=\"4\" rows=\"1\" anim_type=\"l\"", 2, {0, 1, 2, 3}, {0, 0, 0, 0}, 0, 4},
        {"cols=\"4\" rows=\"1\" anim_type=\"backward loop\"", 4, {3, 2, 1, 0}, {0, 0, 0, 0}, 0, 4},
        {"cols=\"2\" rows=\"2\" anim_type=\"once\" frame_delay=\"100,50\"",
         1,
         {0, 1, 2, 3},
         {100, 50, 50, 50},
         250,
         4},
        {"cols=\"2\" rows=\"1\" anim_type=\"pingpong\" frame_delay=\"5 7\"", 3, {0, 1}, {5, 7}, 12, 2},
        {"cols=\"2\" rows=\"2\" anim_type=\"loop\" frame_map=\"3, 3,0\" frame_delay=\"1,2,3,4\"",
         2,
         {3, 3, 0},
         {1, 2, 3, 4},
         9,
         4},
        {"cols=\"4\" rows=\"1\" anim_type=\"bogus\"", 0, {0}, {0}, 0, 1},
        {"cols=\"4\" rows=\"1\"", 0, {0}, {0}, 0, 1},
        {"cols=\"1\" rows=\"1\" anim_type=\"loop\"", 2, {0}, {0}, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(Build(
            Document(std::string("<image id=\"anim\" path=\"tex/strip.png\" ") + c.attributes + "/>\n")));
        const ImageInfo* info = Image("anim");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_AnimType, c.type);
        EXPECT_EQ(Sequence(*info), c.sequence);
        EXPECT_EQ(Delays(*info), c.delays);
        EXPECT_EQ(info->m_TotalDuration, c.total);
        EXPECT_EQ(info->m_FrameCount, c.frames);
        EXPECT_TRUE(info->IsShared());
        // Both arrays carry an end marker just behind their counted entries, so the counts must
        // leave room for it.
        EXPECT_EQ(info->m_Delays[info->m_DelayCount], -1);
        EXPECT_EQ(info->m_Sequence[info->m_SequenceLength], kSequenceEnd);
    }
}

TEST_F(ResourcesTableTest, GridCellsCoverTheSurfaceRowByRow)
{
    ASSERT_TRUE(Build(
        Document("<image id=\"grid\" path=\"tex/atlas.png\" cols=\"3\" rows=\"2\" anim_type=\"loop\"/>\n")));
    const ImageInfo* info = Image("grid");
    ASSERT_NE(info, nullptr);
    // The size comes from the file: 100 x 50 in 3 x 2 cells of 33 x 25 whole pixels.
    EXPECT_EQ(info->m_Width, 33);
    EXPECT_EQ(info->m_Height, 25);
    ASSERT_EQ(info->m_FrameCount, 6);
    // Frames are numbered row by row, so column 1 of row 1 is 1 * 3 + 1 = 4. The edges are whole
    // pixels divided by the full surface size: the right edge is 66 / 100, not 2 / 3, and the last
    // pixel column of the surface belongs to no cell.
    const UVRect& f4 = info->Frames()[4]; // column 1, row 1
    EXPECT_FLOAT_EQ(f4.left, 33.f / 100.f);
    EXPECT_FLOAT_EQ(f4.top, 25.f / 50.f);
    EXPECT_FLOAT_EQ(f4.right, 66.f / 100.f);
    EXPECT_FLOAT_EQ(f4.bottom, 1.f);
    const SurfaceRecord* surface = m_Table.SurfaceAt(info->m_SurfaceOffset);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->m_Path.View(), "tex/atlas.png");
    EXPECT_EQ(surface->m_Format, 1);
}

// Part rectangles are given in pixels and stored as fractions of the 100 x 50 surface: x 10 with
// width 20 spans 0.1 to 0.3, and y 5 with height 10 spans 0.1 to 0.3 as well. The image takes its
// size from the first part, although the second is larger.
TEST_F(ResourcesTableTest, PartsAreFramesAndAnImageWithoutPartsUsesTheGrid)
{
    ASSERT_TRUE(Build(Document("<image id=\"a_parts\" path=\"tex/atlas.png\">\n"
                               "  <part rect_x=\"10\" rect_y=\"5\" rect_w=\"20\" rect_h=\"10\"/>\n"
                               "  <part rect_x=\"50\" rect_y=\"25\" rect_w=\"50\" rect_h=\"25\"/>\n"
                               "</image>\n"
                               "<image id=\"b_grid\" path=\"tex/strip.png\"/>\n"
                               "<image id=\"c_empty_part\" path=\"tex/strip.png\"><part rect_x=\"1\" "
                               "rect_y=\"1\" rect_w=\"0\" rect_h=\"0\"/></image>\n")));
    const ImageInfo* parts = Image("a_parts");
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->m_Width, 20);
    EXPECT_EQ(parts->m_Height, 10);
    ASSERT_EQ(parts->m_FrameCount, 2);
    EXPECT_FLOAT_EQ(parts->Frames()[0].left, 0.1f);
    EXPECT_FLOAT_EQ(parts->Frames()[0].top, 0.1f);
    EXPECT_FLOAT_EQ(parts->Frames()[0].right, 0.3f);
    EXPECT_FLOAT_EQ(parts->Frames()[0].bottom, 0.3f);
    EXPECT_FLOAT_EQ(parts->Frames()[1].right, 1.f);
    // Two frames are stored, but without an animation type the sequence shows just the first.
    EXPECT_EQ(Sequence(*parts), std::vector<int>{0});

    // A part of zero size does not count as a frame, so that image covers the whole surface like
    // the one with no parts at all.
    for (const char* id : {"b_grid", "c_empty_part"})
    {
        SCOPED_TRACE(id);
        const ImageInfo* grid = Image(id);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->m_Width, 64);
        EXPECT_EQ(grid->m_Height, 16);
        ASSERT_EQ(grid->m_FrameCount, 1);
        EXPECT_FLOAT_EQ(grid->Frames()[0].right, 1.f);
        EXPECT_FLOAT_EQ(grid->Frames()[0].bottom, 1.f);
    }
}

TEST_F(ResourcesTableTest, RecordsAreSortedAndFoundByBinarySearch)
{
    std::string images;
    // The ids are out of order and include names that share a prefix or extend one another, such
    // as "z" and "zz", where a careless comparison would go wrong.
    const std::vector<std::string> ids = {"m", "b", "z", "maps_2", "maps_10", "a", "q", "zz"};
    for (const std::string& id : ids)
        images += "<image id=\"" + id + "\" path=\"tex/strip.png\"/>\n";
    // The extra surface comes last in the document but sorts ahead of the others, so the strip
    // changes its place and the offsets in the image records have to follow.
    ASSERT_TRUE(Build(Document(images, "<surface path=\"tex/a_first.png\" width=\"1\" height=\"1\"/>\n")));
    ASSERT_EQ(m_Table.GetImageCount(), ids.size());
    // Comparing neighbours strictly proves the order and also rules out two records with the same
    // id, which the binary search relies on.
    for (uint32_t k = 1; k < m_Table.GetImageCount(); ++k)
        EXPECT_LT(m_Table.GetIndexRecord(k - 1)->m_Id.Compare(m_Table.GetIndexRecord(k)->m_Id), 0);
    for (uint32_t k = 1; k < m_Table.GetSurfaceCount(); ++k)
        EXPECT_LT(m_Table.GetSurface(k - 1)->m_Path.Compare(m_Table.GetSurface(k)->m_Path), 0);
    for (const std::string& id : ids)
    {
        const ImageIndexRecord* rec = m_Table.FindImage(NameKey(id.c_str()));
        ASSERT_NE(rec, nullptr) << id;
        EXPECT_EQ(rec->m_Id.View(), id);
        EXPECT_EQ(m_Table.ImageAt(*rec)->m_Id.View(), id);
        EXPECT_GE(m_Table.GetImageNumber(rec), 0);
        // The surface moved when the surfaces were sorted; the record still names the right one.
        EXPECT_EQ(m_Table.SurfaceAt(m_Table.ImageAt(*rec)->m_SurfaceOffset)->m_Path.View(), "tex/strip.png");
    }
    // Before the first, between two and behind the last record.
    for (const char* missing : {"", "0", "c", "maps_3", "zzz"})
        EXPECT_EQ(m_Table.FindImage(NameKey(missing)), nullptr) << missing;
}

TEST_F(ResourcesTableTest, LaterImagesReplaceEarlierOnesAndGroupsNest)
{
    // "dup" appears first inside the nested group and again after that group has closed, so the
    // surviving record belongs to the outer one. The unknown word "x" in the flags must not hide
    // load_on_demand behind it.
    ASSERT_TRUE(Build(
        "<?xml version=\"1.0\"?>\n<resources><surfaces>"
        "<surface path=\"tex/strip.png\" width=\"64\" height=\"16\"/></surfaces>"
        "<group id=\"outer\"><group id=\"lazy\" flags=\"x load_on_demand\">"
        "<image id=\"dup\" path=\"tex/strip.png\" cols=\"2\" rows=\"1\" anim_type=\"loop\"/>"
        "</group><image id=\"dup\" path=\"tex/strip.png\"/><image id=\"nowhere\" path=\"tex/none.png\"/>"
        "</group></resources>"));
    ASSERT_EQ(m_Table.GetImageCount(), 2u);
    ASSERT_EQ(m_Table.GetGroupCount(), 2u);
    const GroupRecord* outer = m_Table.GetGroup(0);
    const GroupRecord* lazy = m_Table.GetGroup(1);
    EXPECT_EQ(outer->m_Id.View(), "outer");
    // Offsets count from the start of the block, where the 16-byte header lies, so 0 can never be
    // a real record and stands for "none".
    EXPECT_EQ(outer->m_ParentOffset, 0u);
    EXPECT_EQ(m_Table.GroupAt(lazy->m_ParentOffset), outer);
    EXPECT_EQ(lazy->m_LoadOnDemand, 1u);

    const ImageInfo* dup = Image("dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->m_AnimType, 0u); // the second one
    EXPECT_EQ(m_Table.GroupAt(dup->m_GroupOffset), outer);
    // The load-on-demand flag went away with the replaced image; nothing of the first "dup" is
    // merged into the second.
    EXPECT_EQ(dup->m_Flags, kImageFlagShared);
    const ImageInfo* nowhere = Image("nowhere");
    ASSERT_NE(nowhere, nullptr);
    // A path that no surface declares does not fail the build. The image is kept with no surface
    // and no size, so users of the record must expect both.
    EXPECT_EQ(nowhere->m_SurfaceOffset, 0u);
    EXPECT_EQ(nowhere->m_Width, 0);
}

// The group's flag is added to the image's flags rather than assigned over them.
TEST_F(ResourcesTableTest, LoadOnDemandKeepsTheSharedBit)
{
    ASSERT_TRUE(Build("<?xml version=\"1.0\"?>\n<resources><surfaces>"
                      "<surface path=\"tex/strip.png\"/></surfaces><group id=\"g\" flags=\"load_on_demand\">"
                      "<image id=\"i\" path=\"tex/strip.png\"/></group></resources>"));
    const ImageInfo* info = Image("i");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_Flags, kImageFlagShared | kImageFlagLoadOnDemand);
}

// Bad content is cut down to what the fixed arrays and the grid can hold, and the build still
// succeeds.
TEST_F(ResourcesTableTest, ContentThatWouldIndexOutOfRangeIsBounded)
{
    // Has to exist before Build, since the messages checked below are logged while the table is
    // built.
    test::CLogCapture log;
    ASSERT_TRUE(Build(Document(
        "<image id=\"bad_map\" path=\"tex/strip.png\" cols=\"2\" rows=\"2\" anim_type=\"loop\" "
        "frame_map=\"0,40,3,4,-2\"/>\n"
        "<image id=\"no_cols\" path=\"tex/strip.png\" cols=\"0\" rows=\"0\" anim_type=\"loop\"/>\n"
        "<image id=\"big_grid\" path=\"tex/strip.png\" cols=\"8\" rows=\"8\" anim_type=\"pingpong\"/>\n"
        "<image id=\"long\" path=\"tex/strip.png\" cols=\"4\" rows=\"8\" anim_type=\"loop\" "
        "frame_delay=\"2000\"/>\n"
        "<image id=\"nan_parts\" path=\"tex/nosize.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"4\" "
        "rect_h=\"4\"/></image>\n"
        "<image id=\"typo\" path=\"tex/strip.png\" cols=\"two\"/>\n",
        "<surface path=\"tex/nosize.png\"/>\n")));
    const ImageInfo* badMap = Image("bad_map");
    ASSERT_NE(badMap, nullptr);
    // A 2 x 2 grid has frames 0 to 3, so 40, 4 and -2 are dropped from the map and the valid
    // entries keep their order.
    EXPECT_EQ(Sequence(*badMap), (std::vector<int>{0, 3}));
    EXPECT_TRUE(log.Contains("frame 40 of frame_map does not exist"));

    const ImageInfo* noCols = Image("no_cols");
    ASSERT_NE(noCols, nullptr);
    // Zero columns and rows act as a 1 x 1 grid, which also avoids dividing the width by zero.
    EXPECT_EQ(noCols->m_Width, 64);
    EXPECT_EQ(noCols->m_FrameCount, 1);

    const ImageInfo* big = Image("big_grid");
    ASSERT_NE(big, nullptr);
    // 64 frames in pingpong would need 2 * 64 - 2 = 126 steps, so both the delays and the sequence
    // stop at their maximum counts.
    EXPECT_EQ(big->m_DelayCount, kImageMaxDelays);
    EXPECT_EQ(big->m_SequenceLength, kImageMaxSequence);

    const ImageInfo* longer = Image("long");
    ASSERT_NE(longer, nullptr);
    // 32 frames of 2000 would total 64000, which does not fit a signed 16-bit field; the sum stops
    // at 32767 instead of wrapping to a negative duration.
    EXPECT_EQ(longer->m_TotalDuration, 32767);

    const ImageInfo* nan = Image("nan_parts");
    ASSERT_NE(nan, nullptr);
    // The surface has neither a declared size nor a file, so its width is 0 and 4 / 0 would be
    // infinite. The coordinate is stored as 0 instead.
    EXPECT_FLOAT_EQ(nan->Frames()[0].right, 0.f);
    EXPECT_TRUE(log.Contains("cols=\"two\" is not a number"));
    // After all these corrections the block must still pass the same check that a loaded cache
    // goes through.
    EXPECT_TRUE(CResourcesTable::ValidateBlock(m_Table.GetData(), m_Table.GetSize()));
}

TEST_F(ResourcesTableTest, SurfaceSizesComeFromPvrHeadersAndMissingFilesAreLogged)
{
    tools::PvrImage pvr;
    pvr.m_Width = 32;
    pvr.m_Height = 8;
    pvr.m_PixelType = 32; // DXT1
    // DXT1 stores 8 bytes for each 4 x 4 block, and 32 x 8 pixels make 8 x 2 blocks, so 128 bytes.
    pvr.m_Data.assign(8 * 2 * 8, 0);
    m_Files.Add("tex/packed!nearest.pvrlzo", tools::PackPvrLzo(tools::WritePvr(pvr)));
    test::CLogCapture log;
    ASSERT_TRUE(
        Build(Document("<image id=\"p\" path=\"tex/packed!nearest.pvrlzo\"/>\n"
                       "<image id=\"gone\" path=\"tex/gone.png\"/>\n",
                       "<surface path=\"tex/packed!nearest.pvrlzo\"/>\n<surface path=\"tex/gone.png\"/>\n")));
    const ImageInfo* p = Image("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_Width, 32);
    const SurfaceRecord* surface = m_Table.SurfaceAt(p->m_SurfaceOffset);
    EXPECT_EQ(surface->m_Format, 11);
    // The surface element sets no flag; the "!nearest" in the file name does.
    EXPECT_EQ(surface->m_Flags, kSurfaceNearest);
    // A missing file costs the image its size and leaves a log line, but the table is still built.
    EXPECT_EQ(Image("gone")->m_Width, 0);
    EXPECT_TRUE(log.Contains("Cannot load surface dimensions: \"tex/gone.png\""));
}

TEST_F(ResourcesTableTest, TheBuiltBlockLoadsBackAsACache)
{
    ASSERT_TRUE(
        Build(Document("<image id=\"one\" path=\"tex/strip.png\" cols=\"4\" rows=\"1\" anim_type=\"loop\"/>\n"
                       "<image id=\"two\" path=\"tex/atlas.png\"/>\n")));
    // Copied out because the bytes serve twice, as the content of the cache file and as the
    // reference the loaded table is compared with.
    const std::vector<uint8_t> block(m_Table.GetData(), m_Table.GetData() + m_Table.GetSize());
    m_Files.Add("properties/resources.bindump", block);
    CResourcesTable cached;
    ASSERT_TRUE(cached.LoadBindump(m_Files, "properties/resources.bindump"));
    EXPECT_EQ(std::vector<uint8_t>(cached.GetData(), cached.GetData() + cached.GetSize()), block);
    const ImageIndexRecord* rec = cached.FindImage(NameKey("one"));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(cached.ImageAt(*rec)->m_FrameCount, 4);
    // The loaded table reads from the mapped file, so its records are valid only until Release
    // closes the view.
    EXPECT_EQ(m_Files.OpenViews(), 1); // the cache stays mapped while in use
    cached.Release();
    EXPECT_EQ(m_Files.OpenViews(), 0);
}

// FindImage must return the same record as SearchImage for present and absent names, both in a
// freshly built table and in one loaded from its block.
TEST_F(ResourcesTableTest, FindImageAnswersAsTheBinarySearchBuiltAndCached)
{
    const std::vector<std::string> ids = test::HardLookupNames(300, 8);
    std::string images;
    for (const std::string& id : ids)
        images += "<image id=\"" + id + "\" path=\"tex/strip.png\"/>\n";
    ASSERT_TRUE(Build(Document(images)));
    std::vector<std::string> probes = ids;
    for (const std::string& miss : test::MissingLookupNames(ids))
        probes.push_back(miss);
    const std::vector<uint8_t> block(m_Table.GetData(), m_Table.GetData() + m_Table.GetSize());
    m_Files.Add("properties/resources.bindump", block);
    CResourcesTable cached;
    ASSERT_TRUE(cached.LoadBindump(m_Files, "properties/resources.bindump"));
    for (const CResourcesTable* table : {&m_Table, &cached})
    {
        ASSERT_EQ(table->GetImageCount(), ids.size());
        for (const std::string& id : probes)
        {
            // Each name is asked for before and after UpdateHash, so the result may not depend on
            // whether the caller refreshed the hash.
            NameKey probe(id.c_str());
            EXPECT_EQ(table->FindImage(probe), table->SearchImage(probe)) << id;
            probe.UpdateHash();
            EXPECT_EQ(table->FindImage(probe), table->SearchImage(probe)) << id;
        }
        // Needed besides the comparison above, which would also hold if both lookups returned
        // null.
        for (const std::string& id : ids)
            EXPECT_NE(table->FindImage(NameKey(id.c_str())), nullptr) << id;
    }
}

TEST_F(ResourcesTableTest, AnotherVersionIsReportedAndLeavesTheTableEmpty)
{
    ASSERT_TRUE(Build(Document("<image id=\"one\" path=\"tex/strip.png\"/>\n")));
    std::vector<uint8_t> block(m_Table.GetData(), m_Table.GetData() + m_Table.GetSize());
    // Changes the version in the header, which the log then reports as revision 2, and leaves the
    // rest of the block intact.
    block[3] = 2;
    m_Files.Add("properties/resources.bindump", block);
    test::CLogCapture log;
    CResourcesTable cached;
    EXPECT_FALSE(cached.LoadBindump(m_Files, "properties/resources.bindump"));
    EXPECT_FALSE(cached.IsLoaded());
    EXPECT_EQ(cached.FindImage(NameKey("one")), nullptr);
    EXPECT_TRUE(log.Contains("Textures bindump is corrupted or has another version. Current revision: 1, "
                             "bindump's revision2"));
    // A refused cache must also give its view back, although Release was never called here.
    EXPECT_EQ(m_Files.OpenViews(), 0);
}

TEST_F(ResourcesTableTest, WithoutACacheTheXmlIsUsedAndWithoutEitherNothing)
{
    CResourcesTable table;
    // Neither the cache nor the XML exists yet, so there is nothing to fall back to.
    EXPECT_FALSE(table.LoadBindump(m_Files, "properties/resources.bindump"));
    const std::string xml = Document("<image id=\"x\" path=\"tex/strip.png\"/>\n");
    m_Files.Add("properties/resources.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
    // The same call now succeeds by building from resources.xml in the same folder. The result
    // does not depend on the file staying open, hence no open views below.
    EXPECT_TRUE(table.LoadBindump(m_Files, "properties/resources.bindump"));
    EXPECT_NE(table.FindImage(NameKey("x")), nullptr);
    EXPECT_EQ(m_Files.OpenViews(), 0);
}

TEST_F(ResourcesTableTest, DamagedCachesAreRefusedAsAWhole)
{
    ASSERT_TRUE(
        Build(Document("<image id=\"a\" path=\"tex/strip.png\" cols=\"2\" rows=\"1\" anim_type=\"loop\"/>\n"
                       "<image id=\"b\" path=\"tex/atlas.png\"/>\n")));
    const std::vector<uint8_t> good(m_Table.GetData(), m_Table.GetData() + m_Table.GetSize());
    ASSERT_TRUE(CResourcesTable::ValidateBlock(good.data(), good.size()));
    const uint32_t s = m_Table.GetSurfaceCount();
    const uint32_t g = m_Table.GetGroupCount();
    // The block is a 16-byte header, surface records of 136 bytes, group records of 104, index
    // records of 104 and then the images. With two surfaces, one group and two images the index
    // starts at 16 + 272 + 104 = 392 and the first image at 392 + 208 = 600.
    const size_t indexAt = 16 + s * 136 + g * 104;
    const size_t firstImage = indexAt + 2 * 104;
    // Copies the value bytewise, since a damaged field need not be aligned for a direct 32-bit
    // write.
    const auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    // Index records hold the name length at 0, the hash at 4, the text at 8 and the image offset
    // at 96. The surface count 0x40000000 is chosen because times 136 it is 0 in 32 bits, so a
    // size check in that width would see no surfaces at all. Surface offset 20 lies inside the
    // first record, which starts at 16, and group offset 8 lies in the header.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"image count too large", [&](auto& b) { put32(b, 12, 1000); }},
        {"surface count wraps", [&](auto& b) { put32(b, 4, 0x40000000); }},
        {"image offset past the end", [&](auto& b) { put32(b, indexAt + 96, uint32_t(b.size())); }},
        {"image offset misaligned", [&](auto& b) { put32(b, indexAt + 96, uint32_t(firstImage + 2)); }},
        {"image offset into the index", [&](auto& b) { put32(b, indexAt + 96, uint32_t(indexAt)); }},
        {"frame count past the end",
         [&](auto& b)
         {
             // Low byte first this is 0x7FFF, so 32767 frames of 16 bytes each, far beyond the end
             // of the block.
             b[firstImage + 218] = 0xFF;
             b[firstImage + 219] = 0x7F;
         }},
        {"sequence names frame 40", [&](auto& b) { b[firstImage + 172] = 40; }},
        {"delay count above 32", [&](auto& b) { b[firstImage + 214] = 33; }},
        {"surface offset between records", [&](auto& b) { put32(b, firstImage + 208, 20); }},
        {"group offset outside", [&](auto& b) { put32(b, firstImage + 204, 8); }},
        {"name length past its capacity", [&](auto& b) { b[indexAt] = 200; }},
        {"wrong stored hash", [&](auto& b) { b[indexAt + 4] ^= 0x01; }},
        {"index out of order", [&](auto& b) { std::swap(b[indexAt + 8], b[indexAt + 104 + 8]); }},
        {"truncated", [&](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from the good block again for each case, so a refusal can come only from the one
        // change just made.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        std::string reason;
        EXPECT_FALSE(CResourcesTable::ValidateBlock(bad.data(), bad.size(), &reason));
        EXPECT_FALSE(reason.empty());
    }
    // Every shorter prefix is refused too.
    for (size_t size = 0; size < good.size(); ++size)
        ASSERT_FALSE(CResourcesTable::ValidateBlock(good.data(), size)) << size;
}

// Reads fields at fixed byte offsets instead of through the struct, because the block is written
// to and loaded from files as it stands. Moving a member would break existing caches even if the
// code still compiled.
TEST_F(ResourcesTableTest, TheRecordLayoutIsTheFileLayout)
{
    ASSERT_TRUE(
        Build(Document("<image id=\"a\" path=\"tex/strip.png\" cols=\"4\" rows=\"1\" anim_type=\"once\" "
                       "frame_delay=\"7\"/>\n")));
    const ImageIndexRecord* rec = m_Table.FindImage(NameKey("a"));
    ASSERT_NE(rec, nullptr);
    const uint8_t* raw = m_Table.GetData() + rec->m_ImageOffset;
    int16_t delay0;
    std::memcpy(&delay0, raw + 108, 2);
    EXPECT_EQ(delay0, 7);
    EXPECT_EQ(raw[96], 1);                   // animation type
    EXPECT_EQ(raw[104], 16);                 // frame width 64 / 4
    EXPECT_EQ(raw[172 + 3], 3);              // sequence
    EXPECT_EQ(raw[212], 4);                  // columns
    EXPECT_EQ(raw[214], 4);                  // delay count
    // Stored low byte first: four frames of 7 make 28.
    EXPECT_EQ(raw[216] | raw[217] << 8, 28); // total duration
    EXPECT_EQ(raw[218] | raw[219] << 8, 4);  // frames
    float right1;
    // The frame rectangles start at 220 with 16 bytes each. Skipping frame 0 and then left and top
    // of frame 1 leads to its right edge, 2 / 4 = 0.5.
    std::memcpy(&right1, raw + 220 + 16 + 8, 4);
    EXPECT_FLOAT_EQ(right1, 0.5f);
}

} // namespace
} // namespace hx
