// A press on what a hidden-object thing shows is a press on that thing. Every hidden-object scene of
// every level is opened as the running level holds it (a scene with a minigame block the game's
// table makes as a hidden-object scene), and so is every puzzle with pieces to carry; every thing a
// player is to find or carry there, and every place shown to put one on, as its scene names it, is
// read from the real frame: the pixels it changes as it is drawn and not, with everything in
// front of it drawn (what shows) and with nothing else drawn (all it draws). Each pixel that shows
// takes the press, and the press shape reaches no pixel it does not draw, so a press beside it, on
// clutter or on a decoy next to it does not take it.
#include "game/MinigameRegistration.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

namespace hx::game::test
{
namespace
{
class HogPress : public SampleGame
{
protected:
    // The minigames the game's own table makes as hidden-object scenes.
    static bool IsHiddenObjectScene(std::string_view minigame)
    {
        for (const MinigameRow& row : GetMinigameTable())
            if (row.kind == MinigameKind::kHiddenObject && minigame == row.name)
                return true;
        return false;
    }

    // A thing to find: what draws it and what takes its press.
    struct Thing
    {
        std::string name;
        qe::CSceneObject* drawn = nullptr;
        qe::CSceneObject* press = nullptr;
        qe::CSceneObject* group = nullptr; // the group it is shown with, if any
        bool place = false;                // a thing's picture on its place, shown once it is put
    };

    static bool StartsWith(std::string_view id, std::string_view prefix)
    {
        return id.size() > prefix.size() && id.substr(0, prefix.size()) == prefix;
    }
    static qe::CSceneObject* Child(qe::CSceneObject& group, const char* id)
    {
        return static_cast<qe::CGroupObject&>(group).FindChild(NameKey(id));
    }

    // The numbered pictures of things carried and of places they are put on, by the names their
    // classes bind, with the areas that take their press (the picture itself where there is none).
    static constexpr std::pair<const char*, const char*> kCarried[] = {
        {"imgTake", "areaTake"}, {"ObjImg", "AreaTake"}, {"ObjTake", "AreaTake"},
        {"ObjPic", "ObjArea"},   {"PicPut", "AreaPut"},  {"obj_", ""},
    };
    static bool Numbered(std::string_view id, std::string_view prefix)
    {
        return StartsWith(id, prefix) && std::isdigit(static_cast<unsigned char>(id[prefix.size()])) != 0;
    }
    static bool Carried(std::string_view id)
    {
        for (const auto& [picture, press] : kCarried)
            if (Numbered(id, picture))
                return true;
        return false;
    }

    // The things the scene's classes bind by their names: a list's "hog<n>_" items (their "*" area
    // when they have one), the panels' and the carried tools' "hog_" groups (their "image", "start"
    // or "imgFind", pressed on their "area" or "area_start"), the word list's "find_" pictures, the
    // carried pieces and their places of the scenes and the puzzles (above).
    static std::vector<Thing> ThingsOf(qe::CScene& scene)
    {
        std::vector<Thing> things;
        for (const auto& object : scene.GetObjects())
        {
            const std::string id(object->GetId().View());
            if (object->GetType() == qe::CSceneObject::kTypeGroup)
            {
                // A flower bed's seeds, each pressed on its own picture.
                if (StartsWith(id, "hogr_"))
                    for (const auto& child : static_cast<qe::CGroupObject&>(*object).GetChildren())
                    {
                        const std::string name(child->GetId().View());
                        if (Numbered(name, "take"))
                            things.push_back({id + "." + name, child.get(), child.get(), object.get()});
                    }
                if (!StartsWith(id, "hog_"))
                    continue;
                qe::CSceneObject* drawn = nullptr;
                for (const char* picture : {"image", "start", "imgFind"})
                    drawn = drawn != nullptr ? drawn : Child(*object, picture);
                qe::CSceneObject* area = Child(*object, "area");
                area = area != nullptr ? area : Child(*object, "area_start");
                if (drawn != nullptr)
                    things.push_back({id, drawn, area != nullptr ? area : drawn, object.get()});
                continue;
            }
            if (id.find('*') != std::string::npos)
                continue;
            const bool listed = StartsWith(id, "hog") &&
                                std::isdigit(static_cast<unsigned char>(id[3])) != 0 &&
                                id.find('_') != std::string::npos;
            if (listed)
            {
                qe::CSceneObject* area = scene.FindObject(NameKey((id + "*").c_str()));
                things.push_back({id, object.get(), area != nullptr ? area : object.get()});
            }
            else if (StartsWith(id, "find_"))
                things.push_back({id, object.get(), object.get()});
            // The coach's things are put back where their pictures show them: each place takes the
            // press on the picture its thing shows there.
            else if (Numbered(id, "h") &&
                     scene.FindObject(NameKey(("a" + id.substr(1)).c_str())) != nullptr &&
                     object->GetType() == qe::CSceneObject::kTypeImage)
                things.push_back({id, object.get(), scene.FindObject(NameKey(("a" + id.substr(1)).c_str())),
                                  nullptr, true});
            else
                for (const auto& [picture, press] : kCarried)
                    if (Numbered(id, picture))
                    {
                        const std::string number = id.substr(std::strlen(picture));
                        qe::CSceneObject* area =
                            *press != '\0' ? scene.FindObject(NameKey((press + number).c_str())) : nullptr;
                        things.push_back({id, object.get(), area != nullptr ? area : object.get()});
                    }
        }
        return things;
    }

