// Every room of every level has a way out that a player can press, in the states the story brings
// it to: the level as it starts, and the level once every puzzle and scene of it is completed. What
// a room offers is read from the level and the code, not listed here: the objects of its active
// scene blocks, the navigation arrows it shows, a miniscene's close button, the objects its
// minigame is handed by name (a list scene's leave area), the list panel's button once the list is
// done, and last the objects of its active action blocks (a scripted way back). Each is pressed
// through the window at a point where it is drawn clear of the interface, and the first that takes
// the player elsewhere is the room's way out. A room that none of them leaves is named with its
// state and what each of its ways did.
//
// Each room's frame as it is entered is drawn once, the pointer hidden: every passage it offers,
// and whichever way took the player out, must show a drawn thing where it takes the press (the
// interface draws its own arrows and buttons), and so must every place a carried thing is put on
// that the room's classes bind by name. A press shape over a flat or gradient patch of backdrop,
// with nothing drawn there, fails, and so does one whose outline runs through a text.
#include "game/MinisceneView.h"
#include "game/SceneViewStack.h"
#include "game/hog/Hog.h"
#include "game/interface/HintButton.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/NavigationArrows.h"
#include "game/interface/SidePanel.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/InterfaceClear.h"
#include "tests/game/sample/SampleGame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace hx::game::test
{
namespace
{
// A way out of the room on top, and where a press takes it.
struct Way
{
    std::string what;
    bool pressable = false;
    FloatPoint at{};                    // design-space screen point
    std::string problem;                // why it cannot be pressed, when it cannot
    qe::CSceneObject* object = nullptr; // what the room draws for it; none for the interface's own
    bool passage = false;               // a scene block's: a way out whether pressed or not
};

class RoomExits : public SampleGame
{
protected:
    // The walk's frames are ticked, not drawn: a room's one frame read is drawn on its own.
    void Step(double ms = 16) override
    {
        s_Now += ms;
        s_App->Tick();
    }
    CInterface& Hud() const { return Window()->GetInterface(); }
    bool InMinigameMode() const
    {
        const std::int32_t mode = Hud().GetMode();
        return mode == CInterface::kModeMinigame || mode == CInterface::kModeMinigameInventory;
    }

    // The parts of the interface drawn over the room in its present mode.
    std::vector<FloatRect> InterfaceRects() const
    {
        std::vector<FloatRect> rects;
        const std::int32_t mode = Hud().GetMode();
        const CSidePanel& side = Hud().GetSidePanel();
        for (const FloatRect& box :
             {side.GetLeftBox(), side.GetCabinetBox(), side.GetMenuBox(), side.GetDiaryBox()})
            rects.push_back(box);
        const CHintButton& hint = Hud().GetHintButton();
        if (hint.IsEnabled())
            for (const FloatRect& box : {hint.GetFrameRect(), hint.GetCharacterRect(), hint.GetButtonRect()})
                rects.push_back(box);
        if (InMinigameMode() && Hud().GetMinigamePanel().IsShown())
            rects.push_back(Hud().GetMinigamePanel().GetPanelRect());
        if (mode == CInterface::kModePlay || mode == CInterface::kModePlayNoArrows)
        {
            rects.push_back(Hud().GetInventory().GetPanelRect());
            // The task button stands above the strip's top edge.
            rects.push_back(Hud().GetInventory().GetTaskRect());
        }
        return rects;
    }
    bool UnderInterface(FloatPoint at) const { return Under(InterfaceRects(), at); }
    static bool Under(const std::vector<FloatRect>& rects, FloatPoint at)
    {
        for (const FloatRect& box : rects)
            if (box.width > 0 && box.height > 0 && at.x >= box.x && at.x < box.x + box.width &&
                at.y >= box.y && at.y < box.y + box.height)
                return true;
        return false;
    }

    // Where a scene object of the top scene can be pressed: among its hits on a 4-pixel grid that
    // lie clear of the interface, the one nearest their middle.
    Way ObjectWay(const std::string& what, qe::CSceneObject* object) const
    {
        Way way{what, false, {}, {}};
        if (object == nullptr)
        {
            way.problem = "no such object";
            return way;
        }
        constexpr std::uint16_t kNotDrawn = qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled;
        if (object->GetType() != qe::CSceneObject::kTypeArea && (object->GetState() & kNotDrawn) != 0)
        {
            way.problem = "not drawn";
            return way;
        }
        if (object->GetType() == qe::CSceneObject::kTypeGroup)
            if (qe::CSceneObject* image = static_cast<qe::CGroupObject*>(object)->FindChild(NameKey("image")))
                object = image;
        way.object = object;
        // The grid covers the object's box however it is turned, or the whole scene for one
        // without a size.
        const qe::CScene::Size size = Top()->GetSize();
        const FloatPoint centre = object->GetPosition();
        const FloatPoint extent = object->GetSize();
        const float reach = 0.75f * std::max(std::fabs(extent.x), std::fabs(extent.y)) + 8.0f;
        const bool sized = reach > 8.5f;
        const auto from = [&](float c)
        { return sized ? std::max(2, 2 + 4 * (std::int32_t(c - reach) / 4)) : 2; };
        const auto to = [&](float c, std::uint32_t limit)
        { return sized ? std::min(std::int32_t(limit), std::int32_t(c + reach)) : std::int32_t(limit); };
        std::vector<FloatPoint> clear;
        int hits = 0;
        for (std::int32_t y = from(centre.y); y < to(centre.y, size.height); y += 4)
            for (std::int32_t x = from(centre.x); x < to(centre.x, size.width); x += 4)
                if (object->HitTest(x, y))
                {
                    ++hits;
                    const FloatPoint screen = TopView()->SceneToScreen({float(x), float(y)});
                    if (!UnderInterface(screen))
                        clear.push_back(screen);
                }
        if (hits == 0)
            way.problem = "nothing of it takes the pointer";
        else if (clear.empty())
            way.problem = "all of it lies under the interface";
        else
        {
            FloatPoint middle{0, 0};
            for (const FloatPoint& p : clear)
                middle = {middle.x + p.x / float(clear.size()), middle.y + p.y / float(clear.size())};
            way.at = clear.front();
            for (const FloatPoint& p : clear)
                if (std::hypot(p.x - middle.x, p.y - middle.y) <
                    std::hypot(way.at.x - middle.x, way.at.y - middle.y))
                    way.at = p;
            way.pressable = true;
        }
        return way;
    }
    Way PointWay(const std::string& what, FloatPoint at) const
    {
        Way way{what, !UnderInterface(at), at, {}};
        if (!way.pressable)
            way.problem = "under the interface";
        return way;
    }

    // Everything of the top scene that may lead out of it, the plain passages first.
    std::vector<Way> WaysOut() const
    {
        std::vector<Way> ways;
        qe::CScene& scene = *Top();
        const std::string here(scene.GetId().View());
        const std::vector<qe::scripts::CBlockBase*> blocks = hall::BlocksOf(scene);
        for (const qe::scripts::CBlockBase* block : blocks)
            if (const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block))
                if (door->IsActive() && here != door->GetTargetSceneName() && door->GetObject() != nullptr)
                {
                    ways.push_back(ObjectWay("the passage " + std::string(door->GetObject()->GetId().View()) +
                                                 " to " + door->GetTargetSceneName(),
                                             door->GetObject()));
                    ways.back().passage = true;
                }
        const CNavigationArrows& arrows = Hud().GetArrows();
        for (std::int32_t i = 0; i < arrows.GetArrowCount(); ++i)
        {
            const CNavigationArrows::Arrow& arrow = arrows.GetArrows()[i];
            if (arrow.shown != 0 && arrow.block != nullptr && arrow.target != nullptr)
                ways.push_back(PointWay("the arrow to " + std::string(arrow.target->GetId().View()),
                                        TopView()->SceneToScreen({arrow.x, arrow.y})));
        }
        if (const auto* mini = dynamic_cast<const CMinisceneView*>(TopView()))
            if (!mini->IsFrameless())
            {
                const FloatRect close = mini->GetCloseRect();
                ways.push_back(
                    PointWay("the close button", {close.x + close.width / 2, close.y + close.height / 2}));
            }
        for (const qe::scripts::CBlockBase* block : blocks)
            if (const auto* minigame = dynamic_cast<const qe::scripts::CMinigameBlock*>(block))
            {
                if (minigame->IsDone())
                    continue;
                for (std::uint32_t a = 0; a < minigame->GetArgumentCount(); ++a)
                    if (qe::CSceneObject* named = scene.FindObject(minigame->GetArguments()[a].value))
                        ways.push_back(ObjectWay("the puzzle's " +
                                                     std::string(minigame->GetArguments()[a].name.View()) +
                                                     " " + std::string(named->GetId().View()),
                                                 named));
            }
        CMinigameManager& manager = Window()->GetMinigameManager();
        for (std::uint32_t i = 0; i < manager.GetHeldCount(); ++i)
            if (const auto* list = dynamic_cast<const CHog*>(manager.GetHeld(i)))
                if (list->GetScene() == &scene && list->GetList().IsPanelShown())
                {
                    const HogCompletionPanel& panel = list->GetList().GetPanel();
                    ways.push_back(
                        PointWay("the list panel's button",
                                 TopView()->SceneToScreen(
                                     {float(panel.GetButtonLeft() + panel.GetButtonWidth() / 2),
                                      float(panel.GetButtonTop() + panel.GetButtonHeight() / 2)})));
                }
        for (const qe::scripts::CBlockBase* block : blocks)
            if (const auto* action = dynamic_cast<const qe::scripts::CActionBlock*>(block))
                if (action->IsActive() && action->GetActiveObject().View().empty() &&
                    action->GetObject() != nullptr)
                    ways.push_back(
                        ObjectWay("the action on " + std::string(action->GetObject()->GetId().View()),
                                  action->GetObject()));
        return ways;
    }

    // How plainly the frame shows something on an object's press shape: the points of it, on a
    // grid of a window pixel of the small screen, clear of the interface (what lies under the
    // interface is the interface's picture), those of its outline, and those where the picture
    // changes sharply from a neighbour. A flat or gradient patch of backdrop has no sharp change;
    // a drawn thing has them along its rim and its marks, whether the shape lies within it or
    // around it.
    struct Sight
    {
        int points = 0;
        int outline = 0;
        int edges = 0;
        std::string cut; // a text the press shape's outline runs through, if any
        bool Seen() const { return points > 0 && edges >= kFewestEdges && edges * 4 >= outline; }
        std::string Describe() const
        {
            return std::to_string(edges) + " sharp points on its " + std::to_string(points) +
                   " points (outline " + std::to_string(outline) + ")";
        }
    };
    static constexpr int kGrid = 2;
    static constexpr int kSharp = 24; // a channel's step between neighbours a filtered gradient never makes
    static constexpr int kFewestEdges = 8;

    // The grid points of the screen where an object takes the press, clear of the interface.
    struct Shape
    {
        int x0 = 0, y0 = 0, columns = 0, rows = 0;
        std::vector<char> inside;
        bool In(int c, int r) const
        {
            return c >= 0 && r >= 0 && c < columns && r < rows && inside[std::size_t(r * columns + c)] != 0;
        }
        bool InAt(float x, float y) const
        {
            return int(x) >= x0 && int(y) >= y0 && In((int(x) - x0) / kGrid, (int(y) - y0) / kGrid);
        }
    };
    Shape ShapeOnScreen(qe::CSceneObject& object, const std::vector<FloatRect>& hud) const
    {
        const qe::CSceneView& view = *TopView();
        const InterfaceClear::Box box = InterfaceClear::Around(object);
        const FloatPoint a = view.SceneToScreen({box.left, box.top});
        const FloatPoint b = view.SceneToScreen({box.right, box.bottom});
        Shape shape;
        shape.x0 = std::max(0, int(std::min(a.x, b.x)) / kGrid * kGrid - kGrid);
        shape.y0 = std::max(0, int(std::min(a.y, b.y)) / kGrid * kGrid - kGrid);
        const int x1 = std::min(1280, int(std::max(a.x, b.x)) + 2 * kGrid);
        const int y1 = std::min(800, int(std::max(a.y, b.y)) + 2 * kGrid);
        shape.columns = std::max(0, (x1 - shape.x0) / kGrid + 1);
        shape.rows = std::max(0, (y1 - shape.y0) / kGrid + 1);
        shape.inside.assign(std::size_t(shape.columns * shape.rows), 0);
        for (int r = 0; r < shape.rows; ++r)
            for (int c = 0; c < shape.columns; ++c)
            {
                const FloatPoint screen{float(shape.x0 + c * kGrid), float(shape.y0 + r * kGrid)};
                const FloatPoint scene = view.ScreenToScene(screen);
                shape.inside[std::size_t(r * shape.columns + c)] =
                    object.HitTest(std::int32_t(std::lround(scene.x)), std::int32_t(std::lround(scene.y))) &&
                            !Under(hud, screen)
                        ? 1
                        : 0;
            }
        return shape;
    }

    Sight Sighted(const DrawnFrame& frame, qe::CSceneObject& object) const
    {
        Sight sight;
        const std::vector<FloatRect> hud = InterfaceRects();
        const Shape shape = ShapeOnScreen(object, hud);
        // The design maps onto the window linearly; the search DrawnFrame::At makes for the pixel
        // a press lands on costs far more than the walk can spend on each point.
        const gui::ViewRect& window = s_App->GetGuiManager().GetViewRect();
        const auto pixel = [&](int x, int y)
        {
            const int px = int(std::floor(window.x + float(x) * window.width / 1280.0f));
            const int py = int(std::floor(window.y + float(y) * window.height / 800.0f));
            return px >= 0 && py >= 0 && std::uint32_t(px) < frame.width && std::uint32_t(py) < frame.height
                       ? frame.pixels[std::size_t(py) * frame.width + std::size_t(px)] & 0xFFFFFFu
                       : DrawnFrame::kOutside;
        };
        const auto step = [](std::uint32_t p, std::uint32_t q)
        {
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            return most;
        };
        for (int r = 0; r < shape.rows; ++r)
            for (int c = 0; c < shape.columns; ++c)
            {
                if (!shape.In(c, r))
                    continue;
                ++sight.points;
                const int x = shape.x0 + c * kGrid;
                const int y = shape.y0 + r * kGrid;
                const std::uint32_t here = pixel(x, y);
                bool rim = false;
                bool sharp = false;
                for (const auto& [dc, dr] :
                     {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                {
                    rim = rim || !shape.In(c + dc, r + dr);
                    const std::uint32_t there = pixel(x + dc * kGrid, y + dr * kGrid);
                    sharp = sharp || (there != DrawnFrame::kOutside && step(here, there) >= kSharp);
                }
                sight.outline += rim ? 1 : 0;
                sight.edges += sharp ? 1 : 0;
            }
        sight.cut = CutText(shape, hud);
        return sight;
    }

    // A text wholly on the shape labels it and one wholly beside it is another's; a text the
    // outline runs through is partly covered by the way's art, or half of it takes a press it does
    // not name. What lies under the interface is the interface's.
    static std::string CutText(const Shape& shape, const std::vector<FloatRect>& hud)
    {
        for (const Recorded& text : s_Texts)
        {
            const FloatRect box = DesignBox(text);
            int on = 0;
            int off = 0;
            for (float y = box.y + kGrid / 2.0f; y < box.y + box.height; y += kGrid)
                for (float x = box.x + kGrid / 2.0f; x < box.x + box.width; x += kGrid)
                    if (!Under(hud, {x, y}))
                        (shape.InAt(x, y) ? on : off) += 1;
            if (on > 0 && off > 0)
                return WideToUtf8(text.text);
        }
        return {};
    }

    // The texts the room's frame drew, where they lie on the screen.
    static inline std::vector<Recorded> s_Texts;
    // The room as it stands, the pointer left out: it lies where the last press took it.
    static DrawnFrame RoomFrame()
    {
        s_Recorded.clear();
        s_Record = true;
        DrawnFrame frame = DrawFrameWithoutPointer();
        s_Record = false;
        s_Texts = s_Recorded;
        return frame;
    }
    // A way the room draws (the interface draws its own) shows something where it takes the press.
    void ExpectDrawn(const DrawnFrame& frame, const Way& way, const std::string& room,
                     const std::string& state)
    {
        if (!way.pressable || way.object == nullptr)
            return;
        const Sight sight = Sighted(frame, *way.object);
        EXPECT_TRUE(sight.Seen()) << Window()->GetLevel()->GetName().View() << ": " << room << " (" << state
                                  << "): " << way.what
                                  << " is not drawn where it takes the press: " << sight.Describe();
        EXPECT_EQ(sight.cut, "") << Window()->GetLevel()->GetName().View() << ": " << room << " (" << state
                                 << "): the press shape of " << way.what << " runs through a text";
    }
    // The places a carried thing is put on, as the puzzles' and scenes' classes bind them by name:
    // a tool's "area_end", a piece's or a picture's "areaPut<n>" ("AreaPut<n>", "areaPutLamp"), a
    // shelf's "put_<n>". Something must show each: what stands there, or the backdrop's art.
    static bool IsPlace(std::string_view id)
    {
        const auto starts = [&](std::string_view prefix)
        {
            if (id.size() < prefix.size())
                return false;
            for (std::size_t i = 0; i < prefix.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(id[i])) != prefix[i])
                    return false;
            return true;
        };
        return id == "area_end" || starts("areaput") ||
               (starts("put_") && id.size() > 4 && std::isdigit(static_cast<unsigned char>(id[4])) != 0);
    }
    // An area smaller than this either way marks a point (where a picture is shown), not a place
    // a player aims at.
    static constexpr float kSmallestPlace = 8.0f;
    void ExpectPlacesDrawn(const DrawnFrame& frame, const std::string& room, const std::string& state)
    {
        // Once its puzzle is over nothing is put anywhere, and its closing words may stand there.
        bool playing = false;
        for (const qe::scripts::CBlockBase* block : hall::BlocksOf(*Top()))
            if (const auto* minigame = dynamic_cast<const qe::scripts::CMinigameBlock*>(block))
                playing = playing || !minigame->IsDone();
        if (!playing)
            return;
        constexpr std::uint16_t kOff =
            qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled | qe::CSceneObject::kInactive;
        const auto place = [&](qe::CSceneObject& object, const std::string& path)
        {
            const auto* area = dynamic_cast<const qe::CAreaObject*>(&object);
            if (area == nullptr || (object.GetState() & kOff) != 0 || !IsPlace(object.GetId().View()))
                return;
            const qe::CAreaObject::Bounds b = area->GetBounds();
            if (b.right - b.left < kSmallestPlace || b.bottom - b.top < kSmallestPlace)
                return;
            const Sight sight = Sighted(frame, object);
            EXPECT_TRUE(sight.Seen())
                << Window()->GetLevel()->GetName().View() << ": " << room << " (" << state << "): the place "
                << path << " is not drawn: " << sight.Describe();
            EXPECT_EQ(sight.cut, "") << Window()->GetLevel()->GetName().View() << ": " << room << " ("
                                     << state << "): the place " << path << " runs through a text";
        };
        for (const auto& object : Top()->GetObjects())
        {
            const std::string id(object->GetId().View());
            place(*object, id);
            if (object->GetType() == qe::CSceneObject::kTypeGroup && (object->GetState() & kOff) == 0)
                for (const auto& child : static_cast<qe::CGroupObject&>(*object).GetChildren())
                    place(*child, id + "." + std::string(child->GetId().View()));
        }
    }

    // A press on the way, through the window; true when it took the player out of the room. The
    // say band or a tip may take a first press, as it does a player's: a second one follows.
    bool Leaves(const Way& way, const std::string& room, std::uint32_t miniscenes)
    {
        const auto left = [&]
        { return TopScene() != room || Window()->GetSceneStack().GetMinisceneCount() < miniscenes; };
        for (int press = 0; press < 2 && !left(); ++press)
        {
            ScreenClick(int(way.at.x), int(way.at.y));
            StepUntil(left, 90);
        }
        return left();
    }

    // The scene opened as a passage opens it, its opening script run; false when it does not stay
    // on top (its opening leads on by itself).
    bool Enter(const std::string& id)
    {
        Window()->GetSceneStack().OpenSceneByName(NameKey(id.c_str()));
        StepUntil([&] { return TopScene() == id && Window()->GetSceneStack().IsZoomSettled(); }, 120);
        SettleScript();
        return TopScene() == id;
    }

    // A room the player can still be taken to: the level's start, or the target of an open passage
    // of another room (the arrows take those passages too).
    static bool Reachable(const qe::CLevel& level, const std::string& room)
    {
        if (level.GetStartScene() != nullptr && room == level.GetStartScene()->GetId().View())
            return true;
        for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
            if (const qe::CScene* scene = level.GetScene(s);
                scene != nullptr && room != scene->GetId().View())
                for (const qe::scripts::CBlockBase* block : hall::BlocksOf(*scene))
                    if (const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block))
                        if (door->IsActive() && room == door->GetTargetSceneName())
                            return true;
        return false;
    }

    // Every scene of the running level entered and left by the first of its ways out that leaves it.
    // As the level starts every room is walked in its first state, whenever the story opens it;
    // later only the rooms a passage still leads to, since a closed room's state is never met.
    void WalkEveryRoom(const std::string& state, bool onlyReachable)
    {
        const qe::CLevel& level = *Window()->GetLevel();
        for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
        {
            const qe::CScene* scene = level.GetScene(s);
            if (scene == nullptr)
                continue;
            const std::string room(scene->GetId().View());
            SCOPED_TRACE(room + ", " + state);
            if (onlyReachable && !Reachable(level, room))
                continue;
            if (!Enter(room))
                continue;
            const std::uint32_t miniscenes = Window()->GetSceneStack().GetMinisceneCount();
            const DrawnFrame frame = RoomFrame();
            const std::vector<Way> ways = WaysOut();
            for (const Way& way : ways)
                if (way.passage)
                    ExpectDrawn(frame, way, room, state);
            ExpectPlacesDrawn(frame, room, state);
            std::string tried;
            bool out = false;
            for (const Way& way : ways)
            {
                if (TopScene() != room)
                    break;
                if (!way.pressable)
                {
                    tried += "\n  " + way.what + ": " + way.problem;
                    continue;
                }
                if (Leaves(way, room, miniscenes))
                {
                    if (!way.passage)
                        ExpectDrawn(frame, way, room, state);
                    out = true;
                    break;
                }
                tried += "\n  " + way.what + ": a press there leaves nothing";
            }
            if (!out)
                ADD_FAILURE() << level.GetName().View() << ": " << room << " (" << state << ") has no way out"
                              << (tried.empty() ? std::string(": it offers none") : ":" + tried);
            SettleScript();
        }
    }

    // Every puzzle and scene of the level completed, each as its minigame block's completion does
    // it, while the player stands in the level's start scene; the rooms' completion scripts run.
    void CompleteEveryRoom()
    {
        const qe::CLevel& level = *Window()->GetLevel();
        const std::string start(level.GetStartScene()->GetId().View());
        for (std::int32_t s = 0; s < level.GetSceneCount(); ++s)
            if (const qe::CScene* scene = level.GetScene(s))
                for (qe::scripts::CBlockBase* block : hall::BlocksOf(*scene))
                    if (auto* minigame = dynamic_cast<qe::scripts::CMinigameBlock*>(block))
                        if (!minigame->IsDone())
                        {
                            SCOPED_TRACE(scene->GetId().View());
                            Enter(start);
                            minigame->Execute();
                            EXPECT_TRUE(StepUntil([&] { return minigame->IsDone(); }, 30));
                            PlayOn();
                        }
    }
    // The frames a completion's script takes, a take popup confirmed on the way.
    void PlayOn()
    {
        for (int frame = 0; frame < 600; ++frame)
        {
            if (Hud().GetMode() == CInterface::kModeTakePopup && frame % 40 == 39)
                ScreenClick(640, 400);
            if (!Window()->GetSceneStack().IsScriptRunning() && Hud().GetMode() != CInterface::kModeTakePopup)
                break;
            Step();
        }
        SettleScript();
    }
};

TEST_F(RoomExits, EveryRoomOfEveryLevelHasAWayOutBeforeAndAfterItsCompletion)
{
    PlayLevel(0);
    int levels = 0;
    for (int index = 0; Window()->StartLevelByIndex(index); ++index)
    {
        ++levels;
        Frames(10);
        CloseSayBoxAt(640, 20);
        ASSERT_NO_FATAL_FAILURE(WalkEveryRoom("as the level starts", false));
        ASSERT_NO_FATAL_FAILURE(CompleteEveryRoom());
        ASSERT_NO_FATAL_FAILURE(WalkEveryRoom("every puzzle and scene completed", true));
    }
    EXPECT_GT(levels, 0);
}
} // namespace
} // namespace hx::game::test
