#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Nine flags carried onto a map of twelve countries: a press picks a flag up (it follows the
// pointer over the map), the next press drops it on the country under it, or sends it home when
// that country holds a flag already or no country is there. A flag dropped on its own country
// shows the country's flag picture. While a flag is carried it draws that flag and every country's
// picture over the scene. Every flag on its own country solves it; three countries have no flag.
// No saved state. Main thread only.
class CMG_Stolica : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1562;
    static constexpr std::int32_t kFlagCount = 9;
    static constexpr std::int32_t kCountryCount = 12;
    // The carried flag follows the pointer only over the map.
    static constexpr float kFollowLeft = 180.0f;
    static constexpr float kFollowRight = 1100.0f;
    static constexpr float kFollowBottom = 650.0f;

    void Init() override;
    void Skip() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    static const char* CountryName(std::int32_t country);
    // -1 none.
    std::int32_t GetFlagInHand() const { return m_InHand; }
    std::int32_t GetFlagCountry(std::int32_t flag) const;
    std::int32_t GetCountryFlag(std::int32_t country) const;

private:
    struct Flag
    {
        qe::CImageObject* image = nullptr; // the scene's, as are the others
        qe::CImageObject* shadow = nullptr;
        qe::CImageObject* outline = nullptr;
        FloatPoint place;
        FloatPoint home;
        std::int32_t onCountry = -1;
    };

    struct Country
    {
        qe::CAreaObject* drop = nullptr; // the scene's, as is the picture
        qe::CImageObject* picture = nullptr;
        FloatPoint dropPoint;
        std::int32_t flag = -1;
    };

    void SendHome(Flag& flag);
    void TestWin();

    std::array<Flag, kFlagCount> m_Flags;
    std::array<Country, kCountryCount> m_Countries;
    std::int32_t m_InHand = -1;
};
} // namespace hx::game
