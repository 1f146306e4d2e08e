/*
 * Builds scene images from small XML documents and checks the result, either at fixed byte offsets
 * or through the record types of the scene format. OneScene wraps objects in the smallest complete
 * quest, BuildScenes parses and builds it, and the record methods walk from level to scene to
 * object. Many tests run ValidateSceneImage before they walk, so that a broken size shows up as a
 * failed check and not as a stray read. Faulty content must still give an image that validates.
 */
#include "qe/SceneDataBuilder.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/misc/FixedString.h"
#include "qe/QuestGuid.h"
#include "qe/SceneDataFormat.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace qe
{
namespace
{
using test::BuildScenes;
using test::FloatAt;
using test::KeyAt;
using test::QuestXml;
using test::WordAt;

// One level with one scene holding the given objects.
std::string OneScene(const std::string& objects, const std::string& sceneAttributes = "")
{
    // The extra attributes go to the <scene> in the structure, not to its <scene_content>. The
    // shared guid "S1" joins the two; without it the scene would come out empty.
    return QuestXml("<Structure><level id=\"level1\"><scene id=\"hall\" guid=\"S1\" " + sceneAttributes +
                    "/></level></Structure>\n<scene_content guid=\"S1\"><objects>" + objects +
                    "</objects><scripts/></scene_content>\n");
}

const ObjectRecord& FirstObject(const std::vector<unsigned char>& image)
{
    // Needs an image with at least one level, scene and object, since no pointer is checked. The
    // reference points into the image, which must outlive it.
    return *FirstLevel(image.data(), image.size())->FirstScene()->FirstObject();
}

TEST(SceneDataBuilderTest, OneImageIsLaidOutByteForByte)
{
    const auto image =
        BuildScenes(OneScene("<image id=\"key\" guid=\"O1\" image_id=\"key_img\" color=\"#128 1 2 3\" "
                             "offset=\"400 600.5\" size=\"64 32\" "
                             "angle=\"-1.5\" flip_v=\"true\" object_flags=\"5\" ctype=\"item\"/>",
                             "flags=\"1\" size=\"1280 800\" work_area=\"10 20 1260 780\""));
    // 4 magic + 104 level header + 140 scene header + 212 object header + 132 image payload = 592.
    ASSERT_EQ(image.size(), 592u);
    // Read low byte first, this is 'Q', 'S', 'T' and version 2.
    EXPECT_EQ(WordAt(image, 0), 0x02545351u);
    // Level header.
    EXPECT_EQ(KeyAt(image, 4), "level1");
    EXPECT_EQ(WordAt(image, 4 + 96), 1u);
    // The level size covers its own header and all its scenes, that is everything but the magic:
    // 592 - 4 = 588.
    EXPECT_EQ(WordAt(image, 4 + 100), 588u);
    // Scene header.
    const std::size_t scene = 4 + 104;
    EXPECT_EQ(KeyAt(image, scene), "hall");
    // 'S' is 29 and '1' is 2, so the guid is 29 + 2 * 64 = 157. It fits the low word, and the high
    // word after it stays 0.
    EXPECT_EQ(WordAt(image, scene + 96), std::uint32_t(DecodeGuid("S1")));
    EXPECT_EQ(WordAt(image, scene + 100), 0u);
    // In order: flags, width, height, the four work area numbers, object count and scene size. The
    // size includes the scene's own header: 140 + 212 + 132 = 484.
    const std::uint32_t sceneFields[] = {1, 1280, 800, 10, 20, 1260, 780, 1, 484};
    for (std::size_t i = 0; i < std::size(sceneFields); ++i)
        EXPECT_EQ(WordAt(image, scene + 104 + 4 * i), sceneFields[i]) << "scene field " << i;
    // Object header and image payload.
    const std::size_t object = scene + 140;
    EXPECT_EQ(KeyAt(image, object), "key");
    EXPECT_EQ(KeyAt(image, object + 96), "item");
    EXPECT_EQ(WordAt(image, object + 192), 5u);
    EXPECT_EQ(WordAt(image, object + 196), std::uint32_t(DecodeGuid("O1")));
    // No hint was given, so its size is 0 and the payload follows the 212-byte header directly.
    EXPECT_EQ(WordAt(image, object + 204), 0u);
    EXPECT_EQ(WordAt(image, object + 208), 3u);
    const std::size_t payload = object + 212;
    EXPECT_EQ(KeyAt(image, payload), "key_img");
    // "#a r g b" is stored red, green, blue, alpha.
    const unsigned char color[8] = {1, 0, 2, 0, 3, 0, 128, 0};
    EXPECT_EQ(0, std::memcmp(image.data() + payload + 96, color, 8));
    EXPECT_FLOAT_EQ(FloatAt(image, payload + 104), 400.0f);
    EXPECT_FLOAT_EQ(FloatAt(image, payload + 108), 600.5f);
    EXPECT_FLOAT_EQ(FloatAt(image, payload + 112), 64.0f);
    EXPECT_FLOAT_EQ(FloatAt(image, payload + 116), 32.0f);
    EXPECT_FLOAT_EQ(FloatAt(image, payload + 120), -1.5f);
    // flip_h is absent and reads as 0, while flip_v is set; the differing values show that the two
    // words are not swapped.
    EXPECT_EQ(WordAt(image, payload + 124), 0u);
    EXPECT_EQ(WordAt(image, payload + 128), 1u);
    EXPECT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr));
}

