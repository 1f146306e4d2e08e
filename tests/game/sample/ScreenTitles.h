#pragma once

// What names a puzzle's or a gallery's screen to the player, read from the drawn frame: a puzzle
// screen (a scene that holds a minigame the registry calls a puzzle) and a gallery (a scene that gives a
// token) show a title, a short line of text across the top of the screen or on the minigame bar; and each of
// a gallery's cards (a picture that opens a puzzle's screen) has its name drawn on or beside it. The bar's
// captions ("Skip", "Mini game") name no puzzle: only the title the puzzle gives the bar counts there. Which
// scenes are puzzles, galleries and cards is read from the running level's script.

#include "game/MinigameRegistration.h"
#include "game/minigames/kit/ObjectOps.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/game/sample/HallToken.h"

#include <string>
#include <vector>

namespace hx::game::test::titles
{
// A puzzle's own screen: a scene with a minigame block of a puzzle (a hidden-object scene's own
// screen is its list).
inline bool HoldsPuzzle(const qe::CScene& scene)
{
    for (const qe::scripts::CBlockBase* block : hall::BlocksOf(scene))
        if (const auto* minigame = dynamic_cast<const qe::scripts::CMinigameBlock*>(block))
            for (const MinigameRow& row : GetMinigameTable())
                if (row.kind == MinigameKind::kPuzzle && minigame->GetMinigameName().View() == row.name)
                    return true;
    return false;
}

// A door into a scene that holds a minigame of any kind.
inline bool HoldsMinigame(const qe::CScene& scene)
{
    for (const qe::scripts::CBlockBase* block : hall::BlocksOf(scene))
        if (dynamic_cast<const qe::scripts::CMinigameBlock*>(block) != nullptr)
            return true;
    return false;
}

inline bool IsGallery(const qe::CScene& scene)
{
    return hall::TokenTake(scene) != nullptr;
}

// A card of the gallery: the picture of a door into a scene that holds a minigame.
struct Card
{
    std::string id;
    FloatRect rect;
};
inline std::vector<Card> Cards(const qe::CLevel& level, const qe::CScene& gallery)
{
    std::vector<Card> cards;
    for (const qe::scripts::CBlockBase* block : hall::BlocksOf(gallery))
        if (const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block))
        {
            const qe::CScene* target = level.FindScene(NameKey(door->GetTargetSceneName()));
            if (door->GetObject() != nullptr && target != nullptr && target != &gallery &&
                HoldsMinigame(*target))
                cards.push_back(
                    {std::string(door->GetObject()->GetId().View()), kit::ObjectRect(door->GetObject())});
        }
    return cards;
}

// A title reads as a name, not as a sentence of rules: a few words without a closing stop.
template <typename Shown> bool ReadsAsTitle(const Shown& shown)
{
    const std::u16string& text = shown.text;
    if (shown.covered || text.empty() || text.size() > 48)
        return false;
    const char16_t last = text.back();
    return last != u'.' && last != u':';
}

// Drawn across the top of the screen, or the minigame bar's own title at its foot.
template <typename Shown> bool IsTitle(const Shown& shown, const std::u16string& barTitle)
{
    if (!ReadsAsTitle(shown))
        return false;
    if (!barTitle.empty() && shown.text == barTitle)
        return true;
    return shown.middle.y < 160.0f && shown.middle.x > 160.0f && shown.middle.x < 1120.0f;
}

// On the card or within a line's height of its top or foot, centred on it: a name stands under
// its card's middle, so the label of a door that merely lies beside the card does not count.
template <typename Shown> bool NamesCard(const Shown& shown, const FloatRect& card)
{
    constexpr float kBeside = 50.0f;
    const float quarter = card.width / 4.0f;
    return !shown.covered && !shown.text.empty() && shown.middle.x >= card.x + quarter &&
           shown.middle.x <= card.x + card.width - quarter && shown.middle.y >= card.y - kBeside &&
           shown.middle.y <= card.y + card.height + kBeside;
}

// The problems of the open scene's frame, each naming what lacks its words.
template <typename Shown>
std::vector<std::string> Missing(const qe::CLevel& level, const qe::CScene& scene,
                                 const std::vector<Shown>& texts, const std::u16string& barTitle)
{
    std::vector<std::string> problems;
    const bool gallery = IsGallery(scene);
    if (!gallery && !HoldsPuzzle(scene))
        return problems;
    bool titled = false;
    for (const Shown& shown : texts)
        titled = titled || IsTitle(shown, barTitle);
    if (!titled)
        problems.push_back(std::string(gallery ? "the gallery" : "the puzzle screen") + " shows no title");
    if (!gallery)
        return problems;
    for (const Card& card : Cards(level, scene))
    {
        bool named = false;
        for (const Shown& shown : texts)
            named = named || NamesCard(shown, card.rect);
        if (!named)
            problems.push_back("the card " + card.id + " has no name");
    }
    return problems;
}
} // namespace hx::game::test::titles
