/*
 * Provides a small level of linked script blocks for tests, with a host that records what the
 * blocks ask of it. Build turns quest XML into a script image, makes one block per record and
 * links each block to those that expect it. Tests then fire, update, save or load the blocks and
 * read the results from the host and from counter blocks. The order in which blocks are built
 * matters throughout: updates, outputs and saved bytes all follow it.
 */
#pragma once

#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/AutoActionBlock.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/EnvironmentBlock.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/InputSet.h"
#include "qe/scripts/OrBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneEventBlock.h"
#include "tests/qe/QuestXmlFixture.h"
#include "tests/qe/scripts/ScriptTestObjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qe::scripts::test
{
// The scene script as blocks see it. "probe frames=N tag=T" is a command; "open_scene" is one
// while openSceneRegistered holds and records the scene it was given, lasting openSceneFrames.
class CBlockWorldHost : public IBlockHost
{
public:
    // Rises when a block starts a tree and falls when the tree ends; blocks can read it back
    // through GetPendingCount.
    void CommandStarted() override { ++pending; }
    std::int32_t GetPendingCount() const override { return pending; }
    void CommandFinished() override
    {
        --pending;
        EXPECT_GE(pending, 0) << "a tree was finished without being started";
    }
    // Ignored, because action records become counter blocks in this world and no CActionBlock is
    // ever built.
    void SetActionActive(const CActionBlock&, bool) override {}
    void SetSceneBlockActive(const CSceneBlock& block, bool active) override
    {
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
        // The pointer is compared by address only: each block must hand back the context it was
        // built with.
        EXPECT_EQ(context, &contextTag);
        if (tree.kind != std::uint32_t(CommandKind::Named))
            return nullptr;
        const auto& named = reinterpret_cast<const NamedCommandRecord&>(tree);
        if (named.keyword.CompareText("open_scene") == 0)
        {
            EXPECT_EQ(tree.size, 300u);
            // Returning null here plays a host that does not know the command, or a malformed
            // record. Nothing is logged then, so an empty log means that no tree was made.
            if (!openSceneRegistered || named.pairCount != 1 || named.Pair(0).name.CompareText("scene") != 0)
                return nullptr;
            EXPECT_TRUE(IsValidStoredKey(named.Pair(0).value)) << "the target key is copied whole";
            opened.push_back(named.Pair(0).value.c_str());
            // The scene goes into the common log as well, so a test can see where the opening
            // falls among the probe trees.
            log.push_back("open:" + opened.back());
            return std::make_unique<CProbeCommand>(openSceneFrames);
        }
        if (named.keyword.CompareText("probe") != 0 || named.pairCount != 2)
            return nullptr;
        // Logged when the tree is made, not when it ends. The pairs are read by position, so a
        // probe must give its frames before its tag.
        log.push_back(named.Pair(1).value.c_str());
        return std::make_unique<CProbeCommand>(std::atoi(named.Pair(0).value.c_str()));
    }

    int pending = 0;
    // Set to false, this makes open_scene an unknown command.
    bool openSceneRegistered = true;
    int openSceneFrames = 0;
    std::vector<std::pair<std::string, bool>> reports;
    std::vector<std::string> opened;
    std::vector<std::string> log; // trees made, in order
    std::vector<std::unique_ptr<CObjectWithId>> objects;
    int contextTag = 0;
};

// The blocks of one level built from quest XML and linked as the quest script links them.
class CBlockWorld
{
public:
    CBlockWorld() = default;
    // The blocks hold the host by reference.
    CBlockWorld(const CBlockWorld&) = delete;
    CBlockWorld& operator=(const CBlockWorld&) = delete;

    // scenes: guid text -> the inner XML of that scene's scripts, in level order.
    bool Build(const std::vector<std::pair<std::string, std::string>>& scenes)
    {
        std::string structure = "<Structure><level id=\"level1\">";
        std::string content;
        int index = 0;
        for (const auto& [guid, scripts] : scenes)
        {
            // Scene ids are numbered in list order, scene0, scene1 and so on, while the guid ties
            // each scene to its content below.
            structure += "<scene id=\"scene" + std::to_string(index++) + "\" guid=\"" + guid + "\"/>";
            content += "<scene_content guid=\"" + guid + "\"><objects/><scripts>" + scripts +
                       "</scripts></scene_content>\n";
        }
        structure += "</level></Structure>\n";
        m_Image = qe::test::BuildScripts(qe::test::QuestXml(structure + content));
        std::string reason;
        // An invalid image is recorded as a failure with its reason and no block is made, since
        // the walk below relies on a well-formed image.
        if (!ValidateScriptImage(m_Image.data(), m_Image.size(), &reason))
        {
            ADD_FAILURE() << reason;
            return false;
        }
        const ScriptLevelRecord* level = FirstScriptLevel(m_Image.data(), m_Image.size());
        // Walks scene by scene, within a scene kind by kind, and within a kind in record order.
        // This fixes the order of m_Blocks, so a saved state fits only a world built from the same
        // scripts.
        for (const SceneScriptRecord* script = FirstSceneScript(*level); script != nullptr;
             script = NextSceneScript(*level, script))
            for (std::uint32_t kind = 0; kind < kBlockKindCount; ++kind)
            {
                const BlockRecord* record = script->FirstBlock(BlockKind(kind));
                // The first record is read only inside this loop, so a kind without blocks never
                // touches it.
                for (std::uint32_t i = 0; i < script->BlockCount(BlockKind(kind)); ++i)
                {
                    Make(BlockKind(kind), *record);
                    record = record->NextBlock();
                }
            }
        // Linking waits until all blocks exist, because a block may expect a source that is built
        // after it, even one from another scene.
        Link();
        return true;
    }

    template <typename T = CBlockBase> T& Get(const std::string& id)
    {
        // An id that was never built throws from at(). The cast checks that the block is of the
        // type the test asks for.
        auto* block = dynamic_cast<T*>(m_ById.at(id));
        EXPECT_NE(block, nullptr) << id;
        return *block;
    }
    // Makes the object on first use and returns the same one afterwards, so tests need not declare
    // the objects they click on.
    const CSceneObject* Object(const char* id)
    {
        if (host.FindObject(hx::NameKey(id)) == nullptr)
            host.objects.push_back(std::make_unique<CObjectWithId>(id));
        return host.FindObject(hx::NameKey(id));
    }
    // A source block fires: every block linked to it receives it.
    void Fire(const std::string& id, bool silent = false) { Get(id).FireOutputs(silent); }
    void UpdateAll()
    {
        for (const auto& block : m_Blocks)
            block->Update();
    }
    // The level's saved bytes of every block, one each, in level order.
    std::vector<std::uint8_t> Save() const
    {
        CStateWriter writer;
        writer.Allocate(std::uint32_t(m_Blocks.size()));
        for (const auto& block : m_Blocks)
            block->SaveState(writer);
        // Copies only what was written, up to the writer's position.
        return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }
    void Load(const std::vector<std::uint8_t>& bytes)
    {
        // One reader runs through all the blocks, so each load must consume exactly what the
        // matching save wrote; otherwise every later block reads the wrong byte.
        CStateReader reader(bytes.data(), std::uint32_t(bytes.size()));
        for (const auto& block : m_Blocks)
            EXPECT_TRUE(block->LoadState(reader));
    }

    CBlockWorldHost host;

private:
    // An action block of the script stands in for any listener: it counts what it receives from
    // the blocks of its condition list and is blocked, unblocked and reset like any member.
    class CCounterBlock : public CBlockBase
    {
    public:
        CCounterBlock(const ActionBlockRecord& record, IBlockHost& host)
            : CBlockBase(record.block, host, nullptr)
        {
            // The condition guids lie directly behind the fixed part of the record, hence the
            // offset by its size; conditionCount says how many there are.
            m_Sources.Init(
                reinterpret_cast<const StoredGuid*>(record.block.Bytes() + sizeof(ActionBlockRecord)),
                record.conditionCount);
        }
        void Update() override {}
        void Refresh() override {}
        void Reset() override { ++resets; }
        void Execute() override {}
        // Link asks this to decide whether a source gets this block as an output, so the condition
        // list alone determines what is counted.
        bool IsInputFrom(const CBlockBase& block) const override { return m_Sources.IsExpected(block); }
        // The conditional picks one of the two counters and increments only that one, keeping
        // inputs fired by a load apart from live ones.
        void OnInput(const CBlockBase&, bool silent) override { ++(silent ? silentInputs : inputs); }
        void Block() override { ++blocks; }
        void Unblock() override { ++unblocks; }
        // The block count serves as the saved byte, so a test can tell that the right byte came
        // back. Loading overwrites blocks and leaves the other counters alone.
        void SaveState(CStateWriter& writer) const override { writer.WriteByte(std::uint8_t(blocks)); }
        bool LoadState(CStateReader& reader) override
        {
            blocks = reader.ReadByte();
            return !reader.HasFailed();
        }
        int inputs = 0;
        int silentInputs = 0;
        int resets = 0;
        int blocks = 0;
        int unblocks = 0;

    private:
        CInputSet m_Sources;
    };

public:
    // CCounterBlock is private, so tests use the returned reference directly without naming the
    // type. The function stands below the class because its return type must already be declared.
    CCounterBlock& Counter(const std::string& id) { return Get<CCounterBlock>(id); }

private:
    // The kind decides which record type the reference is cast to, so it must be the kind whose
    // list the record came from.
    void Make(BlockKind kind, const BlockRecord& record)
    {
        void* context = &host.contextTag;
        std::unique_ptr<CBlockBase> block;
        switch (kind)
        {
        case BlockKind::Environment:
            block = std::make_unique<CEnvironmentBlock>(
                reinterpret_cast<const EnvironmentBlockRecord&>(record), host, context);
            break;
        case BlockKind::AutoAction:
            block = std::make_unique<CAutoActionBlock>(reinterpret_cast<const AutoActionBlockRecord&>(record),
                                                       host, context);
            break;
        case BlockKind::Scene:
            block = std::make_unique<CSceneBlock>(reinterpret_cast<const SceneBlockRecord&>(record), host,
                                                  context);
            break;
        case BlockKind::SceneEvent:
            block = std::make_unique<CSceneEventBlock>(reinterpret_cast<const SceneEventBlockRecord&>(record),
                                                       host, context);
            break;
        case BlockKind::Group:
            block = std::make_unique<CGroupBlock>(reinterpret_cast<const GroupBlockRecord&>(record), host,
                                                  context);
            break;
        case BlockKind::Cycle:
            block = std::make_unique<CCycleBlock>(reinterpret_cast<const CycleBlockRecord&>(record), host,
                                                  context);
            break;
        case BlockKind::Or:
            block = std::make_unique<COrBlock>(reinterpret_cast<const OrBlockRecord&>(record), host, context);
            break;
        case BlockKind::Action:
            block = std::make_unique<CCounterBlock>(reinterpret_cast<const ActionBlockRecord&>(record), host);
            break;
        default:
            // The test is marked as failed and the record skipped, but Build goes on with the
            // remaining ones.
            ADD_FAILURE() << "no block of kind " << int(kind) << " in these tests";
            return;
        }
        // The map keeps a plain pointer taken before the move; it stays valid because moving a
        // unique_ptr does not move the block. If two blocks share an id, the map finds the later
        // one, while both are still updated and saved.
        m_ById[block->GetId()] = block.get();
        m_Blocks.push_back(std::move(block));
    }

    // As the quest script links a level: each block's outputs are the blocks expecting it, and a
    // group or cycle finds its members right after its own outputs are set.
    void Link()
    {
        // Plain pointers in build order, so each output list below has that order too.
        std::vector<CBlockBase*> all;
        for (const auto& block : m_Blocks)
            all.push_back(block.get());
        for (const auto& source : m_Blocks)
        {
            std::vector<CBlockBase*> outputs;
            for (CBlockBase* target : all)
                if (target->IsInputFrom(*source))
                    outputs.push_back(target);
            // One extra slot keeps the array from being empty when nothing listens to the source.
            // The count passed below leaves it out.
            auto array = std::make_unique<CBlockBase*[]>(outputs.size() + 1);
            for (std::size_t i = 0; i < outputs.size(); ++i)
                array[i] = outputs[i];
            source->SetOutputs(std::move(array), std::uint32_t(outputs.size()));
            // The group is offered every block of the level, itself included, and picks out its
            // own members.
            if (auto* group = dynamic_cast<CGroupBlock*>(source.get()))
                group->SetMembers(all.data(), std::uint32_t(all.size()));
            if (auto* cycle = dynamic_cast<CCycleBlock*>(source.get()))
                cycle->SetMembers(all.data(), std::uint32_t(all.size()));
        }
    }

    // Declared before the blocks, so the image is destroyed after them. The host stands earlier
    // still and outlives both.
    std::vector<unsigned char> m_Image;
    std::vector<std::unique_ptr<CBlockBase>> m_Blocks;
    std::map<std::string, CBlockBase*> m_ById;
};

// A fixture holding one world; Renew starts a fresh one for the next row of a table.
class BlockWorldTest : public ::testing::Test
{
protected:
    CBlockWorld& W() { return *m_World; }
    // References taken from the old world, such as those returned by Get, are invalid after this.
    void Renew() { m_World = std::make_unique<CBlockWorld>(); }
    // Puts all the scripts into a single scene. A failed assertion ends only this helper, so the
    // calling test still runs on.
    void Build(const std::string& scripts) { ASSERT_TRUE(W().Build({{"S1", scripts}})); }

private:
    std::unique_ptr<CBlockWorld> m_World = std::make_unique<CBlockWorld>();
};
} // namespace qe::scripts::test
