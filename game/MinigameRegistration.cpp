#include "game/MinigameRegistration.h"

#include "game/StandInMinigame.h"
#include "game/minigames/KyhGame.h"
#include "game/minigames/MGChessHorse.h"
#include "game/minigames/MGHanoiTurret.h"
#include "game/minigames/MG_Color.h"
#include "game/minigames/MG_Final1.h"
#include "game/minigames/MG_Final2.h"
#include "game/minigames/MG_Japan.h"
#include "game/minigames/MG_Japan2.h"
#include "game/minigames/MG_Magnit.h"
#include "game/minigames/MG_Mashinka.h"
#include "game/minigames/MG_Pyatnashki.h"
#include "game/minigames/MG_Pyatnashki2.h"

#include <array>
#include <memory>

namespace hx::game
{
namespace
{
std::unique_ptr<qe::CMinigameBase> MakeStandIn(const NameKey& name)
{
    return std::make_unique<CStandInMinigame>(name);
}

template <typename Minigame> std::unique_ptr<qe::CMinigameBase> Make(const NameKey&)
{
    return std::make_unique<Minigame>();
}

// The names are the quest data's, kept exactly as content writes them.
constexpr std::array<MinigameRow, 75> kMinigames = {{
    {"MiDoska1", MinigameKind::kPuzzle, nullptr},
    {"MIKolokolchiki", MinigameKind::kPuzzle, nullptr},
    {"MIzalivka", MinigameKind::kPuzzle, nullptr},
    {"MG_Kotel", MinigameKind::kPuzzle, nullptr},
    {"papka_shkaf", MinigameKind::kPuzzle, nullptr},
    {"hog", MinigameKind::kHiddenObject, nullptr},
    {"minigame_planet", MinigameKind::kPuzzle, nullptr},
    {"minigame_planet2", MinigameKind::kPuzzle, nullptr},
    {"buttons_vavevo", MinigameKind::kPuzzle, nullptr},
    {"asotiations", MinigameKind::kPuzzle, nullptr},
    {"MGFishki", MinigameKind::kPuzzle, &Make<CKyhGame>},
    {"MILyri", MinigameKind::kPuzzle, nullptr},
    {"MIPiterP", MinigameKind::kPuzzle, nullptr},
    {"MG_Sunduk", MinigameKind::kPuzzle, nullptr},
    {"MG_HogPlot1", MinigameKind::kHiddenObject, nullptr},
    {"MG_HogPlot2", MinigameKind::kHiddenObject, nullptr},
    {"MG_HogFontan", MinigameKind::kHiddenObject, nullptr},
    {"MG_Rakushki", MinigameKind::kPuzzle, nullptr},
    {"MG_Hog_Shkaf", MinigameKind::kHiddenObject, nullptr},
    {"MG_Zhurnal", MinigameKind::kPuzzle, nullptr},
    {"MG_Chainiki", MinigameKind::kPuzzle, nullptr},
    {"MG_HanoiTurret", MinigameKind::kPuzzle, &Make<CMGHanoiTurret>},
    {"MG_Shkatulka", MinigameKind::kPuzzle, nullptr},
    {"MG_Maze", MinigameKind::kPuzzle, nullptr},
    {"MG_ChessHorse", MinigameKind::kPuzzle, &Make<CMGChessHorse>},
    {"MG_Hedgehog", MinigameKind::kPuzzle, nullptr},
    {"HOG_Vagon", MinigameKind::kHiddenObject, nullptr},
    {"MG_Pazl", MinigameKind::kPuzzle, nullptr},
    {"MG_Magnit", MinigameKind::kPuzzle, &Make<CMG_Magnit>},
    {"MG_Hog_Ice", MinigameKind::kHiddenObject, nullptr},
    {"MG_Stolica", MinigameKind::kPuzzle, nullptr},
    {"MG_Krugi", MinigameKind::kPuzzle, nullptr},
    {"MG_Myshi", MinigameKind::kPuzzle, nullptr},
    {"MG_Klubki", MinigameKind::kPuzzle, nullptr},
    {"MG_Time", MinigameKind::kPuzzle, nullptr},
    {"MG_Mashinka", MinigameKind::kPuzzle, &Make<CMG_Mashinka>},
    {"MG_Vedro_Roz", MinigameKind::kPuzzle, nullptr},
    {"MG_Polotno", MinigameKind::kPuzzle, nullptr},
    {"MG_Sunduk6", MinigameKind::kPuzzle, nullptr},
    {"MG_Klubki2", MinigameKind::kPuzzle, nullptr},
    {"MG_HogPeshera", MinigameKind::kHiddenObject, nullptr},
    {"MG_HogDrovosek", MinigameKind::kHiddenObject, nullptr},
    {"mg_kod_vagon", MinigameKind::kPuzzle, nullptr},
    {"mg_hog_romashka", MinigameKind::kHiddenObject, nullptr},
    {"mg_hog_romashka2", MinigameKind::kHiddenObject, nullptr},
    {"mg_hog_romashka3", MinigameKind::kHiddenObject, nullptr},
    {"MG_Sovi", MinigameKind::kPuzzle, nullptr},
    {"MG_Vetrazhi", MinigameKind::kPuzzle, nullptr},
    {"MG_Color", MinigameKind::kPuzzle, &Make<CMG_Color>},
    {"MG_Photo", MinigameKind::kPuzzle, nullptr},
    {"MG_Final1", MinigameKind::kPuzzle, &Make<CMG_Final1>},
    {"MG_Final2", MinigameKind::kPuzzle, &Make<CMG_Final2>},
    {"MG_Pyatnahi", MinigameKind::kPuzzle, nullptr},
    {"MG_Japan2", MinigameKind::kPuzzle, &Make<CMG_Japan2>},
    {"MG_Avtomat9", MinigameKind::kPuzzle, nullptr},
    {"MG_Yshik11", MinigameKind::kPuzzle, nullptr},
    {"MG_Image", MinigameKind::kPuzzle, nullptr},
    {"MG_Instr", MinigameKind::kPuzzle, nullptr},
    {"MG_Japan", MinigameKind::kPuzzle, &Make<CMG_Japan>},
    {"MG_Knigi", MinigameKind::kPuzzle, nullptr},
    {"MG_Knigi_Chas", MinigameKind::kPuzzle, nullptr},
    {"MG_Love", MinigameKind::kPuzzle, nullptr},
    {"MG_Pyatnashki", MinigameKind::kPuzzle, &Make<CMG_Pyatnashki>},
    {"MG_Pyatnashki2", MinigameKind::kPuzzle, &Make<CMG_Pyatnashki2>},
    {"MG_Sklep", MinigameKind::kPuzzle, nullptr},
    {"MG_SnowPazl", MinigameKind::kPuzzle, nullptr},
    {"MG_Stanok", MinigameKind::kPuzzle, nullptr},
    {"MG_Steklo", MinigameKind::kPuzzle, nullptr},
    {"MG_Yacheyki", MinigameKind::kPuzzle, nullptr},
    {"HOG_Ice_Cream", MinigameKind::kHiddenObject, nullptr},
    {"MG_HOG_Kareta", MinigameKind::kHiddenObject, nullptr},
    {"MG_Taynik", MinigameKind::kPuzzle, nullptr},
    {"MG_HOG_Palatka", MinigameKind::kHiddenObject, nullptr},
    {"MG_HOG_Arhiv", MinigameKind::kHiddenObject, nullptr},
    {"MG_HOG_Ulica", MinigameKind::kHiddenObject, nullptr},
}};
} // namespace

std::span<const MinigameRow> GetMinigameTable()
{
    return kMinigames;
}

void RegisterMinigames()
{
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    for (const MinigameRow& row : kMinigames)
    {
        registry.Register(NameKey(row.name), row.factory != nullptr ? row.factory : &MakeStandIn);
    }
}
} // namespace hx::game