TEST(SceneDataBuilderTest, KeysCarryTheirHashAndZeroFill)
{
    const auto image = BuildScenes(OneScene("<image id=\"key\" guid=\"O1\"/>"));
    const auto& level = *FirstLevel(image.data(), image.size());
    // A 96-byte key is 8 bytes of length and hash followed by 88 bytes of text.
    EXPECT_EQ(level.id.Capacity(), 88u);
    EXPECT_EQ(level.id.CachedHash(), hx::FixedString::ComputeHash("level1", 6));
    // The empty ctype key is filled too: its hash is that of the empty text.
    EXPECT_EQ(FirstObject(image).ctype.CachedHash(), 1u);
    // The 8 leading bytes and the 6 characters of "level1" end at 14. From there to the end of the
    // key everything must be zero, so no stray memory gets into the image.
    for (std::size_t i = 8 + 6; i < 96; ++i)
        EXPECT_EQ(image[4 + i], 0) << i;
}

TEST(SceneDataBuilderTest, HintsArePaddedToWholeWordsWithATerminator)
{
    // A text that fills its words exactly needs one more for the terminator: "abcd" takes 4 + 4 =
    // 8 bytes, while "abc" fits in 4 with its zero. An empty hint stores nothing, yet Hint() must
    // still return an empty string.
    const struct
    {
        const char* hint;
        std::uint32_t size;
    } cases[] = {{"", 0}, {"abc", 4}, {"abcd", 8}, {"abcde", 8}, {"abcdefgh", 12}};
    for (const auto& c : cases)
    {
        const auto image = BuildScenes(OneScene(std::string("<image id=\"i\" hint=\"") + c.hint + "\"/>"));
        ASSERT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr)) << c.hint;
        const ObjectRecord& object = FirstObject(image);
        EXPECT_EQ(object.hintSize, c.size) << c.hint;
        EXPECT_STREQ(object.Hint(), c.hint);
        // The padded hint lies between header and payload and counts in full: for "abc" the record
        // is 212 + 4 + 132 = 348 bytes.
        EXPECT_EQ(object.RecordSize(), 212u + c.size + 132u);
    }
}

TEST(SceneDataBuilderTest, AnimationFlagDefaultsDifferForClipsAndVideos)
{
    // A missing attribute is not the same as an empty one: a clip without animation_flags has bit
    // 0 set, with empty text it has not. For a video both bits start at 0.
    const struct
    {
        const char* element;
        std::uint32_t bit0;
        std::uint32_t bit1;
    } cases[] = {
        {"<clip id=\"c\"/>", 1, 0},
        {"<clip id=\"c\" animation_flags=\"\"/>", 0, 0},
        {"<clip id=\"c\" animation_flags=\"2\"/>", 0, 0},
        {"<clip id=\"c\" animation_flags=\"3\"/>", 1, 0},
        {"<video id=\"v\"/>", 0, 0},
        {"<video id=\"v\" animation_flags=\"2\"/>", 0, 1},
        {"<video id=\"v\" animation_flags=\"3\"/>", 1, 1},
    };
    for (const auto& c : cases)
    {
        const auto image = BuildScenes(OneScene(c.element));
        ASSERT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr)) << c.element;
        const ObjectRecord& object = FirstObject(image);
        // The kind must be known before the payload is read, because GetPayload is told the type
        // by the caller. For clips only bit 0 is compared; the bit1 column counts for videos
        // alone.
        if (object.kind == std::uint32_t(ObjectKind::Clip))
        {
            EXPECT_EQ(object.GetPayload<ClipPayload>().animationBit0, c.bit0) << c.element;
        }
        else
        {
            ASSERT_EQ(object.kind, std::uint32_t(ObjectKind::Video));
            EXPECT_EQ(object.GetPayload<VideoPayload>().animationBit0, c.bit0) << c.element;
            EXPECT_EQ(object.GetPayload<VideoPayload>().animationBit1, c.bit1) << c.element;
        }
    }
}

