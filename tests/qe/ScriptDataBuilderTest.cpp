/*
 * Checks the binary script image built from quest XML, both as raw bytes and through its record
 * types. Most tests wrap a scripts fragment in a one-scene quest, build and validate the image,
 * then fetch the first block of a kind and read its fixed part, its lists and its command trees at
 * byte offsets. Offsets count from the start of the block, and a record's stored size leads to
 * what follows it. The records are views into the image buffer, so they are usable only while that
 * buffer lives.
 */
#include "qe/ScriptDataBuilder.h"

#include "qe/QuestGuid.h"
#include "qe/ScriptDataFormat.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qe
{
namespace
{
using test::BuildScripts;
using test::KeyAt;
using test::QuestXml;
using test::WordAt;

// The scene and its content are joined by the shared guid S1. The fragment is pasted in unescaped,
// so it must already be well-formed XML.
std::string OneSceneScripts(const std::string& scripts)
{
    return QuestXml("<Structure><level id=\"level1\"><scene id=\"hall\" guid=\"S1\"/></level></Structure>\n"
                    "<scene_content guid=\"S1\"><objects/><scripts>" +
                    scripts + "</scripts></scene_content>\n");
}

// The validated image and its only scene script.
struct Built
{
    // script points into this buffer. Moving a Built carries the buffer along and keeps the
    // pointer good, but a copy's pointer would still refer to the original's bytes.
    std::vector<unsigned char> image;
    const SceneScriptRecord* script = nullptr;
};

// A failed validation is reported with its reason but does not stop the test.
Built BuildOne(const std::string& scripts)
{
    Built built;
    built.image = BuildScripts(OneSceneScripts(scripts));
    std::string reason;
    EXPECT_TRUE(ValidateScriptImage(built.image.data(), built.image.size(), &reason)) << reason;
    const ScriptLevelRecord* level = FirstScriptLevel(built.image.data(), built.image.size());
    // Without a level the script stays null, which a caller can test for before using it.
    if (level != nullptr)
        built.script = FirstSceneScript(*level);
    return built;
}

// Nothing checks the kind here: the cast holds only when the block was fetched by the kind that
// Record describes, since such records start with the common block part.
template <typename Record> const Record& As(const BlockRecord* block)
{
    return *reinterpret_cast<const Record*>(block);
}

// The offset is in bytes, but indexing the result moves by whole guids of 8 bytes.
const StoredGuid* ListAt(const BlockRecord* block, std::size_t offset)
{
    return reinterpret_cast<const StoredGuid*>(block->Bytes() + offset);
}

// Fits only where a named command starts; a sequence or parallel has another layout and is read as
// CompositeCommandRecord.
const NamedCommandRecord& NamedAt(const BlockRecord* block, std::size_t offset)
{
    return *reinterpret_cast<const NamedCommandRecord*>(block->Bytes() + offset);
}

TEST(ScriptDataBuilderTest, OneActionBlockIsLaidOutByteForByte)
{
    const Built built =
        BuildOne("<action_block id=\"take\" guid=\"B2\" object=\"key\"><correct_commands><take_inventory/>"
                 "</correct_commands></action_block>");
    const auto& image = built.image;
    // 4 bytes of file header, 108 of level, 80 of scene script and 616 of block make 808. The
    // level's own size, checked below as 804, leaves out the first 4.
    ASSERT_EQ(image.size(), 808u);
    EXPECT_EQ(WordAt(image, 0), 0x01435351u);
    EXPECT_EQ(KeyAt(image, 4), "level1");
    EXPECT_EQ(WordAt(image, 4 + 96), 1u);  // scene scripts
    EXPECT_EQ(WordAt(image, 4 + 100), 1u); // blocks
    EXPECT_EQ(WordAt(image, 4 + 104), 804u);
    const std::size_t script = 4 + 108;
    // The cast keeps the low 32 bits of the guid, which are stored first; the high half is not
    // compared.
    EXPECT_EQ(WordAt(image, script), std::uint32_t(DecodeGuid("S1")));
    EXPECT_EQ(WordAt(image, script + 8), 1u);
    // Every later kind is empty and starts where the action block ends.
    for (std::size_t k = 0; k < 8; ++k)
    {
        // Each later kind takes a pair of words, count then offset. Eight pairs starting at 12 end
        // at 76, and the offsets count from the script's start: 80 + 616 = 696.
        EXPECT_EQ(WordAt(image, script + 12 + 8 * k), 0u) << k;
        EXPECT_EQ(WordAt(image, script + 16 + 8 * k), 696u) << k;
    }
    EXPECT_EQ(WordAt(image, script + 76), 696u);
    const std::size_t block = script + 80;
    EXPECT_EQ(WordAt(image, block), std::uint32_t(DecodeGuid("B2")));
    // 316 fixed bytes and one command of 300.
    EXPECT_EQ(WordAt(image, block + 8), 616u);
    EXPECT_EQ(KeyAt(image, block + 12), "take");
    EXPECT_EQ(KeyAt(image, block + 108), "key");
    EXPECT_EQ(WordAt(image, block + 308), action_flags::Correct);
    const std::size_t command = block + 316;
    EXPECT_EQ(WordAt(image, command), 300u);
    EXPECT_EQ(WordAt(image, command + 4), 2u);
    EXPECT_EQ(KeyAt(image, command + 8), "take_inventory");
    // There are no pairs, yet the command takes 300 bytes: 108 before the pairs and one reserved
    // slot of two 96-byte keys.
    EXPECT_EQ(WordAt(image, command + 104), 0u);
    // The empty first pair slot holds two keys of the empty text.
    EXPECT_EQ(KeyAt(image, command + 108), "");
    // Two bytes into a key is its capacity, 88. The empty text alone would not show that the slot
    // holds a proper key header instead of plain zeros.
    EXPECT_EQ(image[command + 108 + 2], 88);
}

TEST(ScriptDataBuilderTest, NamedCommandPairsAreAttributesInByteOrderThenOnePerChild)
{
    const Built built = BuildOne(R"(<auto_action_block id="a" guid="B1"><commands>
        <play scene="s" id="i" object="o" Zeta="z"><first name="n" object="ignored"/><second/><third x="1"/></play>
      </commands></auto_action_block>)");
    ASSERT_NE(built.script, nullptr);
    const BlockRecord* block = built.script->FirstBlock(BlockKind::AutoAction);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(As<AutoActionBlockRecord>(block).flags, kAutoActionCommands);
    // The command tree starts directly after the fixed part.
    const NamedCommandRecord& play = NamedAt(block, sizeof(AutoActionBlockRecord));
    EXPECT_EQ(play.keyword.View(), "play");
    // Four attributes of play and one pair from each of its three children. The count has to be
    // right before the loop indexes the pairs.
    ASSERT_EQ(play.pairCount, 7u);
    EXPECT_EQ(play.command.size, NamedCommandSize(7));
    // Uppercase sorts before lowercase in byte order, so Zeta leads. The child without attributes
    // still takes its place, as a pair of empty keys, and the second attribute of the first child
    // is dropped.
    const std::pair<std::string, std::string> expected[] = {
        {"Zeta", "z"}, {"id", "i"}, {"object", "o"}, {"scene", "s"}, {"name", "n"}, {"", ""}, {"x", "1"}};
    for (std::uint32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(play.Pair(i).name.View(), expected[i].first) << i;
        EXPECT_EQ(play.Pair(i).value.View(), expected[i].second) << i;
    }
}

TEST(ScriptDataBuilderTest, NamedCommandSizesFollowTheirPairCount)
{
    // The size is 108 + 192 for each pair, with at least one slot: none and one both give 300,
    // three give 108 + 576 = 684.
    const struct
    {
        const char* command;
        std::uint32_t size;
    } cases[] = {{"<hide/>", 300}, {"<hide object=\"o\"/>", 300}, {"<hide a=\"1\" b=\"2\" c=\"3\"/>", 684}};
    for (const auto& c : cases)
    {
        const Built built = BuildOne(std::string("<auto_action_block id=\"a\"><commands>") + c.command +
                                     "</commands></auto_action_block>");
        const BlockRecord* block = built.script->FirstBlock(BlockKind::AutoAction);
        EXPECT_EQ(NamedAt(block, sizeof(AutoActionBlockRecord)).command.size, c.size) << c.command;
        EXPECT_EQ(block->recordSize, sizeof(AutoActionBlockRecord) + c.size) << c.command;
    }
}

TEST(ScriptDataBuilderTest, TreesNestAndOnlyTheFirstChildIsTheRoot)
{
    const Built built = BuildOne(R"(<auto_action_block id="a"><unblock_inputs><i guid="X"/></unblock_inputs>
      <commands><sequence><parallel><hide/><show/></parallel><sleep time="5"/></sequence><ignored/></commands>
    </auto_action_block>)");
    const BlockRecord* block = built.script->FirstBlock(BlockKind::AutoAction);
    // 116 is the fixed part of an auto-action block. The root here is a composite, so NamedAt
    // would misread it.
    const auto& sequence = *reinterpret_cast<const CompositeCommandRecord*>(block->Bytes() + 116);
    EXPECT_EQ(sequence.command.kind, std::uint32_t(CommandKind::Sequence));
    ASSERT_EQ(sequence.childCount, 2u);
    // A composite has 12 bytes of its own and its size takes in all that is nested: the parallel
    // is 612, the whole sequence 12 + 612 + 300 = 924.
    EXPECT_EQ(sequence.command.size, 12u + (12 + 300 + 300) + 300);
    const auto* parallel = reinterpret_cast<const CompositeCommandRecord*>(sequence.FirstChild());
    EXPECT_EQ(parallel->command.kind, std::uint32_t(CommandKind::Parallel));
    EXPECT_EQ(parallel->childCount, 2u);
    // The step has to pass the whole parallel, 612 bytes with its two children, or it would land
    // on hide instead of sleep.
    const auto* sleep =
        reinterpret_cast<const NamedCommandRecord*>(sequence.NextChild(sequence.FirstChild()));
    EXPECT_EQ(sleep->keyword.View(), "sleep");
    EXPECT_EQ(sequence.NextChild(&sleep->command), nullptr);
    // The tree comes first in an auto-action block, its unblock list after it.
    EXPECT_EQ(As<AutoActionBlockRecord>(block).unblockCount, 1u);
    // The list begins at 116 + 924 = 1040, straight after the sequence, so the second child of
    // commands has left no bytes in between.
    EXPECT_EQ(ListAt(block, 116 + sequence.command.size)->Value(), DecodeGuid("X"));
}

TEST(ScriptDataBuilderTest, ActionBlockListsTreesAndPerItemLists)
{
    const Built built = BuildOne(R"(<action_block id="open" guid="B3" object="door" active_object="key"
        ignored_by_hint="true">
      <condition_inputs><i guid="C1"/><j guid="C2"/></condition_inputs>
      <unblock_inputs><i guid="U1"/></unblock_inputs>
      <incorrect_commands></incorrect_commands>
      <correct_commands><say text="1"/></correct_commands>
      <commands active_object="stone"><say text="2"/></commands>
      <commands active_object="empty"/>
    </action_block>)");
    const BlockRecord* block = built.script->FirstBlock(BlockKind::Action);
    const auto& action = As<ActionBlockRecord>(block);
    EXPECT_EQ(action.object.View(), "door");
    EXPECT_EQ(action.activeObject.View(), "key");
    // Both children count, whatever their element names, i and j here.
    EXPECT_EQ(action.conditionCount, 2u);
    EXPECT_EQ(action.unblockCount, 1u);
    // An incorrect_commands without a child element gives no tree.
    EXPECT_EQ(action.flags, action_flags::Correct | action_flags::IgnoredByHint);
    ASSERT_EQ(action.perItemCount, 2u);
    // The lists follow the 316 fixed bytes: two conditions of 8 bytes, then the unblock guid at
    // 332. In this kind of block they come before the trees.
    EXPECT_EQ(ListAt(block, 316)[1].Value(), DecodeGuid("C2"));
    EXPECT_EQ(ListAt(block, 316 + 16)->Value(), DecodeGuid("U1"));
    // After the lists, 24 bytes in all, and the 300-byte correct tree, so the per-item lists start
    // at 640.
    const std::size_t firstList = 316 + 24 + 300;
    const auto& stone = *reinterpret_cast<const PerItemListRecord*>(block->Bytes() + firstList);
    EXPECT_EQ(stone.item.View(), "stone");
    EXPECT_EQ(stone.hasTree, 1u);
    // 104 bytes of header and one command of 300. This size is the only way to the next list, as
    // the block stores just their count.
    EXPECT_EQ(stone.size, 104u + 300u);
    const auto& empty = *reinterpret_cast<const PerItemListRecord*>(block->Bytes() + firstList + stone.size);
    EXPECT_EQ(empty.item.View(), "empty");
    // An item without commands keeps its record, reduced to the header, so the item's name is
    // still present.
    EXPECT_EQ(empty.hasTree, 0u);
    EXPECT_EQ(empty.size, 104u);
}

TEST(ScriptDataBuilderTest, SceneAndMinigameBlocksPointAtTheirTrees)
{
    const Built built = BuildOne(R"(
      <scene_block id="go" object="exit" scene="garden"><unblock_inputs><i/></unblock_inputs>
        <postopen_commands><sleep/></postopen_commands></scene_block>
      <minigame_block id="mg" guid="M" minigame="puzzle" pos="1 2" ignored_by_hint="true">
        <arguments><a key="k1" value="v1"/><a key="k2" value="v2"/></arguments>
        <condition_inputs><i guid="C"/></condition_inputs><commands><done/></commands></minigame_block>)");
    const BlockRecord* sceneBlock = built.script->FirstBlock(BlockKind::Scene);
    const auto& scene = As<SceneBlockRecord>(sceneBlock);
    EXPECT_EQ(scene.targetScene.View(), "garden");
    EXPECT_EQ(scene.flags, scene_block_flags::PostOpen);
    // The i element has no guid but still fills an 8-byte entry, which puts the tree at 324.
    EXPECT_EQ(scene.postOpenOffset, 316u + 8u) << "after the lists when there is no pre-open tree";
    EXPECT_EQ(NamedAt(sceneBlock, scene.postOpenOffset).keyword.View(), "sleep");

    const BlockRecord* minigameBlock = built.script->FirstBlock(BlockKind::Minigame);
    const auto& minigame = As<MinigameBlockRecord>(minigameBlock);
    EXPECT_EQ(minigame.block.id.View(), "mg");
    EXPECT_EQ(minigame.minigame.View(), "puzzle");
    ASSERT_EQ(minigame.argumentCount, 2u);
    // Arguments are stored as command pairs of 192 bytes right after the fixed 224, so two of them
    // take 384 and the condition list starts at 608.
    const auto* arguments = reinterpret_cast<const CommandPair*>(minigameBlock->Bytes() + 224);
    EXPECT_EQ(arguments[1].name.View(), "k2");
    EXPECT_EQ(arguments[1].value.View(), "v2");
    EXPECT_EQ(ListAt(minigameBlock, 224 + 384)->Value(), DecodeGuid("C"));
    // The tree comes last, after arguments and conditions: 224 + 384 + 8 = 616.
    EXPECT_EQ(minigame.treeOffset, 224u + 384u + 8u);
    EXPECT_EQ(minigame.flags, minigame_flags::Commands | minigame_flags::IgnoredByHint);
}

TEST(ScriptDataBuilderTest, SceneEventsOpenOnlyOnTheExactText)
{
    const Built built = BuildOne(R"(<scene_event_block id="e1" event="open"><commands><x/></commands>
      </scene_event_block><scene_event_block id="e2" event="Open"/><scene_event_block id="e3" event="close"/>)");
    const BlockRecord* block = built.script->FirstBlock(BlockKind::SceneEvent);
    // The flags in block order. "Open" with a capital gets no Open flag, and a block without a
    // command tree gets no Commands flag.
    const std::uint32_t expected[] = {scene_event_flags::Commands | scene_event_flags::Open, 0, 0};
    for (std::uint32_t flags : expected)
    {
        // Checked before each read, so a missing block stops the test instead of being
        // dereferenced.
        ASSERT_NE(block, nullptr);
        const auto& event = As<SceneEventBlockRecord>(block);
        EXPECT_EQ(event.flags, flags) << block->id.View();
        EXPECT_EQ(event.unused.CachedHash(), 0u) << "the key nothing fills";
        block = block->NextBlock();
    }
}

TEST(ScriptDataBuilderTest, BlocksInColumnsAreGatheredByKindAndListedAsMembers)
{
    const Built built = BuildOne(R"(
      <action_block id="first"/>
      <cycle id="loop" guid="CY"><loop_blocks><i guid="A2"/></loop_blocks>
        <column><action_block id="in_column" guid="A2"/><or_block id="or" guid="O"/></column>
        <column><column><action_block id="too_deep" guid="A3"/></column></column>
      </cycle>
      <action_block id="last"/>
      <group id="g"><unblock_inputs><i guid="U"/></unblock_inputs><column><environment_block id="env" guid="E"/>
      </column></group>)");
    const SceneScriptRecord& script = *built.script;
    // first, in_column and last. The block too_deep sits in a column within a column and is not
    // gathered.
    ASSERT_EQ(script.BlockCount(BlockKind::Action), 3u);
    std::string actions;
    // The walk ends at "last" and does not depend on what NextBlock gives beyond the final block.
    // The length limit stops it if that id does not turn up; the expected text has only 21
    // characters.
    for (const BlockRecord* b = script.FirstBlock(BlockKind::Action); actions.size() < 40; b = b->NextBlock())
    {
        actions += std::string(b->id.View()) + " ";
        if (actions.find("last") != std::string::npos)
            break;
    }
    // The block from the column stands between the other two, at the place of its cycle in the
    // document.
    EXPECT_EQ(actions, "first in_column last ");
    EXPECT_EQ(script.BlockCount(BlockKind::Environment), 1u);
    EXPECT_EQ(script.BlockCount(BlockKind::Or), 1u);
    const auto& cycle = As<CycleBlockRecord>(script.FirstBlock(BlockKind::Cycle));
    EXPECT_EQ(cycle.loopCount, 1u);
    // Members: every child of each column, the nested column included.
    ASSERT_EQ(cycle.memberCount, 3u);
    // The single loop guid takes the 8 bytes before the members. The third member, the nested
    // column, has no guid in the XML and is only counted.
    const StoredGuid* members = ListAt(&cycle.block, sizeof(CycleBlockRecord) + 8);
    EXPECT_EQ(members[0].Value(), DecodeGuid("A2"));
    EXPECT_EQ(members[1].Value(), DecodeGuid("O"));
    const auto& group = As<GroupBlockRecord>(script.FirstBlock(BlockKind::Group));
    EXPECT_EQ(group.unblockCount, 1u);
    EXPECT_EQ(group.memberCount, 1u);
    const ScriptLevelRecord* level = FirstScriptLevel(built.image.data(), built.image.size());
    // Three action blocks and one each of environment, or, cycle and group. A cycle and a group
    // count as blocks alongside those inside their columns.
    EXPECT_EQ(level->blockCount, 3u + 1u + 1u + 1u + 1u);
}

TEST(ScriptDataBuilderTest, EverySceneOfTheLevelGetsARecordInSceneOrder)
{
    // Scene b sits inside a group element, a has no content at all and c has content without
    // scripts; all three must still get a record, in document order.
    const auto image = BuildScripts(QuestXml(R"(<Structure><level id="one">
        <scene id="a" guid="A"/><group><scene id="b" guid="B"/></group><scene id="c" guid="C"/></level></Structure>
      <scene_content guid="B"><scripts><or_block id="x"/></scripts></scene_content>
      <scene_content guid="C"><objects/></scene_content>)"));
    ASSERT_TRUE(ValidateScriptImage(image.data(), image.size(), nullptr));
    const ScriptLevelRecord& level = *FirstScriptLevel(image.data(), image.size());
    ASSERT_EQ(level.sceneScriptCount, 3u);
    EXPECT_EQ(level.blockCount, 1u);
    const SceneScriptRecord* script = FirstSceneScript(level);
    const char* guids[] = {"A", "B", "C"};
    for (const char* guid : guids)
    {
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->sceneGuid.Value(), DecodeGuid(guid));
        // Unlike the step between blocks, this one is given the level, and it returns null after
        // the last script.
        script = NextSceneScript(level, script);
    }
    EXPECT_EQ(script, nullptr);
}
} // namespace
// A NUL inside a command pair or a per-item list would make a key the engine's validator refuses.
TEST(ScriptDataBuilderTest, PerItemNamesAndCommandPairsAreCutAtTheirFirstNul)
{
    // The strings with a NUL are built with explicit lengths, because a plain literal would be cut
    // at the NUL before it reached the XML.
    const auto image = test::BuildScripts(
        QuestXml("<Structure><level id=\"l\"><scene id=\"s\" guid=\"S\"/></level></Structure>"
                 "<scene_content guid=\"S\"><scripts><action_block id=\"a\" object=\"o\">"
                 "<commands active_object=\"" +
                 std::string("ke\0y", 4) + "\"><hide object=\"" + std::string("la\0mp", 5) +
                 "\"/></commands></action_block></scripts></scene_content>"));
    std::string reason;
    EXPECT_TRUE(ValidateScriptImage(image.data(), image.size(), &reason)) << reason;
    // Built from the iterators so that zero bytes are kept and the search covers the whole image.
    // It looks for the text behind the NUL as well, so a key holding just "ke" or "la" does not
    // match.
    const std::string bytes(image.begin(), image.end());
    EXPECT_EQ(bytes.find(std::string("ke\0y", 4)), std::string::npos);
    EXPECT_EQ(bytes.find(std::string("la\0mp", 5)), std::string::npos);
}
} // namespace qe