    // Points of the design on a grid of kStep pixels, by index.
    static constexpr int kStep = 2;
    static constexpr int kColumns = 1280 / kStep;
    static constexpr int kRows = 800 / kStep;
    using Mask = std::vector<bool>;

    // The grid cells a check reads: the thing, its press shape and a margin beside them.
    struct Region
    {
        int r0, r1, c0, c1;
    };
    // Where the frames differ by more than threshold in a channel, inside the region.
    static Mask Changed(const DrawnFrame& a, const DrawnFrame& b, int threshold, const Region& region)
    {
        Mask mask(std::size_t(kColumns * kRows), false);
        for (int r = region.r0; r < region.r1; ++r)
            for (int c = region.c0; c < region.c1; ++c)
            {
                const std::uint32_t p = a.At(c * kStep, r * kStep);
                const std::uint32_t q = b.At(c * kStep, r * kStep);
                int difference = 0;
                for (int shift : {0, 8, 16})
                    difference =
                        std::max(difference, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
                mask[std::size_t(r * kColumns + c)] = difference > threshold;
            }
        return mask;
    }
    static bool At(const Mask& mask, int c, int r)
    {
        return c >= 0 && r >= 0 && c < kColumns && r < kRows && mask[std::size_t(r * kColumns + c)];
    }
    // Ink with ink on every side: the edge pixels a filter blurs are left out.
    static bool Inner(const Mask& mask, int c, int r)
    {
        return At(mask, c, r) && At(mask, c - 1, r) && At(mask, c + 1, r) && At(mask, c, r - 1) &&
               At(mask, c, r + 1);
    }
    // Within reach grid steps of ink.
    static bool Near(const Mask& mask, int c, int r, int reach)
    {
        for (int dr = -reach; dr <= reach; ++dr)
            for (int dc = -reach; dc <= reach; ++dc)
                if (At(mask, c + dc, r + dr))
                    return true;
        return false;
    }

    static void SetHidden(qe::CSceneObject& object, bool hidden)
    {
        const auto bit = std::uint16_t(qe::CSceneObject::kHidden);
        object.SetState(hidden ? std::uint16_t(object.GetState() | bit)
                               : std::uint16_t(object.GetState() & ~bit));
    }

    // Every object of the scene but the thing, groups' children too, that shows: the backdrop too,
    // whose ground may share the colour of some of the thing's ink.
    static std::vector<qe::CSceneObject*> OthersShown(qe::CScene& scene, const Thing& thing)
    {
        std::vector<qe::CSceneObject*> others;
        const auto visit = [&](qe::CSceneObject& object)
        {
            if (&object != thing.drawn && (object.GetState() & qe::CSceneObject::kHidden) == 0 &&
                object.GetType() != qe::CSceneObject::kTypeGroup &&
                object.GetType() != qe::CSceneObject::kTypeArea)
                others.push_back(&object);
        };
        for (const auto& object : scene.GetObjects())
        {
            visit(*object);
            if (object->GetType() == qe::CSceneObject::kTypeGroup)
                for (const auto& child : static_cast<qe::CGroupObject&>(*object).GetChildren())
                    visit(*child);
        }
        return others;
    }

    // What is wrong with one thing's press, or nothing.
    std::string CheckThing(qe::CScene& scene, const Thing& thing)
    {
        if (thing.press == nullptr)
            return thing.name + ": nothing takes its press";
        // The thing, its press shape and a margin beside them: a press farther off is another's.
        const FloatPoint at = thing.drawn->GetPosition();
        const FloatPoint size = thing.drawn->GetSize();
        const FloatPoint pressAt = thing.press->GetPosition();
        const FloatPoint pressSize = thing.press->GetSize();
        constexpr float kBeside = 24;
        const float left = std::min(at.x - size.x / 2, pressAt.x - pressSize.x / 2) - kBeside;
        const float right = std::max(at.x + size.x / 2, pressAt.x + pressSize.x / 2) + kBeside;
        const float top = std::min(at.y - size.y / 2, pressAt.y - pressSize.y / 2) - kBeside;
        const float bottom = std::max(at.y + size.y / 2, pressAt.y + pressSize.y / 2) + kBeside;
        const Region region{std::max(0, int(top) / kStep), std::min(kRows, int(bottom) / kStep + 1),
                            std::max(0, int(left) / kStep), std::min(kColumns, int(right) / kStep + 1)};
        const DrawnFrame with = DrawFrame();
        SetHidden(*thing.drawn, true);
        const DrawnFrame without = DrawFrame();
        SetHidden(*thing.drawn, false);
        // A faint change is a filtered edge, not ink a player aims at; all it draws is any change.
        const Mask shows = Changed(with, without, 24, region);
        const std::vector<qe::CSceneObject*> others = OthersShown(scene, thing);
        for (qe::CSceneObject* other : others)
            SetHidden(*other, true);
        const DrawnFrame alone = DrawFrame();
        SetHidden(*thing.drawn, true);
        const DrawnFrame bare = DrawFrame();
        SetHidden(*thing.drawn, false);
        for (qe::CSceneObject* other : others)
            SetHidden(*other, false);
        const Mask draws = Changed(alone, bare, 4, region);

        int shown = 0;
        int missed = 0;
        int stray = 0;
        int strayC = 0;
        int strayR = 0;
        for (int r = region.r0; r < region.r1; ++r)
            for (int c = region.c0; c < region.c1; ++c)
            {
                const bool takes = thing.press->HitTest(c * kStep, r * kStep);
                if (Inner(shows, c, r))
                {
                    ++shown;
                    missed += takes ? 0 : 1;
                }
                // Its press shape lies on what it draws, give or take a filtered edge and ink of
                // the colour of what lies under it.
                if (takes && !Near(draws, c, r, 3) && stray++ == 0)
                {
                    strayC = c * kStep;
                    strayR = r * kStep;
                }
            }
        std::ostringstream problem;
        if (shown == 0)
            problem << thing.name << ": nothing of it shows";
        else if (missed * 50 > shown)
            problem << thing.name << ": " << missed << " of its " << shown
                    << " shown points do not take its press";
        // A few points along its rim may lie on ground of its own ink's colour, where no frame shows it.
        if (stray * 30 > std::max(shown, 1))
            problem << (problem.tellp() > 0 ? "; " : "") << thing.name << ": its press is taken at " << stray
                    << " points it does not draw, as at (" << strayC << ", " << strayR << ")";
        return problem.str();
    }
};

TEST_F(HogPress, EveryThingToFindTakesThePressOnWhatItShowsAndNowhereElse)
{
    int scenes = 0;
    for (int index = 0; index < 3; ++index)
    {
        PlayLevel(index);
        CloseSayBoxAt(640, 20);
        const qe::CLevel* level = Window()->GetLevel();
        ASSERT_NE(level, nullptr);
        for (std::int32_t s = 0; s < level->GetSceneCount(); ++s)
        {
            qe::CScene* scene = level->GetScene(s);
            if (scene == nullptr)
                continue;
            bool hiddenObject = false;
            for (qe::scripts::CBlockBase* block : hall::BlocksOf(*scene))
                if (const auto* minigame = dynamic_cast<const qe::scripts::CMinigameBlock*>(block))
                    hiddenObject = hiddenObject || IsHiddenObjectScene(minigame->GetMinigameName().View());
            // A puzzle whose pieces are carried binds them by the names the scenes' classes use.
            bool carried = false;
            for (const auto& object : scene->GetObjects())
                carried = carried || Carried(object->GetId().View());
            if (!hiddenObject && !carried)
                continue;
            const std::string id(scene->GetId().View());
            OpenScene(id.c_str());
            Frames(30);
            {
                ++scenes;
                Move(640, 2);
                Frames(2);
                for (const Thing& thing : ThingsOf(*scene))
                {
                    const auto hidden = [](const qe::CSceneObject* object)
                    { return object != nullptr && (object->GetState() & qe::CSceneObject::kHidden) != 0; };
                    const bool shownForCheck = thing.place && hidden(thing.drawn);
                    if (shownForCheck)
                        SetHidden(*thing.drawn, false);
                    if (hidden(thing.drawn) || hidden(thing.group))
                        continue;
                    const std::string problem = CheckThing(*scene, thing);
                    if (shownForCheck)
                        SetHidden(*thing.drawn, true);
                    EXPECT_EQ(problem, "") << "in " << id;
                }
            }
            if (scene->HasFlag(CSceneViewStack::kMinisceneFlag))
            {
                Window()->GetSceneStack().CloseScene(scene);
                Frames(2);
            }
            SettleScript();
        }
    }
    EXPECT_GE(scenes, 3) << "every level has hidden-object scenes";
}
} // namespace
} // namespace hx::game::test
