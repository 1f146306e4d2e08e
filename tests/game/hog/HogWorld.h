#pragma once

// The world a hidden-object scene is played in by its tests: a real level from quest XML with a
// hall and the scene under test, the real registry and manager, real textures (the list panel,
// the completion panel and its button among them) on a hidden OpenGL window of the design size,
// an engine clock stepped in 16 ms frames and the pointer through the manager's input routes.
// The scene's block, once done, shows its "prize".

#include "qe/Scene.h"
#include "tests/game/MinigameWorldBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace hogworld
{
// The list panel is 1280 x 150: its clickable part starts at y 700.
constexpr int kPanelHeight = 150;
// The completion panel 400 x 300 and its four-frame button 400 x 40 (frames 100 wide): in the
// middle of the 1280 x 800 screen, the background's corner is at (440, 250) and the button spans
// x 649..748, y 268..307.
constexpr float kButtonX = 700.0f;
constexpr float kButtonY = 285.0f;
} // namespace hogworld

inline int g_HogGuid = 0;

inline std::string Attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

// An image centred on (x, y), w x h, state word flags, hint text when not empty.
inline std::string HogImage(const std::string& id, float x, float y, float w = 60, float h = 60,
                            const std::string& hint = "", int flags = 0, const char* image = "white")
{
    return "<image" + Attr("id", id) + Attr("guid", "HI" + std::to_string(++g_HogGuid)) +
           Attr("image_id", image) + " color=\"#255 255 255 255\"" +
           Attr("offset", std::to_string(x) + " " + std::to_string(y)) +
           Attr("size", std::to_string(w) + " " + std::to_string(h)) +
           (hint.empty() ? "" : Attr("hint", hint)) +
           (flags != 0 ? Attr("object_flags", std::to_string(flags)) : "") + "/>";
}

// A rectangle area from (x0, y0) to (x1, y1).
inline std::string HogArea(const std::string& id, float x0, float y0, float x1, float y1,
                           const std::string& hint = "", int flags = 0)
{
    auto point = [](float x, float y)
    { return "<point offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>"; };
    return "<area" + Attr("id", id) + Attr("guid", "HA" + std::to_string(++g_HogGuid)) +
           (hint.empty() ? "" : Attr("hint", hint)) +
           (flags != 0 ? Attr("object_flags", std::to_string(flags)) : "") + ">" + point(x0, y0) +
           point(x1, y0) + point(x1, y1) + point(x0, y1) + "</area>";
}

inline std::string HogGroup(const std::string& id, const std::string& children, const std::string& hint = "",
                            int flags = 0)
{
    return "<group" + Attr("id", id) + Attr("guid", "HG" + std::to_string(++g_HogGuid)) +
           (hint.empty() ? "" : Attr("hint", hint)) +
           (flags != 0 ? Attr("object_flags", std::to_string(flags)) : "") + ">" + children + "</group>";
}

class HogWorld : public MinigameWorldBase<HogWorld>
{
public:
    // A level "town": the hall (start) and the scene sceneId holding objects and a minigame block
    // "game" of the minigame with the argument pairs, whose completion shows "prize".
    void Start(const char* minigame, const std::string& objects,
               const std::vector<std::pair<std::string, std::string>>& arguments = {},
               const char* sceneId = "puzzle", const std::string& blocks = "")
    {
        m_SceneId = sceneId;
        std::string args;
        for (const auto& [key, value] : arguments)
            args += "<a" + Attr("key", key) + Attr("value", value) + "/>";
        LoadQuest(
            "<Structure><level id=\"town\"><scene id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
            "<scene id=\"" +
            m_SceneId + "\" guid=\"S2\" size=\"1280 800\"/></level></Structure>\n" +
            "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>\n"
            "<scene_content guid=\"S2\"><objects>" +
            objects + HogImage("prize", 20, 20, 8, 8, "", 2) +
            "</objects><scripts><minigame_block id=\"game\" guid=\"M1\" minigame=\"" + minigame + "\">" +
            (args.empty() ? "" : "<arguments>" + args + "</arguments>") +
            "</minigame_block><auto_action_block id=\"after\" guid=\"A1\"><unblock_inputs><i guid=\"M1\"/>"
            "</unblock_inputs><commands><show object=\"prize\"/></commands></auto_action_block>" +
            blocks + "</scripts></scene_content>\n");
        NewLevel();
    }

    // The level made again, as a new game or a load makes it; the scene under test is shown.
    void NewLevel() { NewLevelShowing(m_SceneId.c_str()); }

    // The minigames first; a press none takes goes on to the scene's own script, as in the game.
    bool Down(int x, int y) override
    {
        if (m_Manager->OnClick(x, y))
            return true;
        if (qe::CScene* scene = m_View.GetScene())
            scene->Click(x, y, "");
        return false;
    }

    bool PrizeShown() { return !Hidden(*m_Level, (m_SceneId + "/prize").c_str()); }
    qe::CSceneObject* Object(const char* id) const
    {
        return m_Level->FindScene(NameKey(m_SceneId.c_str()))->FindObject(NameKey(id));
    }
    std::uint16_t StateOf(const char* id) const
    {
        const qe::CSceneObject* object = Object(id);
        return object != nullptr ? object->GetState() : 0xFFFF;
    }

    std::string m_SceneId = "puzzle";

private:
    friend class MinigameWorldBase<HogWorld>;

    static void AddImages()
    {
        AddImage("white", 8, 8, 0xFFFFFFFFu);
        AddImage("blue", 8, 8, 0xFF0000FFu);
        AddImage("screens_hog_menu_hog", 64, hogworld::kPanelHeight, 0xFF404040u);
        AddImage("screens_hog_backgound", 400, 300, 0xFF806040u);
        AddImage("screens_hog_button_hog", 400, 40, 0xFF00FF00u);
        AddImage("hogs_hoginventary", 600, 100, 0xFF303030u);
        AddImage("windows_miniframe_miniframe", 48, 48, 0xFF802080u);
        AddImage("windows_miniframe_button_closed_normal", 40, 40, 0xFF00C000u);
        AddImage("windows_miniframe_button_closed_on", 40, 40, 0xFFC0C0C0u);
        AddImage("windows_miniframe_button_closed_press", 40, 40, 0xFF606060u);
        AddImage("minigame_inventory_mg_panel", 600, 100, 0xFF404040u);
        AddImage("hogs_hog_kareta_ptithka", 16, 16, 0xFFFFFF00u);
        AddImage("wide", 32, 16, 0xFFFF0000u);
        AddImage("tall", 16, 32, 0xFF00FF00u);
    }

    static void AddImage(const std::string& name, int w, int h, std::uint32_t colour)
    {
        AddPixels(name, w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), colour));
    }
};
} // namespace hx::game::test
