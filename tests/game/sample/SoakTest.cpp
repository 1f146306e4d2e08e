// The sample game fed random input: clicks, drags, right clicks, pointer moves and keys (the
// developer keys included, which a player's game ignores) in every scene of every level, for a
// bounded time of wall clock: HX_SOAK_SECONDS (120 by default; scripts/soak.sh passes a longer
// one), with the random sequence chosen by HX_SOAK_SEED. It must not crash, show no message box,
// and its memory must not keep growing: every scene is visited once to fill the caches, then the
// visits go round again and the resident size at the end stays near the size after the first round.
#include "engine/platform/window/VirtualKeys.h"
#include "tests/game/sample/SampleGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace hx::game::test
{
namespace
{
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// The resident set of this process, in MiB.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Soak : public SampleGame
{
protected:
    // Every (level, scene) of the quest, read from the levels as they are built.
    std::vector<std::pair<int, std::string>> AllScenes()
    {
        std::vector<std::pair<int, std::string>> scenes;
        for (int level = 0; level < 3; ++level)
        {
            const qe::CLevel* running = PlayLevel(level).GetLevel();
            for (std::int32_t i = 0; running != nullptr && i < running->GetSceneCount(); ++i)
                scenes.emplace_back(level, std::string(running->GetScene(i)->GetId().View()));
        }
        return scenes;
    }

    // Back into a running game on that level whatever the random input did (the end of a level,
    // the credits, the main menu, a dialog).
    void EnsurePlaying(int level)
    {
        for (int tries = 0; tries < 600 && !IsGameRoot(); ++tries)
        {
            if (auto* menu = dynamic_cast<CMainMenuWindow*>(s_App->GetCurrentWindow().Get()))
                menu->StartGame();
            else
                Key(platform::vk::Escape);
            Step();
        }
        ASSERT_TRUE(IsGameRoot()) << "the game could not be played again";
        CGameWindow* window = Window();
        if (window->GetLevel() == nullptr ||
            window->GetLevel()->GetName().View() != "Block_" + std::to_string(level))
        {
            window->StartLevelByIndex(level);
            Frames(5);
        }
    }
    bool IsGameRoot() const
    {
        return dynamic_cast<CGameWindow*>(s_App->GetCurrentWindow().Get()) != nullptr &&
               Window() != nullptr;
    }

    // One random act at design-space points (the top scene's mapping applies on top of them,
    // which keeps them inside the window for full scenes and near it for miniscenes).
    void RandomAct(std::mt19937& random)
    {
        std::uniform_int_distribution<int> x(0, 1279);
        std::uniform_int_distribution<int> y(0, 799);
        namespace vk = platform::vk;
        static const std::uintptr_t kKeys[] = {vk::Space, vk::Return,  vk::Escape,      vk::F1,
                                               vk::F1 + 1, vk::F1 + 2, vk::Home,        vk::Left,
                                               vk::Right,  vk::Tab,    vk::Letter('Q'), vk::Digit0 + 1};
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        if (kind < 55)
            Click(float(x(random)), float(y(random)));
        else if (kind < 70)
            Drag(float(x(random)), float(y(random)), float(x(random)), float(y(random)), 6);
        else if (kind < 80)
            RightClick(x(random), y(random));
        else if (kind < 95)
            Move(x(random), y(random));
        else
            Key(kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(random)]);
        Frames(std::uniform_int_distribution<int>(1, 3)(random));
    }
};

TEST_F(Soak, RandomInputInEverySceneNeitherCrashesNorShowsABoxNorKeepsGrowing)
{
    const int seconds = std::max(10, EnvInt("HX_SOAK_SECONDS", 120));
    const unsigned seed = unsigned(EnvInt("HX_SOAK_SEED", 1));
    std::printf("soak: %d s, seed %u\n", seconds, seed);
    std::mt19937 random(seed);
    const std::vector<std::pair<int, std::string>> scenes = AllScenes();
    ASSERT_FALSE(scenes.empty());
    // At least two rounds, so the second can be held against the first.
    const auto perScene = std::chrono::duration<double>(double(seconds) / double(2 * scenes.size()));
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    double afterFirstRound = 0;
    double highest = 0;
    int rounds = 0;
    std::size_t acts = 0;
    while (rounds < 2 || Clock::now() < end)
    {
        for (const auto& [level, scene] : scenes)
        {
            EnsurePlaying(level);
            if (HasFatalFailure())
                return;
            if (Window()->GetLevel()->FindScene(NameKey(scene.c_str())) != nullptr)
                Window()->GetSceneStack().OpenSceneByName(NameKey(scene.c_str()));
            Frames(3);
            for (const auto sceneEnd = Clock::now() + perScene; Clock::now() < sceneEnd && IsGameRoot(); ++acts)
                RandomAct(random);
            for (const std::string& shown : Shown())
                ADD_FAILURE() << "message box in " << scene << " (level " << level << "): " << shown;
        }
        ++rounds;
        const double resident = ResidentMiB();
        if (rounds == 1)
            afterFirstRound = resident;
        highest = std::max(highest, resident);
    }
    const double last = ResidentMiB();
    std::printf("soak: %d rounds, %zu acts over %zu scenes; resident %.0f MiB after the first round, %.0f at "
                "the end, %.0f at most\n",
                rounds, acts, scenes.size(), afterFirstRound, last, highest);
    EXPECT_LE(last, afterFirstRound * 1.25 + 64.0) << "memory kept growing after every scene was visited";
}
} // namespace
} // namespace hx::game::test