TEST(SceneDataBuilderTest, ClipAndVideoPayloadsKeepTheirFieldOrder)
{
    // The placement numbers run from 1 to 10 without repeating, so two fields in the wrong order
    // can't pass unnoticed. Both kinds share one scene, which also tests the step from one record
    // to the next.
    const auto image = BuildScenes(OneScene(
        "<clip id=\"c\" clip_id=\"tick\" color=\"-1\" use_alpha=\"true\" offset=\"1 2\" size=\"3 4\" "
        "angle=\"5\" flip_h=\"true\" flip_v=\"TRUE\"/>"
        "<video id=\"v\" video_id=\"tv.webm\" alpha_video_id=\"tv_a.webm\" offset=\"6 7\" size=\"8 9\" "
        "angle=\"10\" flip_v=\"true\"/>"));
    ASSERT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr));
    const SceneRecord& scene = *FirstLevel(image.data(), image.size())->FirstScene();
    const ObjectRecord* clipObject = scene.FirstObject();
    const auto& clip = clipObject->GetPayload<ClipPayload>();
    EXPECT_EQ(clip.clipId.View(), "tick");
    // The colour text "-1" stands for full white with full alpha.
    EXPECT_EQ(clip.color.red, 255);
    EXPECT_EQ(clip.color.alpha, 255);
    EXPECT_EQ(clip.useAlpha, 1u);
    EXPECT_EQ(clip.offset.y, 2.0f);
    EXPECT_EQ(clip.size.x, 3.0f);
    EXPECT_EQ(clip.angle, 5.0f);
    EXPECT_EQ(clip.flipH, 1u);
    EXPECT_EQ(clip.flipV, 0u) << "only the exact text true";
    const ObjectRecord* videoObject = scene.NextObject(clipObject);
    ASSERT_NE(videoObject, nullptr);
    const auto& video = videoObject->GetPayload<VideoPayload>();
    EXPECT_EQ(video.videoId.View(), "tv.webm");
    EXPECT_EQ(video.alphaVideoId.View(), "tv_a.webm");
    // No colour: all four channels 0.
    EXPECT_EQ(video.color.red | video.color.green | video.color.blue | video.color.alpha, 0);
    EXPECT_EQ(video.offset.x, 6.0f);
    EXPECT_EQ(video.size.y, 9.0f);
    EXPECT_EQ(video.angle, 10.0f);
    EXPECT_EQ(video.flipV, 1u);
    // After the last object the walk ends with null; it must not run on into whatever follows the
    // scene.
    EXPECT_EQ(scene.NextObject(videoObject), nullptr);
}

