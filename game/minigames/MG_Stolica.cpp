/*
 * Lets the player carry flags one at a time and set them down on countries. One press lifts a flag
 * and the next puts it down, with m_InHand holding its index in between and -1 otherwise. Flags
 * and countries are built from the same name table, so flag f belongs on country f.
 * Flag::onCountry and Country::flag record the same pairing from both ends and have to change
 * together. After each put-down TestWin reads the flags' side and ends the puzzle when every one
 * is right.
 */
#include "game/minigames/MG_Stolica.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace hx::game
{
namespace
{
// An entry's index numbers both the flag and its country, and its text completes the scene object
// names: entry 2 gives Texture_China, Shadow_China and Area_Draw_China. The spelling therefore has
// to match the scene.
constexpr std::array<const char*, CMG_Stolica::kCountryCount> kCountries = {
    "Australia", "Brazil", "China", "Egypt",  "France", "UK",
    "India",     "USSR",   "USA",   "Mexico", "Japon",  "Canada"};
constexpr float kShadowOffset = 10.0f;

const qe::CGroupObject* GroupOf(const qe::CScene* scene, const char* id)
{
    return kit::RequireGroup(scene, NameKey(id));
}
} // namespace

const char* CMG_Stolica::CountryName(std::int32_t country)
{
    return country >= 0 && country < kCountryCount ? kCountries[std::size_t(country)] : "";
}

void CMG_Stolica::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    for (std::int32_t f = 0; f < kFlagCount; ++f)
    {
        Flag& flag = m_Flags[std::size_t(f)];
        const char* name = kCountries[std::size_t(f)];
        flag.image = kit::RequireImage(scene, kit::ObjectName("Texture_", name));
        flag.shadow = kit::RequireImage(scene, kit::ObjectName("Shadow_", name));
        flag.outline = kit::RequireImage(scene, kit::ObjectName("Contur_", name));
        kit::Show(flag.image);
        kit::Show(flag.shadow);
        kit::Hide(flag.outline);
        // Home is read from the scene image, so Init has to run before the flag is moved.
        flag.home = flag.image != nullptr ? flag.image->GetPosition() : FloatPoint{};
        flag.place = flag.home;
        flag.onCountry = -1;
    }
    const qe::CGroupObject* drops = GroupOf(scene, "Area_Flag");
    const qe::CGroupObject* pictures = GroupOf(scene, "Flags");
    const qe::CGroupObject* points = GroupOf(scene, "Area_End");
    for (std::int32_t c = 0; c < kCountryCount; ++c)
    {
        Country& country = m_Countries[std::size_t(c)];
        const char* name = kCountries[std::size_t(c)];
        country.drop = drops != nullptr ? drops->GetArea(kit::ObjectName("Area_", name)) : nullptr;
        country.picture =
            pictures != nullptr ? pictures->GetImage(kit::ObjectName("Texture_", name)) : nullptr;
        const qe::CAreaObject* point =
            points != nullptr ? points->GetArea(kit::ObjectName("Area_Draw_", name)) : nullptr;
        country.dropPoint = point != nullptr ? point->GetPosition() : FloatPoint{};
        country.flag = -1;
    }
    m_InHand = -1;
    m_Solved = false;
}

void CMG_Stolica::Skip()
{
    if (m_Solved)
        return;
    // The manager drops a completed puzzle without deactivating it: the mode goes back here.
    EndSolved(MainObjectAfterEnd::kKept);
}

void CMG_Stolica::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    // The main object stays null until Deactivate finds it again, so code that runs in between
    // must not count on it.
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

void CMG_Stolica::Deactivate()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("Texture_Fon"));
    PopHudModeIfUnsolved();
}

std::int32_t CMG_Stolica::GetFlagCountry(std::int32_t flag) const
{
    return flag >= 0 && flag < kFlagCount ? m_Flags[std::size_t(flag)].onCountry : -1;
}

std::int32_t CMG_Stolica::GetCountryFlag(std::int32_t country) const
{
    return country >= 0 && country < kCountryCount ? m_Countries[std::size_t(country)].flag : -1;
}

