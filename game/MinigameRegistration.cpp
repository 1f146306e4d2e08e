#include "game/MinigameRegistration.h"

#include "game/hog/ComplexHog.h"
#include "game/hog/Hog.h"
#include "game/hog/Hog_Ice_Cream.h"
#include "game/hog/MGHogFontan.h"
#include "game/hog/MGHogPlotCoins.h"
#include "game/hog/MGHogPlotUtka.h"
#include "game/hog/MGHogShkaff.h"
#include "game/hog/MG_HOG_Arhiv.h"
#include "game/hog/MG_HOG_Kareta.h"
#include "game/hog/MG_HOG_Palatka.h"
#include "game/hog/MG_HOG_Ulica.h"
#include "game/hog/MG_Hedgehog.h"
#include "game/hog/MG_HogDrovosek.h"
#include "game/hog/MG_HogIce.h"
#include "game/hog/MG_Hog_Peshera.h"
#include "game/hog/MG_Hog_Romashka.h"
#include "game/hog/MG_Hog_Romashka2.h"
#include "game/hog/MG_Hog_Romashka3.h"
#include "game/minigames/AsotiationMiniGame.h"
#include "game/minigames/ButtonsCorridor.h"
#include "game/minigames/KyhGame.h"
#include "game/minigames/LyriGame.h"
#include "game/minigames/MGChainiki.h"
#include "game/minigames/MGChessHorse.h"
#include "game/minigames/MGHanoiTurret.h"
#include "game/minigames/MGRakushki.h"
#include "game/minigames/MGShkatulka.h"
#include "game/minigames/MGSunduk.h"
#include "game/minigames/MGZhurnal.h"
#include "game/minigames/MG_Avtomat9.h"
#include "game/minigames/MG_Color.h"
#include "game/minigames/MG_Final1.h"
#include "game/minigames/MG_Final2.h"
#include "game/minigames/MG_Image.h"
#include "game/minigames/MG_Instr.h"
#include "game/minigames/MG_Japan.h"
#include "game/minigames/MG_Japan2.h"
#include "game/minigames/MG_Klubki.h"
#include "game/minigames/MG_Knigi.h"
#include "game/minigames/MG_Knigi_Chas.h"
#include "game/minigames/MG_KodVagon.h"
#include "game/minigames/MG_Kolokolchiki.h"
#include "game/minigames/MG_Kotel.h"
#include "game/minigames/MG_Krugi.h"
#include "game/minigames/MG_Love.h"
#include "game/minigames/MG_Magnit.h"
#include "game/minigames/MG_Mashinka.h"
#include "game/minigames/MG_Maze.h"
#include "game/minigames/MG_Myshi.h"
#include "game/minigames/MG_Photo.h"
#include "game/minigames/MG_Polotno.h"
#include "game/minigames/MG_Pyatnahi.h"
#include "game/minigames/MG_Pyatnashki.h"
#include "game/minigames/MG_Pyatnashki2.h"
#include "game/minigames/MG_Seif.h"
#include "game/minigames/MG_Sklep.h"
#include "game/minigames/MG_SnowPazl.h"
#include "game/minigames/MG_Sovi.h"
#include "game/minigames/MG_Stanok.h"
#include "game/minigames/MG_Steklo.h"
#include "game/minigames/MG_Stolica.h"
#include "game/minigames/MG_Sunduk6.h"
#include "game/minigames/MG_Taynik.h"
#include "game/minigames/MG_Time.h"
#include "game/minigames/MG_Vedro_Roz.h"
#include "game/minigames/MG_Vetrazi.h"
#include "game/minigames/MG_Yacheyki.h"
#include "game/minigames/MG_Yshik11.h"
#include "game/minigames/MG_Zalivka.h"
#include "game/minigames/MG_klubki2.h"
#include "game/minigames/MiDoska1.h"
#include "game/minigames/PiterGame.h"
#include "game/minigames/PlanetMiniGame.h"
#include "game/minigames/PlanetMiniGame2.h"
#include "game/minigames/VavevoKorridorShkafPapka.h"

#include <array>
#include <memory>