TEST(SceneDataBuilderTest, GroupsNestAndAreasListTheirPoints)
{
    const auto image = BuildScenes(OneScene(
        "<group id=\"door\" guid=\"O2\"><image id=\"closed\"/><group id=\"inner\"><video id=\"v\"/></group>"
        "</group><area id=\"exit\" offset=\"1 2\" size=\"3 4\" angle=\"0.5\"><point offset=\"10 20\"/>"
        "<other offset=\"99 99\"/><point offset=\"30 40\"/></area>"));
    ASSERT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr));
    const SceneRecord& scene = *FirstLevel(image.data(), image.size())->FirstScene();
    // The count leaves out nested objects: only the group "door" and the area are direct children
    // of the scene.
    EXPECT_EQ(scene.objectCount, 2u) << "top-level objects only";
    const ObjectRecord* group = scene.FirstObject();
    ASSERT_EQ(group->kind, std::uint32_t(ObjectKind::Group));
    const auto& payload = group->GetPayload<GroupPayload>();
    EXPECT_EQ(payload.childCount, 2u);
    // The payload size includes its own two words. The image child takes 212 + 132 = 344 and the
    // inner group 212 + 8 + 448 = 668, the 448 being its video; with the 8 that makes 1020.
    EXPECT_EQ(payload.payloadSize, 8u + (212 + 132) + (212 + 8 + (212 + 236)));
    // Stepping past the first child must use that child's full record size to land on the inner
    // group.
    const ObjectRecord* inner = payload.NextChild(payload.FirstChild());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->id.View(), "inner");
    EXPECT_EQ(inner->GetPayload<GroupPayload>().childCount, 1u);
    const ObjectRecord* area = scene.NextObject(group);
    ASSERT_EQ(area->kind, std::uint32_t(ObjectKind::Area));
    const auto& shape = area->GetPayload<AreaPayload>();
    EXPECT_EQ(shape.offset.x, 1.0f);
    EXPECT_EQ(shape.size.y, 4.0f);
    EXPECT_EQ(shape.angle, 0.5f);
    // Only <point> children count. <other> is skipped, so the second point is the one at 30, 40.
    ASSERT_EQ(shape.pointCount, 2u);
    EXPECT_EQ(shape.Points()[1].x, 30.0f);
    EXPECT_EQ(shape.Points()[1].y, 40.0f);
    // The fixed area payload is 24 bytes, six 4-byte fields with the point count among them, and
    // each of the two points adds 8.
    EXPECT_EQ(area->RecordSize(), 212u + 24u + 16u);
}

TEST(SceneDataBuilderTest, ScenesComeFromSceneAndGroupChildrenOnly)
{
    // Directly under a level only <scene> and <group> matter, so <note> is dropped. Inside a group
    // the element name is not looked at: <anything> becomes a scene too, and so does <chapter>
    // become a level. Scenes B, C and D have no content but still get a record.
    const auto image = BuildScenes(QuestXml(R"(<Structure>
  <level id="one">
    <scene id="a" guid="A"/>
    <note id="ignored"/>
    <group id="closeups"><scene id="b" guid="B"/><anything id="c" guid="C"/></group>
    <scene id="d" guid="D"/>
  </level>
  <chapter id="two"/>
</Structure>
<scene_content guid="A"><objects/></scene_content>)"));
    ASSERT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr));
    const LevelRecord* level = FirstLevel(image.data(), image.size());
    ASSERT_EQ(level->sceneCount, 4u);
    std::string ids;
    for (const SceneRecord* scene = level->FirstScene(); scene != nullptr; scene = level->NextScene(scene))
        ids += std::string(scene->id.View());
    // Scenes of a group are placed among the level's own, in document order.
    EXPECT_EQ(ids, "abcd");
    const LevelRecord* second = NextLevel(image.data(), image.size(), level);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id.View(), "two");
    // A level without scenes is valid and keeps its place.
    EXPECT_EQ(second->sceneCount, 0u);
    EXPECT_EQ(NextLevel(image.data(), image.size(), second), nullptr);
}

