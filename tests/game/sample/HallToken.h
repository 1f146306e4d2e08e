#pragma once

// A gallery hall's token as the reward of its puzzles, read from the running level's script rather
// than from a list: the take of the hall's token waits for blocks of the hall, and those wait for
// the minigame blocks of the puzzles behind the hall's pictures. The plaque beside the token says
// how many are left: a line per count ("left_<n>", "all_done" at none) and a socket per puzzle that
// fills as they are done ("socket_full_<k>").

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hx::game::test::hall
{
inline std::vector<qe::scripts::CBlockBase*> BlocksOf(const qe::CScene& scene)
{
    std::vector<qe::scripts::CBlockBase*> blocks;
    const std::unique_ptr<qe::scripts::CBlockBase>* all = scene.GetBlocks();
    for (std::uint32_t i = 0; all != nullptr && i < scene.GetBlockCount(); ++i)
        blocks.push_back(all[i].get());
    return blocks;
}

// The action block that takes the hall's token, or null in a scene without one.
inline qe::scripts::CActionBlock* TokenTake(const qe::CScene& hall)
{
    for (qe::scripts::CBlockBase* block : BlocksOf(hall))
        if (auto* action = dynamic_cast<qe::scripts::CActionBlock*>(block))
            if (action->GetObject() != nullptr && action->GetObject()->GetId().View() == "token")
                return action;
    return nullptr;
}

// A puzzle the hall's token waits for, and the hall's picture that opens its room.
struct Puzzle
{
    qe::scripts::CMinigameBlock* block = nullptr;
    std::string scene;
    std::string picture;
};

inline std::vector<Puzzle> Puzzles(const qe::CLevel& level, const qe::CScene& hall)
{
    std::vector<Puzzle> puzzles;
    const qe::scripts::CActionBlock* take = TokenTake(hall);
    EXPECT_NE(take, nullptr) << "no take of a token in " << hall.GetId().View();
    if (take == nullptr)
        return puzzles;
    std::vector<const qe::scripts::CBlockBase*> gates;
    for (const qe::scripts::CBlockBase* block : BlocksOf(hall))
        if (take->IsInputFrom(*block))
            gates.push_back(block);
    for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
    {
        const qe::CScene* scene = level.GetScene(s);
        if (scene == nullptr)
            continue;
        for (qe::scripts::CBlockBase* block : BlocksOf(*scene))
        {
            auto* minigame = dynamic_cast<qe::scripts::CMinigameBlock*>(block);
            const auto waits = [&](const qe::scripts::CBlockBase* gate) { return gate->IsInputFrom(*block); };
            if (minigame == nullptr || std::none_of(gates.begin(), gates.end(), waits))
                continue;
            Puzzle puzzle{minigame, std::string(scene->GetId().View()), {}};
            for (const qe::scripts::CBlockBase* other : BlocksOf(hall))
                if (const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(other))
                    if (door->GetObject() != nullptr && puzzle.scene == door->GetTargetSceneName())
                        puzzle.picture = std::string(door->GetObject()->GetId().View());
            EXPECT_FALSE(puzzle.picture.empty())
                << hall.GetId().View() << "'s token waits for " << puzzle.scene << ", which no picture opens";
            puzzles.push_back(puzzle);
        }
    }
    EXPECT_FALSE(puzzles.empty()) << hall.GetId().View() << "'s token waits for no puzzle";
    return puzzles;
}

inline bool Shown(const qe::CScene& scene, const std::string& id)
{
    const qe::CSceneObject* object = scene.FindObject(NameKey(id.c_str()));
    constexpr std::uint16_t kNotDrawn = qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled;
    return object != nullptr && (object->GetState() & kNotDrawn) == 0;
}

// The token out of sight while a puzzle is open and shown once none is, and the plaque counting
// what is left: the line of that count alone, one filled socket per puzzle done.
inline void ExpectTokenAsPuzzlesStand(const qe::CLevel& level, const qe::CScene& hall)
{
    const std::string id(hall.GetId().View());
    const std::vector<Puzzle> puzzles = Puzzles(level, hall);
    const auto open = std::size_t(
        std::count_if(puzzles.begin(), puzzles.end(), [](const Puzzle& p) { return !p.block->IsDone(); }));
    EXPECT_EQ(Shown(hall, "token"), open == 0) << id << " with " << open << " puzzles open";
    EXPECT_EQ(Shown(hall, "all_done"), open == 0) << id;
    for (std::size_t left = 1; left <= puzzles.size(); ++left)
    {
        ASSERT_NE(hall.FindObject(NameKey(("left_" + std::to_string(left)).c_str())), nullptr)
            << id << " has a line for " << left << " left";
        EXPECT_EQ(Shown(hall, "left_" + std::to_string(left)), left == open)
            << id << ", the line for " << left;
    }
    for (std::size_t k = 1; k <= puzzles.size(); ++k)
        EXPECT_EQ(Shown(hall, "socket_full_" + std::to_string(k)), k <= puzzles.size() - open)
            << id << ", socket " << k << " with " << open << " open";
}
} // namespace hx::game::test::hall
