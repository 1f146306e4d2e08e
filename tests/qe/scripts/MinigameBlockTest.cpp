/*
 * Drives CMinigameBlock through readiness, completion, direct runs, queries and saved state, while
 * a recording host and probe minigames log what reaches them. The fixture compiles a quest script
 * into a binary image, builds blocks straight from its records and links some of them by hand.
 * Refreshing a ready block asks the process-wide registry for a minigame, which is initialised and
 * then offered to a keeper that owns it while the block just points to it. Completion raises the
 * host's pending count, and the block's next Update lowers it again and fires the outputs.
 */
#include "qe/scripts/MinigameBlock.h"

#include "engine/core/MessageBox.h"
#include "engine/platform/dialog/Dialog.h"
#include "qe/MinigameBase.h"
#include "qe/MinigameRegistry.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"
#include "tests/qe/QuestXmlFixture.h"
#include "tests/qe/scripts/ScriptTestObjects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qe::scripts
{
namespace
{
using CProbeObject = test::CObjectWithId;

// What the minigames did, across all of them, in order.
std::vector<std::string> g_Events;

// A minigame that records its calls; "lens" is the only item it has a hint for.
class CProbeMinigame : public CMinigameBase
{
public:
    explicit CProbeMinigame(bool solvesOnSkip) : m_SolvesOnSkip(solvesOnSkip) {}
    ~CProbeMinigame() override { g_Events.push_back("deleted"); }

    void Init() override
    {
        EXPECT_NE(GetOwningBlock(), nullptr) << "the block is set before Init";
        g_Events.push_back(std::string("init ") + GetOwningBlock()->GetId());
        // Names and values are copied into a list of pairs rather than a map, so the order in
        // which the record holds them stays visible: zeta before alpha.
        for (std::uint32_t i = 0; i < GetArgumentCount(); ++i)
            arguments.emplace_back(GetArguments()[i].name.c_str(), GetArguments()[i].value.c_str());
    }
    CSceneObject* GetHintObject(const char* name) override
    {
        return std::string(name) == "lens" ? &m_Lens : nullptr;
    }
    void Skip() override
    {
        g_Events.push_back("skip");
        if (m_SolvesOnSkip)
            Complete();
    }
    CSceneObject* GetAnchorObject() override { return &m_Anchor; }

    std::vector<std::pair<std::string, std::string>> arguments;

private:
    bool m_SolvesOnSkip;
    CProbeObject m_Lens{"lens_spot"};
    CProbeObject m_Anchor{"board"};
};

std::unique_ptr<CMinigameBase> MakeProbe(const hx::NameKey&)
{
    return std::make_unique<CProbeMinigame>(false);
}
std::unique_ptr<CMinigameBase> MakeSkipper(const hx::NameKey&)
{
    return std::make_unique<CProbeMinigame>(true);
}
// A registered factory that yields nothing differs from an unknown name: the block has no minigame
// in both cases, but no message box appears here.
std::unique_ptr<CMinigameBase> MakeNone(const hx::NameKey&)
{
    return nullptr;
}

// The game's minigame manager as the registry sees it: keeps up to `room` minigames.
struct CKeeper
{
    // The minigame comes as a reference to the owning pointer, so moving out of it is how the
    // callback takes ownership. When held is full the pointer is left alone. The event is logged
    // before the room check, so it records the offer and not the acceptance.
    static void OnCreated(const hx::NameKey& name, std::unique_ptr<CMinigameBase>& minigame, void* userData)
    {
        auto& keeper = *static_cast<CKeeper*>(userData);
        g_Events.push_back(std::string("kept? ") + name.c_str());
        if (keeper.held.size() < keeper.room)
            keeper.held.push_back(std::move(minigame));
    }
    std::size_t room = 30;
    // Owns the accepted minigames; the block that asked for one gets just a pointer to it, so the
    // object lives as long as its entry here.
    std::vector<std::unique_ptr<CMinigameBase>> held;
};

class CRecordingHost : public IBlockHost
{
public:
    void CommandStarted() override { ++pending; }
    void CommandFinished() override
    {
        --pending;
        EXPECT_GE(pending, 0) << "a completion was finished twice";
    }
    void SetActionActive(const CActionBlock&, bool) override {}
    void SetMinigameActive(const CMinigameBlock& block, bool active) override
    {
        reports.emplace_back(block.GetId(), active);
    }
    CScene* GetScene() const override { return scene.get(); }
    CSceneObject* FindObject(const hx::NameKey&) const override { return nullptr; }
    std::unique_ptr<ICommand> CreateTree(const CommandRecord&, void*) override { return nullptr; }

    std::unique_ptr<CScene> scene = std::make_unique<CScene>();
    int pending = 0;
    std::vector<std::pair<std::string, bool>> reports;
};

using Reports = std::vector<std::pair<std::string, bool>>;

// Covers the ways a block can get a minigame or fail to: "free" is ready at once, "locked" and
// "after" wait for an unblock input, "ghost" names something unregistered, "void" has a factory
// returning null, and "cased" differs from a registered name in one capital. The argument keys
// stand in reverse alphabetical order, so sorting them would show.
const char* const kScripts = R"(
<action_block id="key" guid="K1" object="key"/>
<action_block id="lever" guid="L1" object="lever"/>
<minigame_block id="free" guid="M1" minigame="probe">
  <condition_inputs><i guid="L1"/></condition_inputs>
  <arguments><a key="zeta" value="1"/><a key="alpha" value="two"/></arguments>
  <commands><probe/></commands>
</minigame_block>
<minigame_block id="locked" guid="M2" minigame="skipper" ignored_by_hint="true">
  <unblock_inputs><i guid="K1"/></unblock_inputs>
</minigame_block>
<minigame_block id="after" guid="M3" minigame="probe">
  <unblock_inputs><i guid="M1"/></unblock_inputs>
</minigame_block>
<minigame_block id="ghost" guid="M4" minigame="missing"/>
<minigame_block id="void" guid="M5" minigame="nothing"/>
<minigame_block id="cased" guid="M6" minigame="Probe"/>
)";

class MinigameBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Headless boxes are recorded and answered at once.
        ASSERT_TRUE(hx::platform::IsDialogHeadless());
        hx::platform::TakeShownDialogs();
        g_Events.clear();
        CMinigameRegistry& registry = CMinigameRegistry::Instance();
        registry.Register(hx::NameKey("probe"), MakeProbe);
        registry.Register(hx::NameKey("skipper"), MakeSkipper);
        registry.Register(hx::NameKey("nothing"), MakeNone);
        registry.SetCreateCallback(&CKeeper::OnCreated, &keeper);
        Build();
    }
    // The registry outlives the fixture, and its callback data points at the keeper member;
    // dropping the callback here keeps later creations from using a destroyed keeper.
    void TearDown() override { CMinigameRegistry::Instance().SetCreateCallback(nullptr, nullptr); }

    // A fresh level: the blocks of the script, linked as the quest script would link them.
    void Build(const std::string& scripts = kScripts)
    {
        m_Minigames.clear();
        m_Actions.clear();
        m_Image = qe::test::BuildScripts(qe::test::QuestXml(
            "<Structure><level id=\"level1\"><scene id=\"hall\" guid=\"S1\"/></level></Structure>\n"
            "<scene_content guid=\"S1\"><objects/><scripts>" +
            scripts + "</scripts></scene_content>\n"));
        std::string reason;
        ASSERT_TRUE(ValidateScriptImage(m_Image.data(), m_Image.size(), &reason)) << reason;
        const SceneScriptRecord* script = FirstSceneScript(*FirstScriptLevel(m_Image.data(), m_Image.size()));
        const BlockRecord* record = script->FirstBlock(BlockKind::Action);
        for (std::uint32_t i = 0; i < script->actionCount; ++i, record = record->NextBlock())
        {
            auto block = std::make_unique<CActionBlock>(*reinterpret_cast<const ActionBlockRecord*>(record),
                                                        host, nullptr);
            // std::move is just a cast at this point: the block is moved from when the assignment
            // itself runs, after GetId has supplied the key.
            m_Actions[block->GetId()] = std::move(block);
        }
        record = script->FirstBlock(BlockKind::Minigame);
        for (std::uint32_t i = 0; i < script->BlockCount(BlockKind::Minigame);
             ++i, record = record->NextBlock())
        {
            auto block = std::make_unique<CMinigameBlock>(
                *reinterpret_cast<const MinigameBlockRecord*>(record), host, nullptr);
            m_Minigames[block->GetId()] = std::move(block);
        }
        // This compares text, not pointers. Other scripts lack the ids used below, and looking one
        // of them up with at would throw.
        if (scripts != kScripts)
            return;
        Link(*m_Actions.at("key"), Block("locked"));
        Link(*m_Actions.at("lever"), Block("free"));
        Link(Block("free"), Block("after"));
    }

    static void Link(CBlockBase& source, CBlockBase& target)
    {
        auto outputs = std::make_unique<CBlockBase*[]>(1);
        outputs[0] = &target;
        source.SetOutputs(std::move(outputs), 1);
    }

    CMinigameBlock& Block(const std::string& id) { return *m_Minigames.at(id); }
    // The cast holds because the factories registered here create nothing but CProbeMinigame. Null
    // passes through it unchanged, so callers can check for a missing minigame.
    CProbeMinigame* Probe(const std::string& id)
    {
        return static_cast<CProbeMinigame*>(Block(id).GetMinigame());
    }
    // Goes through the map in id order: after, cased, free, ghost, locked, void. Expected reports
    // and message boxes follow that order, not the order in the script.
    void RefreshAll()
    {
        for (const auto& [id, block] : m_Minigames)
            block->Refresh();
    }

    // Members are destroyed from last to first, so the blocks go before the image they were built
    // from, the keeper's minigames and the host.
    CRecordingHost host;
    CKeeper keeper;
    std::vector<unsigned char> m_Image;
    std::map<std::string, std::unique_ptr<CActionBlock>> m_Actions;
    std::map<std::string, std::unique_ptr<CMinigameBlock>> m_Minigames;
};