// Puts the flag and its shadow back where Init found the flag. It leaves onCountry alone, which
// lifting the flag has already set to -1.
void CMG_Stolica::SendHome(Flag& flag)
{
    flag.place = flag.home;
    kit::Place(flag.image, flag.home.x, flag.home.y);
    kit::Place(flag.shadow, flag.home.x + kShadowOffset, flag.home.y + kShadowOffset);
    kit::Show(flag.image);
    kit::Show(flag.shadow);
}

bool CMG_Stolica::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Solved)
    {
        return false;
    }
    if (m_InHand < 0)
    {
        for (std::int32_t f = 0; f < kFlagCount; ++f)
        {
            Flag& flag = m_Flags[std::size_t(f)];
            if (flag.image == nullptr || !flag.image->HitTest(x, y))
            {
                continue;
            }
            kit::Hide(flag.image);
            kit::Hide(flag.shadow);
            kit::Hide(flag.outline);
            m_InHand = f;
            // The country is freed as well, so that it can take another flag, or this one again.
            for (Country& country : m_Countries)
            {
                if (country.flag == f)
                {
                    country.flag = -1;
                    break;
                }
            }
            flag.onCountry = -1;
            return true;
        }
        return false;
    }
    Flag& flag = m_Flags[std::size_t(m_InHand)];
    bool dropped = false;
    for (std::int32_t c = 0; c < kCountryCount && !dropped; ++c)
    {
        Country& country = m_Countries[std::size_t(c)];
        if (country.drop == nullptr || !country.drop->HitTest(x, y))
        {
            continue;
        }
        dropped = true;
        if (country.flag >= 0)
        {
            // An occupied country keeps its flag and the one in hand goes home. dropped is already
            // true, so the loop ends here.
            SendHome(flag);
            continue;
        }
        flag.place = country.dropPoint;
        kit::Place(flag.image, country.dropPoint.x, country.dropPoint.y);
        kit::Place(flag.shadow, country.dropPoint.x + kShadowOffset, country.dropPoint.y + kShadowOffset);
        kit::Show(flag.shadow);
        country.flag = m_InHand;
        flag.onCountry = c;
        if (c == m_InHand)
        {
            kit::Place(country.picture, country.dropPoint.x, country.dropPoint.y);
            kit::Show(country.picture);
        }
    }
    if (!dropped)
    {
        SendHome(flag);
    }
    // Needed in every case, since lifting hid the image; the shadow is shown in the branches
    // above.
    kit::Show(flag.image);
    m_InHand = -1;
    TestWin();
    return true;
}

// A flag at home or in hand has onCountry -1 and so fails the test.
void CMG_Stolica::TestWin()
{
    for (std::int32_t f = 0; f < kFlagCount; ++f)
    {
        if (m_Flags[std::size_t(f)].onCountry != f)
        {
            return;
        }
    }
    EndSolved();
}

// Outside the follow area the flag stays at its last position, though the move is still taken. The
// left and top limits belong to the area, the right and bottom ones do not. The shadow is hidden
// meanwhile and is placed only on put-down.
bool CMG_Stolica::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_InHand < 0)
    {
        return false;
    }
    const float fx = float(x);
    const float fy = float(y);
    if (fx >= kFollowLeft && fx < kFollowRight && fy >= 0.0f && fy < kFollowBottom)
    {
        kit::Place(m_Flags[std::size_t(m_InHand)].image, fx, fy);
    }
    return true;
}

// Draws only while a flag is in hand: first that flag, which lifting hid in the scene, then the
// countries' pictures over it.
void CMG_Stolica::Render(CRenderer& renderer)
{
    if (m_InHand < 0)
    {
        return;
    }
    if (qe::CImageObject* image = m_Flags[std::size_t(m_InHand)].image)
    {
        image->Render(renderer);
    }
    // Every country's picture, hidden in the scene or not, each with its own fade alpha.
    for (Country& country : m_Countries)
    {
        if (country.picture != nullptr)
        {
            country.picture->Render(renderer);
        }
    }
}
} // namespace hx::game
