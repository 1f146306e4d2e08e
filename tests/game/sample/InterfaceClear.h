#pragma once

// Whether what the top room draws and takes presses on lies inside the screen and clear of the
// interface as it is drawn now: the side panel, the inventory strip or the minigame bar with its
// skip, and the hint button where it shows, each where the part itself draws it. An object's place
// is read from the running scene, not from its file: where a puzzle has moved, grown or turned it,
// and only where it has pixels (its hit test, which reads the drawn picture's alpha). A room's
// backdrop is left out, as is an object its scene marks with the interface parts it may lie under
// (the content's "interface_overlap"; its word "screen" lets the object run over the screen's edge,
// as a chain hanging from above does), and so is one wholly off the screen, parked there unseen.
// Where asked, the say band counts too while it shows a line: right after a solve its message
// stays up until the next press, over whatever room the solve went back to. Where the interface
// offers the inventory, the band counts always but while a script runs: a held item pressed on
// nothing gets a line there, at any time, as tall as the tallest of those lines lays out.

#include "engine/graphics/StringTable.h"
#include "game/GameWindow.h"
#include "game/SceneViewStack.h"
#include "game/interface/HintButton.h"
#include "game/interface/Interface.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/SayBoxPanel.h"
#include "game/interface/SidePanel.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace hx::game::test
{
class InterfaceClear
{
public:
    // quest: the built quest file, whose objects keep the marks the content gives them.
    explicit InterfaceClear(const std::filesystem::path& quest) { ReadOptOuts(quest); }

    // Adds a failure per object and part it has pixels under, and per object the screen's edge
    // cuts; when names the state of the room.
    void Expect(CGameWindow& window, const std::string& when, bool sayBand = false) const
    {
        for (const std::string& finding : Findings(window, when, sayBand))
            ADD_FAILURE() << finding;
    }
    // The same, as the failures' messages, for a check made where failures are not heard.
    std::vector<std::string> Findings(CGameWindow& window, const std::string& when, bool sayBand) const
    {
        std::vector<std::string> findings;
        const qe::CSceneView* view = window.GetSceneStack().GetTopView();
        if (view == nullptr || view->GetScene() == nullptr)
            return findings;
        const qe::CScene& scene = *view->GetScene();
        // The interface stands on the screen; a close-up's objects stand in its zoomed scene.
        CInterface& hud = window.GetInterface();
        std::vector<Part> parts = PartsShown(hud);
        const CSayBoxPanel& say = hud.GetSayBox();
        FloatRect band{};
        if (sayBand && !say.GetSayText().empty())
            band = say.GetSayBandRect();
        // While a script runs the player's presses wait, so no held item's line can come.
        const std::int32_t mode = hud.GetMode();
        if (!window.IsScriptRunning() &&
            (mode == CInterface::kModePlay || mode == CInterface::kModePlayNoArrows ||
             mode == CInterface::kModeMinigameInventory))
            if (const FloatRect held = HeldItemBand(hud.GetSayBox()); held.height > band.height)
                band = held;
        if (band.height > 0)
            parts.push_back({"say_band", "the say band", band});
        for (Part& part : parts)
            part.box = InScene(*view, part.box);
        const FloatRect screen = InScene(*view, FloatRect{0, 0, kWidth, kHeight});
        for (const auto& object : scene.GetObjects())
            Object(*object, std::string(scene.GetId().View()), {}, parts, screen, when, findings);
        return findings;
    }

    struct Box
    {
        float left, top, right, bottom;
    };
    // The box the object can draw in: its place, size and turn as play has left them.
    static Box Around(const qe::CSceneObject& object)
    {
        if (const auto* area = dynamic_cast<const qe::CAreaObject*>(&object))
        {
            const qe::CAreaObject::Bounds b = area->GetBounds();
            return {b.left, b.top, b.right, b.bottom};
        }
        const FloatPoint at = object.GetPosition();
        const FloatPoint size = object.GetSize();
        const float c = std::fabs(std::cos(object.GetAngle()));
        const float s = std::fabs(std::sin(object.GetAngle()));
        const float halfW = (size.x * c + size.y * s) / 2;
        const float halfH = (size.x * s + size.y * c) / 2;
        return {at.x - halfW, at.y - halfH, at.x + halfW, at.y + halfH};
    }

    // The design screen.
    static constexpr float kWidth = 1280.0f;
    static constexpr float kHeight = 800.0f;
    // An object this large is the room's picture behind everything, as the content build has it.
    static constexpr float kBackdrop = 512000.0f;
    // The spacing of the points looked at: finer than any piece, coarse enough to stay cheap.
    static constexpr float kStep = 3.0f;

private:
    struct Part
    {
        std::string id; // as the content's "interface_overlap" names it
        std::string name;
        FloatRect box;
    };

    static std::vector<Part> PartsShown(CInterface& hud)
    {
        std::vector<Part> parts;
        const std::int32_t mode = hud.GetMode();
        if (mode == CInterface::kModeHidden)
            return parts;
        const CSidePanel& side = hud.GetSidePanel();
        parts.push_back({"side_panel", "the side panel", side.GetLeftBox()});
        parts.push_back({"side_panel", "the side panel's diary button", side.GetDiaryBox()});
        parts.push_back({"side_panel", "the side panel's menu button", side.GetMenuBox()});
        parts.push_back({"side_panel", "the side panel's cabinet button", side.GetCabinetBox()});
        const bool minigame = mode == CInterface::kModeMinigame || mode == CInterface::kModeMinigameInventory;
        if (minigame)
        {
            parts.push_back({"bar", "the minigame bar", hud.GetMinigamePanel().GetPanelRect()});
            parts.push_back({"bar", "the minigame bar's skip", hud.GetMinigamePanel().GetSkipRect()});
            // A minigame that lets the inventory be used shows the strip with its task button.
            if (mode == CInterface::kModeMinigameInventory)
                parts.push_back(
                    {"inventory", "the inventory's task button", hud.GetInventory().GetTaskRect()});
        }
        else if (mode == CInterface::kModePlay || mode == CInterface::kModePlayNoArrows)
        {
            parts.push_back({"inventory", "the inventory strip", hud.GetInventory().GetPanelRect()});
            parts.push_back({"inventory", "the inventory's task button", hud.GetInventory().GetTaskRect()});
        }
        const CHintButton& hint = hud.GetHintButton();
        if (hint.IsEnabled())
        {
            parts.push_back({"hint", "the hint button's frame", hint.GetFrameRect()});
            parts.push_back({"hint", "the hint button", hint.GetButtonRect()});
        }
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [](const Part& part)
                                   { return !(part.box.width > 0 && part.box.height > 0); }),
                    parts.end());
        return parts;
    }

    // The band of the tallest line a held item pressed on nothing gets, laid out by the band
    // itself; what it shows is put back.
    static FloatRect HeldItemBand(CSayBoxPanel& say)
    {
        const std::u16string shown(say.GetSayText());
        FloatRect tallest{};
        for (const std::int32_t id : CSceneViewStack::kNothingHappensTexts)
            if (const WChar* text = CStringTable::Instance().GetString(id))
            {
                say.SetText(WStringView(text));
                if (say.GetSayBandRect().height > tallest.height)
                    tallest = say.GetSayBandRect();
            }
        say.SetText(shown);
        return tallest;
    }

    void Object(const qe::CSceneObject& object, const std::string& scene, std::set<std::string> allowed,
                const std::vector<Part>& parts, const FloatRect& screen, const std::string& when,
                std::vector<std::string>& findings) const
    {
        if (object.GetState() &
            (qe::CSceneObject::kInactive | qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled))
            return;
        const std::string id(object.GetId().View());
        if (const auto marked = m_OptOuts.find(id); marked != m_OptOuts.end())
            allowed.insert(marked->second.begin(), marked->second.end());
        if (const auto* group = dynamic_cast<const qe::CGroupObject*>(&object))
        {
            for (const auto& child : group->GetChildren())
                Object(*child, scene, allowed, parts, screen, when, findings);
            return;
        }
        if (object.GetType() == qe::CSceneObject::kTypeVideo)
            return;
        const Box box = Around(object);
        if ((box.right - box.left) * (box.bottom - box.top) >= kBackdrop)
            return;
        if (box.right <= screen.x || box.left >= screen.x + screen.width || box.bottom <= screen.y ||
            box.top >= screen.y + screen.height)
            return;
        auto& hit = const_cast<qe::CSceneObject&>(object);
        const std::string path = scene + "/" + id;
        for (const Part& part : parts)
        {
            if (allowed.count(part.id) != 0)
                continue;
            const Box under{std::max(box.left, part.box.x), std::max(box.top, part.box.y),
                            std::min(box.right, part.box.x + part.box.width),
                            std::min(box.bottom, part.box.y + part.box.height)};
            Box drawn;
            if (Pixels(hit, under, drawn))
                findings.push_back(when + ": " + path + " has pixels under " + part.name + " at " +
                                   Describe(drawn) + " (" + part.name + ": " + Describe(part.box) + ")");
        }
        if (allowed.count("screen") != 0)
            return;
        // Cut by the screen's edge: the strips of its box beyond each edge.
        const float right = screen.x + screen.width;
        const float bottom = screen.y + screen.height;
        const Box beyond[] = {{box.left, box.top, std::min(box.right, screen.x), box.bottom},
                              {std::max(box.left, right), box.top, box.right, box.bottom},
                              {box.left, box.top, box.right, std::min(box.bottom, screen.y)},
                              {box.left, std::max(box.top, bottom), box.right, box.bottom}};
        for (const Box& strip : beyond)
        {
            Box drawn;
            if (Pixels(hit, strip, drawn))
            {
                findings.push_back(when + ": " + path + " is cut by the screen's edge at " + Describe(drawn));
                break;
            }
        }
    }

    static FloatRect InScene(const qe::CSceneView& view, const FloatRect& box)
    {
        const FloatPoint a = view.ScreenToScene({box.x, box.y});
        const FloatPoint b = view.ScreenToScene({box.x + box.width, box.y + box.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }

    // The bounds of the points of the box the object takes a press on; false for none.
    static bool Pixels(qe::CSceneObject& object, const Box& box, Box& drawn)
    {
        bool any = false;
        for (float y = std::floor(box.top); y < box.bottom; y += kStep)
            for (float x = std::floor(box.left); x < box.right; x += kStep)
                if (object.HitTest(std::int32_t(x), std::int32_t(y)))
                {
                    drawn = any ? Box{std::min(drawn.left, x), std::min(drawn.top, y),
                                      std::max(drawn.right, x), std::max(drawn.bottom, y)}
                                : Box{x, y, x, y};
                    any = true;
                }
        return any;
    }

    static std::string Describe(const Box& box)
    {
        std::ostringstream out;
        out << "x " << box.left << ".." << box.right << ", y " << box.top << ".." << box.bottom;
        return out.str();
    }
    static std::string Describe(const FloatRect& box)
    {
        return Describe(Box{box.x, box.y, box.x + box.width, box.y + box.height});
    }

    // Object ids and the parts they may lie under; a group's mark holds for its members.
    void ReadOptOuts(const std::filesystem::path& quest)
    {
        std::ifstream file(quest);
        std::stringstream text;
        text << file.rdbuf();
        const std::string xml = text.str();
        EXPECT_FALSE(xml.empty()) << quest << " is read";
        const std::string mark = " interface_overlap=\"";
        for (std::size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at + 1))
        {
            const std::size_t open = xml.rfind('<', at);
            const std::size_t name = xml.find(" id=\"", open);
            if (open == std::string::npos || name == std::string::npos || name > xml.find('>', open))
                continue;
            const std::size_t nameEnd = xml.find('"', name + 5);
            const std::size_t partsEnd = xml.find('"', at + mark.size());
            std::istringstream words(xml.substr(at + mark.size(), partsEnd - at - mark.size()));
            std::set<std::string>& parts = m_OptOuts[xml.substr(name + 5, nameEnd - name - 5)];
            for (std::string word; words >> word;)
                parts.insert(word);
        }
    }

    std::map<std::string, std::set<std::string>> m_OptOuts;
};
} // namespace hx::game::test