// Readiness and having a minigame are separate: "ghost", "void" and "cased" report active although
// they end up with none, while "after" and "locked" report inactive because their unblock inputs
// have not arrived.
TEST_F(MinigameBlockTest, FirstTickMakesTheMinigamesOfReadyBlocks)
{
    RefreshAll();
    // "free" has condition inputs that never arrived: they gate nothing.
    const Reports expected = {{"after", false}, {"cased", true},   {"free", true},
                              {"ghost", true},  {"locked", false}, {"void", true}};
    EXPECT_EQ(host.reports, expected);
    ASSERT_NE(Probe("free"), nullptr);
    EXPECT_EQ(Probe("free")->GetOwningBlock(), &Block("free"));
    EXPECT_EQ(Probe("free")->arguments,
              (std::vector<std::pair<std::string, std::string>>{{"zeta", "1"}, {"alpha", "two"}}))
        << "arguments in record order";
    for (const char* id : {"after", "locked", "ghost", "void", "cased"})
        EXPECT_EQ(Block(id).GetMinigame(), nullptr) << id;
    ASSERT_EQ(keeper.held.size(), 1u);
    EXPECT_EQ(keeper.held[0].get(), Block("free").GetMinigame());
    EXPECT_EQ(g_Events, (std::vector<std::string>{"init free", "kept? probe"}))
        << "Init before the hand-over";

    const auto shown = hx::platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u) << "a null factory says nothing";
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "Minigame is not registered: 'Probe'") << "names are case-sensitive";
    EXPECT_EQ(shown[1].text, "Minigame is not registered: 'missing'");
    EXPECT_EQ(host.pending, 0);
}

