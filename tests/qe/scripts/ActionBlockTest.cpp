/*
 * Checks how a CActionBlock answers clicks, starts command trees, finishes them over updates and
 * passes completion on to the blocks that wait for it. The fixture compiles quest XML into a
 * script image, builds one block per action record and links the outputs of "key" by hand. The
 * blocks talk to a recording host, which makes the trees, counts those still running and keeps
 * each activity report in order. Most expectations are therefore read from the host's counters and
 * from the block's own state.
 */
#include "qe/scripts/ActionBlock.h"

#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"
#include "qe/scripts/InputSet.h"
#include "tests/qe/QuestXmlFixture.h"
#include "tests/qe/scripts/ScriptTestObjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qe::scripts
{
namespace
{
using test::CProbeCommand;
using CProbeObject = test::CObjectWithId;

// The scene script as the blocks see it: "probe" is the only command there is; its second pair
// names the tree so a test can tell which one ran.
class CRecordingHost : public IBlockHost
{
public:
    // Goes up when a block starts a tree and down when that tree ends, so a value of 0 means that
    // nothing is running.
    void CommandStarted() override { ++pending; }
    void CommandFinished() override
    {
        --pending;
        EXPECT_GE(pending, 0) << "a tree was finished twice";
    }
    void SetActionActive(const CActionBlock& block, bool active) override
    {
        // Reports are kept in call order, repeats included, so a test can check both the sequence
        // and the absence of extra reports.
        reports.emplace_back(block.GetId(), active);
    }
    CScene* GetScene() const override { return nullptr; }
    CSceneObject* FindObject(const hx::NameKey& id) const override
    {
        for (const auto& object : objects)
            if (object->GetId().Equals(id))
                return object.get();
        return nullptr;
    }
    std::unique_ptr<ICommand> CreateTree(const CommandRecord& tree, void* context) override
    {
        // Only the address of contextTag matters: it proves that the pointer given to the block at
        // construction comes back unchanged.
        EXPECT_EQ(context, &contextTag);
        if (tree.kind != std::uint32_t(CommandKind::Named))
            return nullptr;
        // The cast is valid only after the kind check above, since other kinds of record need not
        // have a keyword or pairs.
        const auto& named = reinterpret_cast<const NamedCommandRecord&>(tree);
        if (named.keyword.CompareText("probe") != 0 || named.pairCount != 2)
            return nullptr;
        // Pairs are read by position, not by name, so every probe in the scripts must write frames
        // first and tag second. The tree is counted when it is made, whether or not it ever
        // finishes.
        ++created[named.Pair(1).value.c_str()];
        return std::make_unique<CProbeCommand>(std::atoi(named.Pair(0).value.c_str()));
    }

    int pending = 0;
    std::vector<std::pair<std::string, bool>> reports;
    std::map<std::string, int> created;
    std::vector<std::unique_ptr<CProbeObject>> objects;
    int contextTag = 0;
};

// Each block sets up one situation. "key" needs nothing and ends at once, which makes it the
// source for the others; "open" waits for it and has a correct, an incorrect and several per-item
// trees; "lamp" shares the door with "open" but needs an item. "broken" and "bell" name a command
// the host cannot make, "twice" lists one guid two times, and "gate" has the same source in both
// of its input lists.
const char* const kScripts = R"(
<action_block id="key" guid="K1" object="key">
  <correct_commands><probe frames="0" tag="key"/></correct_commands>
</action_block>
<action_block id="open" guid="A1" object="door">
  <condition_inputs><i guid="K1"/></condition_inputs>
  <correct_commands><probe frames="2" tag="open"/></correct_commands>
  <incorrect_commands><probe frames="1" tag="locked"/></incorrect_commands>
  <commands active_object="coin"><probe frames="1" tag="coin"/></commands>
  <commands active_object="rag"/>
  <commands active_object="rag"><probe frames="0" tag="rag"/></commands>
  <commands active_object="bad"><unknown/></commands>
</action_block>
<action_block id="lamp" guid="L1" object="door" active_object="lamp">
  <correct_commands><probe frames="1" tag="lamp"/></correct_commands>
</action_block>
<action_block id="broken" guid="X1" object="vase">
  <correct_commands><unknown/></correct_commands>
</action_block>
<action_block id="bell" guid="B1" object="bell">
  <condition_inputs><i guid="K1"/></condition_inputs>
  <incorrect_commands><unknown/></incorrect_commands>
</action_block>
<action_block id="twice" guid="T1" object="box">
  <condition_inputs><i guid="K1"/><i guid="K1"/></condition_inputs>
  <correct_commands><probe frames="1" tag="twice"/></correct_commands>
</action_block>
<action_block id="gate" guid="G1" object="gate">
  <condition_inputs><i guid="K1"/></condition_inputs>
  <unblock_inputs><i guid="K1"/></unblock_inputs>
  <correct_commands><probe frames="1" tag="gate"/></correct_commands>
  <incorrect_commands><probe frames="1" tag="shut"/></incorrect_commands>
</action_block>
)";

class ActionBlockTest : public ::testing::Test
{
protected:
    // Also called by hand from the save test to build a second level. It appends to host.objects,
    // so the caller has to empty that list first.
    void SetUp() override
    {
        m_Image = qe::test::BuildScripts(qe::test::QuestXml(
            "<Structure><level id=\"level1\"><scene id=\"hall\" guid=\"S1\"/></level></Structure>\n"
            "<scene_content guid=\"S1\"><objects/><scripts>" +
            std::string(kScripts) + "</scripts></scene_content>\n"));
        std::string reason;
        ASSERT_TRUE(ValidateScriptImage(m_Image.data(), m_Image.size(), &reason)) << reason;
        const ScriptLevelRecord* level = FirstScriptLevel(m_Image.data(), m_Image.size());
        ASSERT_NE(level, nullptr);
        const SceneScriptRecord* script = FirstSceneScript(*level);
        const BlockRecord* record = script->FirstBlock(BlockKind::Action);
        // The records lie one behind another, so the record pointer advances together with the
        // index and the count alone ends the loop.
        for (std::uint32_t i = 0; i < script->actionCount; ++i, record = record->NextBlock())
        {
            auto block = std::make_unique<CActionBlock>(*reinterpret_cast<const ActionBlockRecord*>(record),
                                                        host, &host.contextTag);
            m_Blocks[block->GetId()] = std::move(block);
        }
        for (const char* id : {"key", "door", "vase", "bell", "box", "gate"})
            host.objects.push_back(std::make_unique<CProbeObject>(id));
        // What the quest script would link: every block waiting on "key".
        auto outputs = std::make_unique<CBlockBase*[]>(4);
        // Outputs fire in array order, so this order decides the sequence of reports after "key"
        // completes: open, bell, gate.
        outputs[0] = &Block("open");
        outputs[1] = &Block("bell");
        outputs[2] = &Block("twice");
        outputs[3] = &Block("gate");
        // The block takes over the array, but the pointers in it are borrowed from m_Blocks.
        Block("key").SetOutputs(std::move(outputs), 4);
    }

    // An unknown id throws from at(), so a mistyped name stops the test rather than adding an
    // empty entry.
    CActionBlock& Block(const std::string& id) { return *m_Blocks.at(id); }
    const CSceneObject* Object(const char* id) { return host.FindObject(hx::NameKey(id)); }

    // Takes the key: the blocks waiting on it get their input.
    void TakeKey()
    {
        // The probe of "key" lasts 0 frames, so the block completes and fires its outputs inside
        // the click; no Update is needed and nothing may be left pending.
        ASSERT_TRUE(Block("key").ClickCorrect(Object("key"), ""));
        EXPECT_EQ(host.pending, 0);
    }

    void RunFrames(CActionBlock& block, int frames)
    {
        for (int i = 0; i < frames; ++i)
            block.Update();
    }

    // Host and image are declared before the blocks, so they are destroyed after the blocks that
    // were built from them.
    CRecordingHost host;
    std::vector<unsigned char> m_Image;
    std::map<std::string, std::unique_ptr<CActionBlock>> m_Blocks;
};

using Reports = std::vector<std::pair<std::string, bool>>;

TEST_F(ActionBlockTest, InputSetKeepsDistinctExpectedGuids)
{
    // A stored guid is two 32-bit halves, the low one first.
    const auto stored = [](std::uint64_t guid) {
        return StoredGuid{std::uint32_t(guid), std::uint32_t(guid >> 32)};
    };
    const StoredGuid list[] = {stored(Block("key").GetGuid()), stored(Block("lamp").GetGuid())};
    CInputSet set;
    set.Init(list, 2);
    EXPECT_FALSE(set.IsComplete());
    EXPECT_TRUE(set.IsExpected(Block("lamp")));
    EXPECT_FALSE(set.IsExpected(Block("open")));
    // Receive answers true only for the input that completes the set: the first of two expected
    // sources gives false, the last one true.
    EXPECT_FALSE(set.Receive(Block("key")));
    EXPECT_FALSE(set.Receive(Block("key"))) << "the same source twice counts once";
    EXPECT_FALSE(set.Receive(Block("open")));
    EXPECT_TRUE(set.Receive(Block("lamp")));
    EXPECT_FALSE(set.Receive(Block("open"))) << "an unexpected source is false even on a complete set";
    EXPECT_TRUE(set.IsComplete());
    set.Reset();
    EXPECT_FALSE(set.IsComplete());

    // With nothing to wait for, the set is complete from the start, yet Receive still gives false
    // because no input can complete it.
    CInputSet empty;
    empty.Init(list, 0);
    EXPECT_TRUE(empty.IsComplete());
    EXPECT_FALSE(empty.Receive(Block("key")));
    EXPECT_TRUE(empty.IsComplete());
}

TEST_F(ActionBlockTest, FirstRefreshReportsWhichBlocksAreActive)
{
    // The map iterates by id, which is why the expected reports are in alphabetical order.
    // "broken" counts as active because it has no conditions; its unknown command shows up only
    // when it is clicked.
    for (const auto& [id, block] : m_Blocks)
        block->Refresh();
    const Reports expected = {{"bell", false}, {"broken", true}, {"gate", false}, {"key", true},
                              {"lamp", true},  {"open", false},  {"twice", false}};
    EXPECT_EQ(host.reports, expected);
}

TEST_F(ActionBlockTest, CorrectTreeCompletesTheBlockAndFiresItsOutputs)
{
    TakeKey();
    EXPECT_EQ(Block("key").GetState(), CActionBlock::kDone);
    EXPECT_TRUE(Block("key").IsExecuted());
    EXPECT_FALSE(Block("key").ClickCorrect(Object("key"), "")) << "never twice without a reset";
    // The block reports itself inactive before its outputs report themselves active. "twice" is
    // missing: its single source counts once against two listed entries.
    const Reports afterKey = {{"key", false}, {"open", true}, {"bell", true}, {"gate", true}};
    EXPECT_EQ(host.reports, afterKey) << "a source in both lists of gate fills both";
    EXPECT_FALSE(Block("twice").IsActive()) << "a guid listed twice never completes its list";

    CActionBlock& open = Block("open");
    host.reports.clear();
    EXPECT_FALSE(open.ClickCorrect(Object("vase"), "")) << "another object";
    // This tree lasts two frames. The click marks the block executed and running at once, but the
    // state stays 0 after the first update and becomes kDone only on the second.
    ASSERT_TRUE(open.ClickCorrect(Object("door"), ""));
    EXPECT_EQ(host.pending, 1);
    EXPECT_TRUE(open.IsExecuted());
    EXPECT_TRUE(open.IsRunning());
    EXPECT_FALSE(open.IsActive());
    open.Update();
    EXPECT_EQ(host.pending, 1);
    EXPECT_EQ(open.GetState(), 0);
    open.Update();
    EXPECT_EQ(host.pending, 0);
    EXPECT_EQ(open.GetState(), CActionBlock::kDone);
    EXPECT_FALSE(open.IsRunning());
    // One more update after the end must not finish the tree again, or the pending count would
    // drop to -1.
    open.Update();
    EXPECT_EQ(host.pending, 0);
    EXPECT_EQ(host.reports, (Reports{{"open", false}}));
    EXPECT_EQ(host.created["open"], 1);
}

TEST_F(ActionBlockTest, HeldItemChoosesTheBlock)
{
    TakeKey();
    struct Case
    {
        const char* item;
        bool plainTakes;
        bool lampTakes;
    };
    // "coin" is refused by both blocks although "open" has a tree for it: AcceptsItem covers only
    // the block's own item, and per-item trees are reached through ClickWithItem.
    const Case cases[] = {{"", true, false}, {"lamp", false, true}, {"coin", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Block("open").AcceptsItem(c.item), c.plainTakes);
        EXPECT_EQ(Block("lamp").AcceptsItem(c.item), c.lampTakes);
    }
    EXPECT_FALSE(Block("open").ClickCorrect(Object("door"), "lamp"));
    EXPECT_TRUE(Block("lamp").ClickCorrect(Object("door"), "lamp"));
    EXPECT_EQ(host.pending, 1);
    EXPECT_EQ(host.created["open"], 0);
}

TEST_F(ActionBlockTest, UnknownCommandLeavesTheBlockActive)
{
    CActionBlock& broken = Block("broken");
    // The click is taken although no tree could be made. The block reports itself inactive, then
    // takes that back, so it can be clicked again.
    EXPECT_TRUE(broken.ClickCorrect(Object("vase"), ""));
    EXPECT_EQ(host.pending, 0);
    EXPECT_FALSE(broken.IsExecuted());
    EXPECT_TRUE(broken.IsActive());
    EXPECT_EQ(host.reports, (Reports{{"broken", false}, {"broken", true}})) << "the hint finder keeps it";
}

TEST_F(ActionBlockTest, IncorrectTreeRunsAgainAndNeverCompletes)
{
    CActionBlock& open = Block("open");
    EXPECT_FALSE(open.ClickIncorrect(Object("door"), "lamp")) << "the incorrect use needs the block's item";
    // "key" has not been taken, so the conditions of "open" are unmet and the incorrect tree
    // answers the click.
    ASSERT_TRUE(open.ClickIncorrect(Object("door"), ""));
    EXPECT_EQ(host.pending, 1);
    // While it runs no click reaches the block.
    EXPECT_FALSE(open.ClickIncorrect(Object("door"), ""));
    EXPECT_FALSE(open.ClickWithItem(Object("door"), "coin"));
    open.Update();
    EXPECT_EQ(host.pending, 0);
    EXPECT_FALSE(open.IsExecuted());
    EXPECT_EQ(open.GetState(), 0);
    // The first run ended without completing the block, so the same click works again and the
    // count of "locked" trees reaches 2.
    ASSERT_TRUE(open.ClickIncorrect(Object("door"), ""));
    RunFrames(open, 1);
    EXPECT_EQ(host.created["locked"], 2);
    EXPECT_EQ(host.pending, 0);

    TakeKey();
    EXPECT_FALSE(open.ClickIncorrect(Object("door"), "")) << "conditions met: the correct use applies";
    EXPECT_TRUE(open.ClickCorrect(Object("door"), ""));
    EXPECT_EQ(host.created["locked"], 2);
}

TEST_F(ActionBlockTest, IncorrectUseWithUnknownCommandIsTakenWithoutBusy)
{
    // "bell" still waits for its input, so the incorrect use applies. The host returns null for
    // its tree, which must not raise the pending count.
    EXPECT_TRUE(Block("bell").ClickIncorrect(Object("bell"), ""));
    EXPECT_EQ(host.pending, 0);
    EXPECT_FALSE(Block("bell").IsRunning());
}

TEST_F(ActionBlockTest, PerItemTreesAnswerOtherItems)
{
    CActionBlock& open = Block("open");
    struct Case
    {
        const char* item;
        bool taken;
        const char* tag; // the tree that ran, or null
        int pendingAfter;
    };
    const Case cases[] = {
        {"coin", true, "coin", 1},
        {"rag", true, "rag", 0},   // the list without commands is passed over; the next one finishes at once
        {"bad", true, nullptr, 0}, // taken, but nothing counted as running
        {"comb", false, nullptr, 0},
        {"", false, nullptr, 0}, // the block's own item is not another item
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        // Cleared for each row, so the count of 1 below belongs to this item alone.
        host.created.clear();
        EXPECT_EQ(open.ClickWithItem(Object("door"), c.item), c.taken);
        EXPECT_EQ(host.pending, c.pendingAfter);
        if (c.tag != nullptr)
        {
            EXPECT_EQ(host.created[c.tag], 1);
        }
        // One update ends the one-frame "coin" tree. In the other rows nothing is running, and the
        // update must leave the count at 0.
        RunFrames(open, 1);
        EXPECT_EQ(host.pending, 0);
        EXPECT_FALSE(open.IsExecuted());
        EXPECT_EQ(open.GetState(), 0);
    }
    EXPECT_FALSE(open.ClickWithItem(Object("box"), "coin"));
    EXPECT_FALSE(Block("key").ClickWithItem(Object("key"), "coin")) << "no per-item lists";
}

TEST_F(ActionBlockTest, BlockedBlockWaitsForItsUnblock)
{
    CActionBlock& open = Block("open");
    CActionBlock& lamp = Block("lamp");
    // "open" is not active yet because it lacks its input, so blocking it reports nothing, while
    // "lamp" was active and does report.
    open.Block();
    lamp.Block();
    EXPECT_EQ(host.reports, (Reports{{"lamp", false}})) << "only an active block is reported inactive";
    EXPECT_FALSE(lamp.ClickCorrect(Object("door"), "lamp"));
    EXPECT_FALSE(open.ClickIncorrect(Object("door"), ""));
    EXPECT_FALSE(open.ClickWithItem(Object("door"), "coin"));
    host.reports.clear();
    TakeKey();
    // The blocked "open" reports nothing here but does keep the input it received, which is why
    // Unblock alone makes it active further down.
    EXPECT_EQ(host.reports, (Reports{{"key", false}, {"bell", true}, {"gate", true}}));
    EXPECT_FALSE(open.IsActive());
    host.reports.clear();
    open.Unblock();
    EXPECT_EQ(host.reports, (Reports{{"open", true}}));
    EXPECT_TRUE(open.ClickCorrect(Object("door"), ""));
}

TEST_F(ActionBlockTest, ResetMakesADoneBlockRunnableAgain)
{
    TakeKey();
    CActionBlock& key = Block("key");
    CActionBlock& open = Block("open");
    open.Block();
    host.reports.clear();
    // "key" has no conditions, so a reset makes it active at once. "open" reports false because it
    // is still blocked.
    key.Reset();
    open.Reset();
    EXPECT_EQ(host.reports, (Reports{{"key", true}, {"open", false}}));
    EXPECT_EQ(open.GetState(), CActionBlock::kBlocked) << "the blocked bit outlives a reset";
    EXPECT_TRUE(key.ClickCorrect(Object("key"), ""));
    EXPECT_EQ(host.created["key"], 2);
    EXPECT_EQ(host.pending, 0);
}

TEST_F(ActionBlockTest, DirectRunStartsTheCorrectTreeOnce)
{
    CActionBlock& open = Block("open");
    // The second call is ignored because the tree is running, and the third, after the end,
    // because the block is done; just one tree is made in all.
    open.Execute(); // conditions are not asked for a direct run
    open.Execute();
    EXPECT_EQ(host.pending, 1);
    EXPECT_EQ(host.created["open"], 1);
    RunFrames(open, 2);
    EXPECT_EQ(host.pending, 0);
    EXPECT_EQ(open.GetState(), CActionBlock::kDone);
    open.Execute();
    EXPECT_EQ(host.created["open"], 1);
    EXPECT_EQ(host.pending, 0);
}

TEST_F(ActionBlockTest, SavedByteRestoresDoneBlocksSilently)
{
    TakeKey();
    Block("gate").Block();
    CStateWriter writer;
    // Room for one byte per block. The bytes carry no ids, so loading has to visit the blocks in
    // the same order as saving.
    writer.Allocate(3);
    for (const char* id : {"key", "gate", "open"})
        Block(id).SaveState(writer);
    ASSERT_FALSE(writer.HasOverflowed());
    const std::vector<std::uint8_t> saved(writer.GetData(), writer.GetData() + 3);
    EXPECT_EQ(saved, (std::vector<std::uint8_t>{CActionBlock::kDone, CActionBlock::kBlocked, 0}));

    // A fresh level loads it.
    m_Blocks.clear();
    // The old objects go before SetUp adds new ones, and the old reports go so that only those of
    // the load remain. The pending count is carried over, and it is 0 here.
    host.objects.clear();
    host.reports.clear();
    SetUp();
    CStateReader reader(saved.data(), std::uint32_t(saved.size()));
    // "key" is loaded first and fires into "open" before "open" reads its own byte, so that later
    // load must keep the input already received.
    for (const char* id : {"key", "gate", "open"})
        EXPECT_TRUE(Block(id).LoadState(reader));
    EXPECT_TRUE(host.reports.empty()) << "the load itself reports nothing";
    EXPECT_TRUE(Block("key").IsExecuted());
    EXPECT_TRUE(Block("open").IsActive()) << "the done key's outputs were fired";
    EXPECT_FALSE(Block("key").ClickCorrect(Object("key"), ""));
    Block("open").Refresh();
    Block("gate").Refresh();
    EXPECT_EQ(host.reports, (Reports{{"open", true}, {"gate", false}}));
    EXPECT_EQ(host.pending, 0);

    // A reader over zero bytes makes the load fail, and the block's state has to stay 0.
    CStateReader empty(saved.data(), 0);
    EXPECT_FALSE(Block("lamp").LoadState(empty));
    EXPECT_EQ(Block("lamp").GetState(), 0);
}
} // namespace
} // namespace qe::scripts
