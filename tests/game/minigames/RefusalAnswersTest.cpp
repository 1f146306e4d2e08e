// Every refusal a puzzle's rules answer, found in the game's own table of minigames (each puzzle
// names the refusals it answers), is made once by its solver's refused move through the manager,
// and the answer is heard or seen: its sound played, its line said, the piece sent back or a sign
// on what was refused. A puzzle that answers a refusal its solver cannot make fails by name.

#include "game/MinigameRegistration.h"
#include "game/minigames/MGSunduk.h"
#include "game/minigames/MG_Kotel.h"
#include "game/minigames/MG_Photo.h"
#include "game/minigames/MG_Vetrazi.h"
#include "game/minigames/MG_Yacheyki.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "tests/game/minigames/AtticScenes.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/minigames/ChestBlocksSolver.h"
#include "tests/game/minigames/FilmFramesSolver.h"
#include "tests/game/minigames/FolderPairsSolver.h"
#include "tests/game/minigames/FruitTowerSolver.h"
#include "tests/game/minigames/GlassPanesScene.h"
#include "tests/game/minigames/GlassPanesSolver.h"
#include "tests/game/minigames/KeyCellsSolver.h"
#include "tests/game/minigames/PuzzleScenes.h"
#include "tests/game/minigames/ToyScenes.h"
#include "tests/game/minigames/WorkshopScenes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>

namespace hx::game::test
{
namespace
{
// Checks each minigame row of the puzzle kind in two stages: an instance built by the row's
// factory only reports its refusal kinds, then every kind is looked up in the table of refused
// moves and played in a round of its own. A round starts the puzzle on a test scene, empties the
// HUD's records, makes the move and reads those records back. The fixture adds nothing to its
// base; the named type lets the moves take the running world as a parameter.
class RefusalAnswers : public MinigameWorld
{
};

// A refused move of a solver: the puzzle it plays, the refusal's kind as the puzzle names it,
// the board it starts from and the move.
struct RefusedMove
{
    // Together with kind this forms the lookup key; both are compared as text with what the game's
    // table and the puzzle report, so the spelling must match exactly.
    const char* minigame;
    const char* kind;
    // Called when the round starts, so two rows with the same scene still each build their own
    // board text.
    std::function<std::string()> scene;
    std::function<void(RefusalAnswers&)> move;
};

// One row per pair of minigame and kind: "asotiations" stands twice because its side and pair
// refusals need different moves. The search takes the first match, so a second row with the same
// pair would not be reached.
const std::array kRefusedMoves = {
    RefusedMove{"asotiations", CAsotiationMiniGame::kRefusedSide, [] { return FolderScene(); },
                [](RefusalAnswers& w) { RefuseFolderSide(w, kTestFolders); }},
    RefusedMove{"asotiations", CAsotiationMiniGame::kRefusedPair, [] { return FolderScene(); },
                [](RefusalAnswers& w) { RefuseFolderPair(w, kTestFolders); }},
    RefusedMove{"MG_HanoiTurret", CMGHanoiTurret::kRefusedDrop, [] { return FruitTowerScene(); },
                [](RefusalAnswers& w) { RefuseDisc(w, *w.Get<CMGHanoiTurret>()); }},
    RefusedMove{"MG_Kotel", CMG_Kotel::kRefusedOrder, [] { return CauldronScene(); },
                [](RefusalAnswers& w) { RefuseOrder(w); }},
    RefusedMove{"MG_Photo", CMG_Photo::kRefusedPut, [] { return FilmScene(); },
                [](RefusalAnswers& w) { RefuseFilmPiece(w); }},
    RefusedMove{"MG_Sunduk", CMGSunduk::kRefusedPut, [] { return ChestScene(); },
                [](RefusalAnswers& w) { chest::RefusePlank(w); }},
    RefusedMove{"MG_Vetrazhi", CMG_Vetrazi::kRefusedCut, [] { return GlassPanesScene(); },
                [](RefusalAnswers& w) { panes::RefuseCut(w); }},
    RefusedMove{"MG_Yacheyki", CMG_Yacheyki::kRefusedCell, [] { return KeyCellsScene(); },
                [](RefusalAnswers& w) { keycells::RefuseCell(w); }},
};

bool Contains(const std::vector<std::string>& list, const std::string& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST_F(RefusalAnswers, EveryRefusalAPuzzleAnswersIsHeardOrSeenWhenItsSolverMakesIt)
{
    int answered = 0;
    for (const MinigameRow& row : GetMinigameTable())
    {
        if (row.kind != MinigameKind::kPuzzle)
            continue;
        const std::unique_ptr<qe::CMinigameBase> made = row.factory(NameKey(row.name));
        // Gives null for a puzzle row whose object is not built on the puzzle kit; such a row has
        // no refusal kinds to ask for and is passed over.
        const auto* puzzle = dynamic_cast<const CPuzzleMinigame*>(made.get());
        if (puzzle == nullptr)
            continue;
        for (const char* kind : puzzle->GetRefusalKinds())
        {
            // The failure messages below don't say which puzzle they concern; this trace adds the
            // name and kind to each of them.
            SCOPED_TRACE(std::string(row.name) + ": " + kind);
            const auto move = std::find_if(kRefusedMoves.begin(), kRefusedMoves.end(),
                                           [&](const RefusedMove& m) {
                                               return std::strcmp(m.minigame, row.name) == 0 &&
                                                      std::strcmp(m.kind, kind) == 0;
                                           });
            if (move == kRefusedMoves.end())
            {
                // Non-fatal, so the remaining kinds are still tried. Nothing has been started yet,
                // hence no TearDown here, unlike the later early exit.
                ADD_FAILURE() << "its solver has no refused move of this kind";
                continue;
            }
            Start(row.name, move->scene());
            // Whatever was recorded before the move must go, or an earlier sound or line could
            // pass for the answer to this one.
            m_Hud.refusals.clear();
            m_Hud.sounds.clear();
            m_Hud.said.clear();
            move->move(*this);
            const auto refusal =
                std::find_if(m_Hud.refusals.begin(), m_Hud.refusals.end(),
                             [&](const Refusal& r) { return std::strcmp(r.kind, kind) == 0; });
            if (refusal == m_Hud.refusals.end())
            {
                ADD_FAILURE() << "the refused move went unanswered";
                // GoogleTest tears down only once, after the whole test body, so each started
                // round has to end itself before the next Start.
                TearDown();
                continue;
            }
            // A sound counts only if the refusal names one and the HUD also recorded it being
            // played; the line below is held to the same rule.
            const bool heard = !refusal->sound.IsEmpty() && Contains(m_Hud.sounds, refusal->sound.c_str());
            const bool said = !refusal->line.IsNone() && std::find(m_Hud.said.begin(), m_Hud.said.end(),
                                                                   refusal->line.Get()) != m_Hud.said.end();
            // Any one of the four signs is enough. The last two are flags taken from the refusal
            // itself, not checked against the scene.
            EXPECT_TRUE(heard || said || refusal->sentBack || refusal->marked)
                << "answered with nothing to hear or see";
            // Counts refusals that reached the HUD, even when the expectation above failed.
            ++answered;
            TearDown();
        }
    }
    // Without this the test would pass with nothing checked if no row yielded a refusal kind.
    EXPECT_GT(answered, 0) << "no puzzle names a refusal it answers";
}
} // namespace
} // namespace hx::game::test