TEST_F(MinigameBlockTest, UnregisteredNameIsTriedAgainWhenTheBlockIsReadyAgain)
{
    // The registry lives as long as the process: a name of this run only, unknown to any other.
    static int run = 0;
    const std::string name = "late" + std::to_string(++run);
    const hx::NameKey key(name.c_str());
    Build("<minigame_block id=\"late\" guid=\"M7\" minigame=\"" + name + "\"/>");
    CMinigameBlock& late = Block("late");
    // A ready block without a minigame asks the registry again: once on this Refresh and once on
    // Unblock, which gives the two boxes.
    late.Refresh();
    late.Block();
    late.Unblock();
    EXPECT_EQ(hx::platform::TakeShownDialogs().size(), 2u);
    EXPECT_EQ(host.reports, (Reports{{"late", true}, {"late", false}, {"late", true}}));

    CMinigameRegistry& registry = CMinigameRegistry::Instance();
    registry.Register(key, MakeProbe);
    late.Refresh();
    EXPECT_NE(late.GetMinigame(), nullptr);
    registry.Register(key, MakeSkipper);
    // A null factory replaces the skipper and still counts as registered, so Create returns null
    // without a box.
    registry.Register(key, nullptr);
    EXPECT_EQ(registry.Create(late, key), nullptr) << "the last registration holds";
    registry.Register(key, MakeSkipper);
    // This second minigame is made directly through the registry, yet it belongs to "late" as
    // well; the keeper holds it last, so back() is the skipper and its completion reaches that
    // block.
    ASSERT_NE(registry.Create(late, key), nullptr);
    EXPECT_TRUE(hx::platform::TakeShownDialogs().empty());
    keeper.held.back()->Skip();
    EXPECT_EQ(host.pending, 1) << "a skipper's Skip completes";
    late.Update();
    EXPECT_EQ(host.pending, 0);
}

