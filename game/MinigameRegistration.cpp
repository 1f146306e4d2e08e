/*
 * Links the names that quest data gives its minigame blocks to the classes that play them. One
 * constant table pairs each name with a kind and a factory, and the factories come from two small
 * templates: one makes the class itself, the other wraps it in the fresh-start kit. Registration
 * walks the table and gives the process-wide registry a key and a factory per row, so the registry
 * can make a minigame without its callers knowing the class. The same table is also open to
 * readers as a span. A new minigame needs its include, a row and a larger array size.
 */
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
#include "game/minigames/kit/FreshStart.h"

#include <array>
#include <memory>

namespace hx::game
{
namespace
{
// Makes the minigame class as it is, without the fresh-start wrapper. The key has no parameter
// name because it is not needed: the template argument fixes the class, and a row stores the
// address of one instantiation. For the row "hog" that is Make<CHog>, and a call through it gives
// a new CHog.
template <typename Minigame> std::unique_ptr<qe::CMinigameBase> Make(const NameKey&)
{
    // The conversion on return makes the compiler reject a class that does not derive from the
    // engine's base. It checks no more than that: the minigame manager also wants a CMinigame and
    // refuses anything else at run time, so a class derived straight from qe::CMinigameBase would
    // build and register but never be held. Each call makes a new object, owned by the caller.
    return std::make_unique<Minigame>();
}

// A minigame lays itself out on its objects as its scene made them, also on a level loaded from a
// save, so it comes back as a fresh start of what it saved. The list scene and the fountain's gems
// alone are left as the save restored their objects: their saved progress is in those looks.
template <typename Minigame> std::unique_ptr<qe::CMinigameBase> MakeFresh(const NameKey&)
{
    // The object made is a CFreshStart<Minigame>, so it is the wrapper that has to convert to the
    // engine's base and pass the manager's cast to CMinigame. This is the factory for a new row,
    // unless the minigame keeps saved progress in the looks of its scene objects; then the row
    // needs Make, as CHog and CMGHogFontan do.
    return std::make_unique<kit::CFreshStart<Minigame>>();
}

// The names are the quest data's, kept exactly as content writes them.
constexpr std::array<MinigameRow, 75> kMinigames = {{
    {"MIKolokolchiki", MinigameKind::kPuzzle, &MakeFresh<CMG_Kolokolchiki>},
    {"MiDoska1", MinigameKind::kPuzzle, &MakeFresh<CMiDoska1>},
    {"MIzalivka", MinigameKind::kPuzzle, &MakeFresh<CMG_Zalivka>},
    {"papka_shkaf", MinigameKind::kPuzzle, &MakeFresh<CVavevoKorridorShkafPapka>},
    {"MG_Kotel", MinigameKind::kPuzzle, &MakeFresh<CMG_Kotel>},
    {"hog", MinigameKind::kHiddenObject, &Make<CHog>},
    {"buttons_vavevo", MinigameKind::kPuzzle, &MakeFresh<CButtonsCorridor>},
    {"asotiations", MinigameKind::kPuzzle, &MakeFresh<CAsotiationMiniGame>},
    {"minigame_planet", MinigameKind::kPuzzle, &MakeFresh<CPlanetMiniGame>},
    {"minigame_planet2", MinigameKind::kPuzzle, &MakeFresh<CPlanetMiniGame2>},
    {"MGFishki", MinigameKind::kPuzzle, &MakeFresh<CKyhGame>},
    {"MILyri", MinigameKind::kPuzzle, &MakeFresh<CLyriGame>},
    {"MIPiterP", MinigameKind::kPuzzle, &MakeFresh<CPiterGame>},
    {"MG_Sunduk", MinigameKind::kPuzzle, &MakeFresh<CMGSunduk>},
    {"MG_HogPlot1", MinigameKind::kHiddenObject, &MakeFresh<CMGHogPlotUtka>},
    {"MG_HogPlot2", MinigameKind::kHiddenObject, &MakeFresh<CMGHogPlotCoins>},
    {"MG_HogFontan", MinigameKind::kHiddenObject, &Make<CMGHogFontan>},
    {"MG_Rakushki", MinigameKind::kPuzzle, &MakeFresh<CMGRakushki>},
    {"MG_Hog_Shkaf", MinigameKind::kHiddenObject, &MakeFresh<CMGHogShkaff>},
    {"MG_Zhurnal", MinigameKind::kPuzzle, &MakeFresh<CMGZhurnal>},
    {"MG_Chainiki", MinigameKind::kPuzzle, &MakeFresh<CMGChainiki>},
    {"MG_HanoiTurret", MinigameKind::kPuzzle, &MakeFresh<CMGHanoiTurret>},
    {"MG_Shkatulka", MinigameKind::kPuzzle, &MakeFresh<CMGShkatulka>},
    {"MG_Maze", MinigameKind::kPuzzle, &MakeFresh<CMG_Maze>},
    {"HOG_Vagon", MinigameKind::kHiddenObject, &MakeFresh<CComplexHog>},
    {"MG_Pazl", MinigameKind::kPuzzle, &MakeFresh<CMG_Seif>},
    {"MG_ChessHorse", MinigameKind::kPuzzle, &MakeFresh<CMGChessHorse>},
    {"MG_Hedgehog", MinigameKind::kPuzzle, &MakeFresh<CMG_Hedgehog>},
    {"MG_Magnit", MinigameKind::kPuzzle, &MakeFresh<CMG_Magnit>},
    {"MG_Hog_Ice", MinigameKind::kHiddenObject, &MakeFresh<CMG_HogIce>},
    {"MG_Krugi", MinigameKind::kPuzzle, &MakeFresh<CMG_Krugi>},
    {"MG_Myshi", MinigameKind::kPuzzle, &MakeFresh<CMG_Myshi>},
    {"MG_Klubki", MinigameKind::kPuzzle, &MakeFresh<CMG_Klubki>},
    {"MG_Mashinka", MinigameKind::kPuzzle, &MakeFresh<CMG_Mashinka>},
    {"MG_Vedro_Roz", MinigameKind::kPuzzle, &MakeFresh<CMG_Vedro_Roz>},
    {"MG_Polotno", MinigameKind::kPuzzle, &MakeFresh<CMG_Polotno>},
    {"MG_Klubki2", MinigameKind::kPuzzle, &MakeFresh<CMG_klubki2>},
    {"MG_Stolica", MinigameKind::kPuzzle, &MakeFresh<CMG_Stolica>},
    {"MG_Time", MinigameKind::kPuzzle, &MakeFresh<CMG_Time>},
    {"MG_Sunduk6", MinigameKind::kPuzzle, &MakeFresh<CMG_Sunduk6>},
    {"MG_HogPeshera", MinigameKind::kHiddenObject, &MakeFresh<CMG_Hog_Peshera>},
    {"MG_HogDrovosek", MinigameKind::kHiddenObject, &MakeFresh<CMG_HogDrovosek>},
    {"mg_kod_vagon", MinigameKind::kPuzzle, &MakeFresh<CMG_KodVagon>},
    {"mg_hog_romashka", MinigameKind::kHiddenObject, &MakeFresh<CMG_Hog_Romashka>},
    {"mg_hog_romashka2", MinigameKind::kHiddenObject, &MakeFresh<CMG_Hog_Romashka2>},
    {"mg_hog_romashka3", MinigameKind::kHiddenObject, &MakeFresh<CMG_Hog_Romashka3>},
    {"MG_Sovi", MinigameKind::kPuzzle, &MakeFresh<CMG_Sovi>},
    {"MG_Vetrazhi", MinigameKind::kPuzzle, &MakeFresh<CMG_Vetrazi>},
    {"MG_Photo", MinigameKind::kPuzzle, &MakeFresh<CMG_Photo>},
    {"MG_Pyatnahi", MinigameKind::kPuzzle, &MakeFresh<CMG_Pyatnahi>},
    {"MG_Color", MinigameKind::kPuzzle, &MakeFresh<CMG_Color>},
    {"MG_Final1", MinigameKind::kPuzzle, &MakeFresh<CMG_Final1>},
    {"MG_Final2", MinigameKind::kPuzzle, &MakeFresh<CMG_Final2>},
    {"MG_Japan2", MinigameKind::kPuzzle, &MakeFresh<CMG_Japan2>},
    {"MG_Avtomat9", MinigameKind::kPuzzle, &MakeFresh<CMG_Avtomat9>},
    {"MG_Yshik11", MinigameKind::kPuzzle, &MakeFresh<CMG_Yshik11>},
    {"MG_Image", MinigameKind::kPuzzle, &MakeFresh<CMG_Image>},
    {"MG_Instr", MinigameKind::kPuzzle, &MakeFresh<CMG_Instr>},
    {"MG_Japan", MinigameKind::kPuzzle, &MakeFresh<CMG_Japan>},
    {"MG_Knigi", MinigameKind::kPuzzle, &MakeFresh<CMG_Knigi>},
    {"MG_Knigi_Chas", MinigameKind::kPuzzle, &MakeFresh<CMG_Knigi_Chas>},
    {"MG_Love", MinigameKind::kPuzzle, &MakeFresh<CMG_Love>},
    {"MG_Pyatnashki", MinigameKind::kPuzzle, &MakeFresh<CMG_Pyatnashki>},
    {"MG_Pyatnashki2", MinigameKind::kPuzzle, &MakeFresh<CMG_Pyatnashki2>},
    {"MG_Sklep", MinigameKind::kPuzzle, &MakeFresh<CMG_Sklep>},
    {"MG_SnowPazl", MinigameKind::kPuzzle, &MakeFresh<CMG_SnowPazl>},
    {"MG_Steklo", MinigameKind::kPuzzle, &MakeFresh<CMG_Steklo>},
    {"MG_Stanok", MinigameKind::kPuzzle, &MakeFresh<CMG_Stanok>},
    {"HOG_Ice_Cream", MinigameKind::kHiddenObject, &MakeFresh<CHog_Ice_Cream>},
    {"MG_Yacheyki", MinigameKind::kPuzzle, &MakeFresh<CMG_Yacheyki>},
    {"MG_HOG_Kareta", MinigameKind::kHiddenObject, &MakeFresh<CMG_HOG_Kareta>},
    {"MG_Taynik", MinigameKind::kPuzzle, &MakeFresh<CMG_Taynik>},
    {"MG_HOG_Palatka", MinigameKind::kHiddenObject, &MakeFresh<CMG_HOG_Palatka>},
    {"MG_HOG_Arhiv", MinigameKind::kHiddenObject, &MakeFresh<CMG_HOG_Arhiv>},
    {"MG_HOG_Ulica", MinigameKind::kHiddenObject, &MakeFresh<CMG_HOG_Ulica>},
}};
} // namespace

// Gives a view of the table, not a copy. The array is a constant at namespace scope, ready before
// any code runs and alive until the program ends, so the span and the name pointers in its rows
// may be kept.
std::span<const MinigameRow> GetMinigameTable()
{
    // The length comes from the array's type, 75, not from a count of the rows written. One row
    // too many does not compile, but one too few would leave a last row with a null name and no
    // factory, so the number must change together with the rows.
    return kMinigames;
}

// Passes on names and factories only; a row's kind stays in the table for readers of
// GetMinigameTable. No factory is called here, so no minigame manager has to be listening yet.
// When the registry later makes a minigame, the manager's create callback receives it.
void RegisterMinigames()
{
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    // Goes from top to bottom, so "MIKolokolchiki" is registered first and "MG_HOG_Ulica" last.
    for (const MinigameRow& row : kMinigames)
    {
        // The key comes from the row's text, not from the class, and the two can differ widely:
        // "MG_Pazl" makes a CMG_Seif and "MGFishki" a CKyhGame. A class can be renamed without
        // touching content, while a changed name would no longer match the quest data that uses
        // it. Near twins such as "MG_Pyatnahi" and "MG_Pyatnashki" are separate rows with separate
        // classes, so neither is a misspelling to be merged.
        registry.Register(NameKey(row.name), row.factory);
    }
}
} // namespace hx::game