TEST(SceneDataBuilderTest, SceneNumbersReadLikeTheCConversion)
{
    // The prefix chooses the base, so 0x10 and 020 are both 16. A number ends at the first
    // character that doesn't fit: "7px" is 7. Reading stops at the first failure, so "x 5" leaves
    // the height at 0 as well, and numbers not reached stay 0. A fifth work area number is
    // ignored.
    const struct
    {
        const char* attributes;
        std::int32_t width, height, x, y, w, h;
    } cases[] = {
        {"size=\"0x10 020\"", 16, 16, 0, 0, 0, 0},
        {"size=\"640\" work_area=\"1 2 3\"", 640, 0, 1, 2, 3, 0},
        {"size=\"-5 7px\" work_area=\"  4   5 6 7 8\"", -5, 7, 4, 5, 6, 7},
        {"size=\"x 5\"", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        const auto image = BuildScenes(OneScene("", c.attributes));
        const SceneRecord& scene = *FirstLevel(image.data(), image.size())->FirstScene();
        EXPECT_EQ(scene.width, c.width) << c.attributes;
        EXPECT_EQ(scene.height, c.height) << c.attributes;
        EXPECT_EQ(scene.workAreaX, c.x) << c.attributes;
        EXPECT_EQ(scene.workAreaY, c.y) << c.attributes;
        EXPECT_EQ(scene.workAreaWidth, c.w) << c.attributes;
        EXPECT_EQ(scene.workAreaHeight, c.h) << c.attributes;
    }
}

TEST(SceneDataBuilderTest, ContentErrorsGiveAnImageThatStillValidates)
{
    // 120 characters exceed what a key holds: 88 bytes of text with one kept for the terminator,
    // hence 87.
    const std::string longId(120, 'x');
    const auto image =
        BuildScenes(QuestXml("<Structure><level id=\"" + longId +
                             "\"><scene id=\"lost\" guid=\"NOPE\"/><scene id=\"bare\" guid=\"B\"/>"
                             "<scene id=\"s\" guid=\"S\"/></level></Structure>"
                             "<scene_content guid=\"B\"/>"
                             "<scene_content guid=\"S\"><objects><image id=\"a\" flags=\"zz\"/>"
                             "<sprite id=\"unknown\"/><group id=\"g\"><sprite/><clip id=\"c\"/></group>"
                             "</objects></scene_content>"));
    ASSERT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr));
    const LevelRecord* level = FirstLevel(image.data(), image.size());
    EXPECT_EQ(level->id.View(), longId.substr(0, 87)) << "cut to what a key holds";
    // Neither a scene whose guid has no content nor one whose content has no <objects> is dropped.
    // Both stay as records with no objects.
    ASSERT_EQ(level->sceneCount, 3u);
    const SceneRecord* lost = level->FirstScene();
    EXPECT_EQ(lost->objectCount, 0u);
    EXPECT_EQ(level->NextScene(lost)->objectCount, 0u);
    const SceneRecord* scene = level->NextScene(level->NextScene(lost));
    // The element of no known kind is left out of the scene and of the group.
    ASSERT_EQ(scene->objectCount, 2u);
    // The group comes right after the image, because the unknown <sprite> between them left no
    // record behind.
    const ObjectRecord* group = scene->NextObject(scene->FirstObject());
    EXPECT_EQ(group->GetPayload<GroupPayload>().childCount, 1u);
}

TEST(SceneDataBuilderTest, KeysAreCutAtTheirFirstNulAndOnACharacterBoundary)
{
    // 86 bytes, then a two-byte character that would straddle the 87-byte limit.
    const std::string longId = std::string(86, 'x') + "\xC3\xA9" + "tail";
    // The lengths are passed explicitly, since a string made from the bare literal would already
    // end at the NUL, and the builder would never see it.
    const std::string xml =
        QuestXml("<Structure><level id=\"" + longId + "\"><scene id=\"" + std::string("ha\0ll", 5) +
                 "\" guid=\"S\"/></level></Structure><scene_content guid=\"S\"><objects>" + "<area id=\"" +
                 std::string("do\0or", 5) + "\"/></objects></scene_content>");
    // Loads and builds by hand, because BuildScenes offers no way to collect the list of problems.
    hx::core::CSettingsGroup root;
    ASSERT_TRUE(hx::CSettings::LoadXmlBuffer(root, xml.data(), xml.size(), "quest.xml"));
    std::vector<std::string> problems;
    const auto image = CSceneDataBuilder::Build(root, &problems);
    std::string reason;
    ASSERT_TRUE(ValidateSceneImage(image.data(), image.size(), &reason)) << reason;
    const LevelRecord* level = FirstLevel(image.data(), image.size());
    // 86 + 2 = 88 bytes would be one too many, so the cut drops the whole two-byte character and
    // leaves 86, not 87.
    EXPECT_EQ(level->id.View(), std::string(86, 'x')) << "never inside a UTF-8 sequence";
    EXPECT_EQ(level->FirstScene()->id.View(), "ha");
    EXPECT_EQ(level->FirstScene()->FirstObject()->id.View(), "do");
    // One problem for each shortened key, in the order level, scene, area. The NUL messages quote
    // the text that remains.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("is longer than 87 bytes"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"ha\" in <scene> holds a NUL byte"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("\"do\" in <area> holds a NUL byte"), std::string::npos) << problems[2];
}

TEST(SceneDataBuilderTest, NoStructureGivesOnlyTheMagic)
{
    // Content alone makes no scene; levels come from the structure. An image of just the magic is
    // valid, and asking for its first level gives null.
    const auto image = BuildScenes(QuestXml("<scene_content guid=\"S1\"/>"));
    ASSERT_EQ(image.size(), 4u);
    EXPECT_TRUE(ValidateSceneImage(image.data(), image.size(), nullptr));
    EXPECT_EQ(FirstLevel(image.data(), image.size()), nullptr);
}
} // namespace
} // namespace qe