// Whether the callback declines or there is none, ownership stays on the registry's side and the
// minigame is deleted, so the block must receive null and not a pointer to the dead object.
TEST_F(MinigameBlockTest, MinigameNobodyKeepsIsDeletedNotLeftToTheBlock)
{
    struct Case
    {
        const char* what;
        bool listener;
        std::size_t room;
    };
    for (const Case& c : {Case{"a full manager", true, 0}, Case{"no listener", false, 0}})
    {
        SCOPED_TRACE(c.what);
        Build();
        g_Events.clear();
        keeper.room = c.room;
        CMinigameRegistry::Instance().SetCreateCallback(c.listener ? &CKeeper::OnCreated : nullptr, &keeper);
        Block("free").Refresh();
        EXPECT_EQ(Block("free").GetMinigame(), nullptr);
        EXPECT_TRUE(keeper.held.empty());
        ASSERT_FALSE(g_Events.empty());
        EXPECT_EQ(g_Events.back(), "deleted");
    }
}

TEST_F(MinigameBlockTest, UnblockInputsMakeTheMinigameOnceOnly)
{
    CMinigameBlock& locked = Block("locked");
    CActionBlock& key = *m_Actions.at("key");
    locked.Refresh();
    key.FireOutputs(true);
    EXPECT_EQ(locked.GetMinigame(), nullptr) << "a silent input makes nothing";
    key.FireOutputs(false);
    CMinigameBase* first = locked.GetMinigame();
    ASSERT_NE(first, nullptr);
    key.FireOutputs(false);
    locked.Block();
    locked.Unblock();
    EXPECT_EQ(locked.GetMinigame(), first);
    EXPECT_EQ(keeper.held.size(), 1u) << "the block keeps the minigame the manager holds";
    // In order: Refresh while locked, the first loud firing, the second loud firing, Block,
    // Unblock. The silent firing adds no entry, and the repeated firing reports active again
    // without making another minigame.
    EXPECT_EQ(
        host.reports,
        (Reports{
            {"locked", false}, {"locked", true}, {"locked", true}, {"locked", false}, {"locked", true}}));
    host.reports.clear();
    locked.Block();
    locked.Block();
    EXPECT_EQ(host.reports, (Reports{{"locked", false}})) << "only a ready block reports inactive";
    key.FireOutputs(false);
    EXPECT_EQ(host.reports.size(), 1u) << "a blocked block ignores its complete inputs";
}