namespace hx::game
{
namespace
{
template <typename Minigame> std::unique_ptr<qe::CMinigameBase> Make(const NameKey&)
{
    return std::make_unique<Minigame>();
}

// The names are the quest data's, kept exactly as content writes them.
constexpr std::array<MinigameRow, 75> kMinigames = {{
    {"MIKolokolchiki", MinigameKind::kPuzzle, &Make<CMG_Kolokolchiki>},
    {"MiDoska1", MinigameKind::kPuzzle, &Make<CMiDoska1>},
    {"MIzalivka", MinigameKind::kPuzzle, &Make<CMG_Zalivka>},
    {"papka_shkaf", MinigameKind::kPuzzle, &Make<CVavevoKorridorShkafPapka>},
    {"MG_Kotel", MinigameKind::kPuzzle, &Make<CMG_Kotel>},
    {"hog", MinigameKind::kHiddenObject, &Make<CHog>},
    {"buttons_vavevo", MinigameKind::kPuzzle, &Make<CButtonsCorridor>},
    {"asotiations", MinigameKind::kPuzzle, &Make<CAsotiationMiniGame>},
    {"minigame_planet", MinigameKind::kPuzzle, &Make<CPlanetMiniGame>},
    {"minigame_planet2", MinigameKind::kPuzzle, &Make<CPlanetMiniGame2>},
    {"MGFishki", MinigameKind::kPuzzle, &Make<CKyhGame>},
    {"MILyri", MinigameKind::kPuzzle, &Make<CLyriGame>},
    {"MIPiterP", MinigameKind::kPuzzle, &Make<CPiterGame>},
    {"MG_Sunduk", MinigameKind::kPuzzle, &Make<CMGSunduk>},
    {"MG_HogPlot1", MinigameKind::kHiddenObject, &Make<CMGHogPlotUtka>},
    {"MG_HogPlot2", MinigameKind::kHiddenObject, &Make<CMGHogPlotCoins>},
    {"MG_HogFontan", MinigameKind::kHiddenObject, &Make<CMGHogFontan>},
    {"MG_Rakushki", MinigameKind::kPuzzle, &Make<CMGRakushki>},
    {"MG_Hog_Shkaf", MinigameKind::kHiddenObject, &Make<CMGHogShkaff>},
    {"MG_Zhurnal", MinigameKind::kPuzzle, &Make<CMGZhurnal>},
    {"MG_Chainiki", MinigameKind::kPuzzle, &Make<CMGChainiki>},
    {"MG_HanoiTurret", MinigameKind::kPuzzle, &Make<CMGHanoiTurret>},
    {"MG_Shkatulka", MinigameKind::kPuzzle, &Make<CMGShkatulka>},
    {"MG_Maze", MinigameKind::kPuzzle, &Make<CMG_Maze>},
    {"HOG_Vagon", MinigameKind::kHiddenObject, &Make<CComplexHog>},
    {"MG_Pazl", MinigameKind::kPuzzle, &Make<CMG_Seif>},
    {"MG_ChessHorse", MinigameKind::kPuzzle, &Make<CMGChessHorse>},
    {"MG_Hedgehog", MinigameKind::kPuzzle, &Make<CMG_Hedgehog>},
    {"MG_Magnit", MinigameKind::kPuzzle, &Make<CMG_Magnit>},
    {"MG_Hog_Ice", MinigameKind::kHiddenObject, &Make<CMG_HogIce>},
    {"MG_Krugi", MinigameKind::kPuzzle, &Make<CMG_Krugi>},
    {"MG_Myshi", MinigameKind::kPuzzle, &Make<CMG_Myshi>},
    {"MG_Klubki", MinigameKind::kPuzzle, &Make<CMG_Klubki>},
    {"MG_Mashinka", MinigameKind::kPuzzle, &Make<CMG_Mashinka>},
    {"MG_Vedro_Roz", MinigameKind::kPuzzle, &Make<CMG_Vedro_Roz>},
    {"MG_Polotno", MinigameKind::kPuzzle, &Make<CMG_Polotno>},
    {"MG_Klubki2", MinigameKind::kPuzzle, &Make<CMG_klubki2>},
    {"MG_Stolica", MinigameKind::kPuzzle, &Make<CMG_Stolica>},
    {"MG_Time", MinigameKind::kPuzzle, &Make<CMG_Time>},
    {"MG_Sunduk6", MinigameKind::kPuzzle, &Make<CMG_Sunduk6>},
    {"MG_HogPeshera", MinigameKind::kHiddenObject, &Make<CMG_Hog_Peshera>},
    {"MG_HogDrovosek", MinigameKind::kHiddenObject, &Make<CMG_HogDrovosek>},
    {"mg_kod_vagon", MinigameKind::kPuzzle, &Make<CMG_KodVagon>},
    {"mg_hog_romashka", MinigameKind::kHiddenObject, &Make<CMG_Hog_Romashka>},
    {"mg_hog_romashka2", MinigameKind::kHiddenObject, &Make<CMG_Hog_Romashka2>},
    {"mg_hog_romashka3", MinigameKind::kHiddenObject, &Make<CMG_Hog_Romashka3>},
    {"MG_Sovi", MinigameKind::kPuzzle, &Make<CMG_Sovi>},
    {"MG_Vetrazhi", MinigameKind::kPuzzle, &Make<CMG_Vetrazi>},
    {"MG_Photo", MinigameKind::kPuzzle, &Make<CMG_Photo>},
    {"MG_Pyatnahi", MinigameKind::kPuzzle, &Make<CMG_Pyatnahi>},
    {"MG_Color", MinigameKind::kPuzzle, &Make<CMG_Color>},
    {"MG_Final1", MinigameKind::kPuzzle, &Make<CMG_Final1>},
    {"MG_Final2", MinigameKind::kPuzzle, &Make<CMG_Final2>},
    {"MG_Japan2", MinigameKind::kPuzzle, &Make<CMG_Japan2>},
    {"MG_Avtomat9", MinigameKind::kPuzzle, &Make<CMG_Avtomat9>},
    {"MG_Yshik11", MinigameKind::kPuzzle, &Make<CMG_Yshik11>},
    {"MG_Image", MinigameKind::kPuzzle, &Make<CMG_Image>},
    {"MG_Instr", MinigameKind::kPuzzle, &Make<CMG_Instr>},
    {"MG_Japan", MinigameKind::kPuzzle, &Make<CMG_Japan>},
    {"MG_Knigi", MinigameKind::kPuzzle, &Make<CMG_Knigi>},
    {"MG_Knigi_Chas", MinigameKind::kPuzzle, &Make<CMG_Knigi_Chas>},
    {"MG_Love", MinigameKind::kPuzzle, &Make<CMG_Love>},
    {"MG_Pyatnashki", MinigameKind::kPuzzle, &Make<CMG_Pyatnashki>},
    {"MG_Pyatnashki2", MinigameKind::kPuzzle, &Make<CMG_Pyatnashki2>},
    {"MG_Sklep", MinigameKind::kPuzzle, &Make<CMG_Sklep>},
    {"MG_SnowPazl", MinigameKind::kPuzzle, &Make<CMG_SnowPazl>},
    {"MG_Steklo", MinigameKind::kPuzzle, &Make<CMG_Steklo>},
    {"MG_Stanok", MinigameKind::kPuzzle, &Make<CMG_Stanok>},
    {"HOG_Ice_Cream", MinigameKind::kHiddenObject, &Make<CHog_Ice_Cream>},
    {"MG_Yacheyki", MinigameKind::kPuzzle, &Make<CMG_Yacheyki>},
    {"MG_HOG_Kareta", MinigameKind::kHiddenObject, &Make<CMG_HOG_Kareta>},
    {"MG_Taynik", MinigameKind::kPuzzle, &Make<CMG_Taynik>},
    {"MG_HOG_Palatka", MinigameKind::kHiddenObject, &Make<CMG_HOG_Palatka>},
    {"MG_HOG_Arhiv", MinigameKind::kHiddenObject, &Make<CMG_HOG_Arhiv>},
    {"MG_HOG_Ulica", MinigameKind::kHiddenObject, &Make<CMG_HOG_Ulica>},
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
        registry.Register(NameKey(row.name), row.factory);
    }
}
} // namespace hx::game