// Complete just marks the block and counts one pending item; the outputs, the minigame's own
// completed flag and the final state wait for the next Update. The second Complete changes
// nothing: pending stays at 1.
TEST_F(MinigameBlockTest, CompletionIsFinishedOffAtTheNextUpdate)
{
    RefreshAll();
    CMinigameBlock& free = Block("free");
    CProbeMinigame* minigame = Probe("free");
    ASSERT_NE(minigame, nullptr);
    host.reports.clear();
    free.Update();
    EXPECT_EQ(free.GetState(), 0);

    minigame->Complete();
    minigame->Complete(); // solved and skipped in one frame
    EXPECT_EQ(host.pending, 1);
    EXPECT_EQ(free.GetState(), CMinigameBlock::kCompleted);
    EXPECT_FALSE(minigame->IsCompleted()) << "the manager keeps it until the block is done";
    EXPECT_EQ(Block("after").GetMinigame(), nullptr);

    // Update brings pending from 1 to 0, and the state becomes exactly kDone, with the completed
    // bit gone. The block lets go of its pointer, but the keeper still owns the object, so using
    // minigame afterwards is valid.
    free.Update();
    EXPECT_EQ(host.pending, 0);
    EXPECT_EQ(free.GetState(), CMinigameBlock::kDone);
    EXPECT_TRUE(free.IsDone());
    EXPECT_TRUE(minigame->IsCompleted());
    EXPECT_EQ(free.GetMinigame(), nullptr);
    EXPECT_NE(Block("after").GetMinigame(), nullptr) << "the outputs were fired";
    // The output reports first, so the block fires its outputs before it reports itself inactive.
    EXPECT_EQ(host.reports, (Reports{{"after", true}, {"free", false}}));

    free.Update();
    minigame->Complete();
    free.Execute();
    free.Reset();
    free.Refresh();
    EXPECT_EQ(host.pending, 0) << "done is final";
    EXPECT_EQ(free.GetState(), CMinigameBlock::kDone);
    EXPECT_EQ(keeper.held.size(), 2u);
}

// Execute skips the minigame and brings about one completion whoever triggers it, so pending is 1
// in each case and not 2 when Skip has already called Complete.
TEST_F(MinigameBlockTest, DirectRunCompletesWithOrWithoutAMinigame)
{
    struct Case
    {
        const char* block;
        std::vector<std::string> events; // after the run
    };
    const Case cases[] = {
        {"free", {"skip"}},   // Skip leaves it unsolved: the block completes it
        {"locked", {"skip"}}, // Skip completes it itself: counted once
        {"ghost", {}},        // no minigame at all
    };
    CActionBlock& key = *m_Actions.at("key");
    key.FireOutputs(false);
    RefreshAll();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        // Finishing "free" also makes the minigame of "after", whose init and keeper events would
        // otherwise appear in the "locked" case.
        g_Events.clear();
        Block(c.block).Execute();
        EXPECT_EQ(g_Events, c.events);
        EXPECT_EQ(host.pending, 1);
        Block(c.block).Execute();
        EXPECT_EQ(host.pending, 1) << "a second run before the update is not counted";
        Block(c.block).Update();
        EXPECT_EQ(host.pending, 0);
        EXPECT_TRUE(Block(c.block).IsDone());
    }
}

TEST_F(MinigameBlockTest, QueriesGoToTheMinigame)
{
    CMinigameBlock& free = Block("free");
    EXPECT_EQ(free.GetHintObject("lens"), nullptr);
    EXPECT_EQ(free.GetAnchorObject(), nullptr);
    free.Refresh();
    ASSERT_NE(free.GetHintObject("lens"), nullptr);
    EXPECT_EQ(free.GetHintObject("lens")->GetId().CompareText("lens_spot"), 0);
    EXPECT_EQ(free.GetHintObject("coin"), nullptr);
    EXPECT_EQ(free.GetAnchorObject()->GetId().CompareText("board"), 0);
    EXPECT_FALSE(free.IsIgnoredByHint());
    EXPECT_TRUE(Block("locked").IsIgnoredByHint());
    EXPECT_TRUE(free.IsInputFrom(*m_Actions.at("lever"))) << "condition inputs link";
    EXPECT_FALSE(free.IsInputFrom(*m_Actions.at("key")));
    EXPECT_TRUE(Block("locked").IsInputFrom(*m_Actions.at("key")));
    EXPECT_EQ(Probe("free")->GetScene(), host.scene.get()) << "the scene whose objects it drives";
}

// Saves one byte per block and loads it into freshly built blocks. "after" saves 0 although its
// input had arrived, so arrival is not part of the byte; it is restored because the done "free"
// fires its outputs again, silently, on load.
TEST_F(MinigameBlockTest, SavedByteRestoresTheBlocks)
{
    RefreshAll();
    Probe("free")->Complete();
    Block("free").Update();
    Block("ghost").Block();
    const char* const order[] = {"free", "ghost", "after"};
    CStateWriter writer;
    writer.Allocate(3);
    for (const char* id : order)
        Block(id).SaveState(writer);
    const std::vector<std::uint8_t> saved(writer.GetData(), writer.GetData() + 3);
    EXPECT_EQ(saved, (std::vector<std::uint8_t>{CMinigameBlock::kDone, CMinigameBlock::kBlocked, 0}));

    Build();
    // Build has already destroyed the old blocks, so their minigames can go now.
    keeper.held.clear();
    host.reports.clear();
    CStateReader reader(saved.data(), std::uint32_t(saved.size()));
    for (const char* id : order)
        EXPECT_TRUE(Block(id).LoadState(reader));
    EXPECT_TRUE(host.reports.empty()) << "the load itself reports nothing";
    EXPECT_EQ(Block("after").GetMinigame(), nullptr) << "the done block fired silently";
    RefreshAll();
    EXPECT_EQ(Block("free").GetMinigame(), nullptr) << "no minigame for a done block";
    EXPECT_EQ(Block("ghost").GetMinigame(), nullptr);
    EXPECT_NE(Block("after").GetMinigame(), nullptr) << "its input came from the done block";
    EXPECT_EQ(host.pending, 0);

    // With no byte to read, LoadState reports failure and the state stays 0.
    CStateReader empty(saved.data(), 0);
    EXPECT_FALSE(Block("void").LoadState(empty));
    EXPECT_EQ(Block("void").GetState(), 0);
}

// A loaded kCompleted byte puts its completion back into the host's count, so the later Update can
// balance it. With kDone also set, done wins: the completed bit is dropped and nothing is counted,
// so pending is 1 after both loads and not 2.
TEST_F(MinigameBlockTest, LoadedCompletionIsCountedUntilItIsFinished)
{
    const std::uint8_t bytes[] = {CMinigameBlock::kCompleted,
                                  CMinigameBlock::kDone | CMinigameBlock::kCompleted};
    CStateReader reader(bytes, 2);
    ASSERT_TRUE(Block("free").LoadState(reader));
    ASSERT_TRUE(Block("locked").LoadState(reader));
    EXPECT_EQ(host.pending, 1);
    EXPECT_EQ(Block("locked").GetState(), CMinigameBlock::kDone);
    RefreshAll();
    EXPECT_EQ(Block("free").GetMinigame(), nullptr) << "its completion is only waiting to be finished";
    // "after" is updated before "free" in id order, so its minigame comes from the outputs that
    // "free" fires during its own Update.
    for (const auto& [id, block] : m_Minigames)
        block->Update();
    EXPECT_EQ(host.pending, 0);
    EXPECT_TRUE(Block("free").IsDone());
    EXPECT_NE(Block("after").GetMinigame(), nullptr);
}
} // namespace
} // namespace qe::scripts
