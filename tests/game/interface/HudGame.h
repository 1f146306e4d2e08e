#pragma once

// A game for HUD tests: the game's fixture quest replaced by one hall ("hall0" of "Block_0") with a
// key the script hands over through the take-item popup, a chest that wants the key, a lamp that
// only remarks on it, twenty-one small items in a row along the top (the last taken straight into
// the inventory by a click), an area and a bag (a group shown by its "__inv" child), and an empty
// framed miniscene ("drawer") to open over the hall; the HUD's
// images as solid colours of their own, so a frame read back tells which part drew where.

#include "game/commands/GameCommands.h"
#include "tests/game/GameWorld.h"

#include <string>

namespace hx::game::test
{
constexpr std::uint32_t kPanelColour = 0xFF203080;
constexpr std::uint32_t kRealPanelColour = 0xFF802030;
constexpr std::uint32_t kPopupColour = 0xFF806020;
constexpr std::uint32_t kKeyColour = 0xFFFFFF00;
constexpr std::uint32_t kChestColour = 0xFF8B4513;
constexpr std::uint32_t kLampColour = 0xFF00C0C0;
constexpr std::uint32_t kItemColour = 0xFFC000C0;
constexpr std::uint32_t kBagColour = 0xFF40FF40;
constexpr std::uint32_t kTaskBoxColour = 0xFF302010;
constexpr std::uint32_t kTargetsColour = 0xFF404040;
constexpr int kPanelWidth = 900;
constexpr int kPanelHeight = 170;
constexpr int kItems = 21;

inline void DeclareHudImages()
{
    if (!g_ExtraImages.empty())
        return;
    const std::pair<const char*, std::uint32_t> skins[] = {{"son", kPanelColour}, {"real", kRealPanelColour}};
    for (const auto& [skin, colour] : skins)
    {
        const std::string p = std::string("gui_gui_velmoria_") + skin + "_";
        g_ExtraImages.push_back({p + "inventar", kPanelWidth, kPanelHeight, colour});
        g_ExtraImages.push_back({p + "open", 20, 20, 0xFF00FF00});
        g_ExtraImages.push_back({p + "close", 20, 20, 0xFFFF0000});
        g_ExtraImages.push_back({p + "task", 60, 60, 0xFF00A000});
        g_ExtraImages.push_back({p + "hog", kPanelWidth, kPanelHeight, kTargetsColour});
        g_ExtraImages.push_back({p + "strelka_left", 30, 60, 0xFF606060});
        g_ExtraImages.push_back({p + "strelka_left_svet", 30, 60, 0xFFA0A0A0});
        g_ExtraImages.push_back({p + "strelka_right", 30, 60, 0xFF606060});
        g_ExtraImages.push_back({p + "strelka_right_svet", 30, 60, 0xFFA0A0A0});
    }
    g_ExtraImages.push_back({"gui_gui_velmoria_popup_fon", 400, 300, kPopupColour});
    g_ExtraImages.push_back({"gui_gui_velmoria_popup_knopk", 120, 40, 0xFF305030});
    g_ExtraImages.push_back({"gui_gui_velmoria_popup_knopk_naveden", 120, 40, 0xFF50A050});
    g_ExtraImages.push_back({"gui_gui_velmoria_popup_knopk_nazhat", 120, 40, 0xFF203020});
    g_ExtraImages.push_back({"gui_gui_velmoria_popup_ok", 40, 20, 0xFFF0F0F0});
    g_ExtraImages.push_back({"gui_gui_velmoria_fon_task", 500, 200, kTaskBoxColour});
    g_ExtraImages.push_back({"gui_gui_velmoria_dialog", 40, 20, 0xFF101010});
    g_ExtraImages.push_back({"item_key", 60, 60, kKeyColour});
    g_ExtraImages.push_back({"item_chest", 100, 100, kChestColour});
    g_ExtraImages.push_back({"item_lamp", 100, 100, kLampColour});
    g_ExtraImages.push_back({"item_small", 40, 40, kItemColour});
    g_ExtraImages.push_back({"item_bag", 50, 50, kBagColour});
    g_ExtraFonts = {"interface_real", "interface_son", "forum_18", "font_16"};
}

inline std::string Picture(const std::string& id, const std::string& guid, const std::string& image, int x,
                           int y, int w, int h)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\" image_id=\"" + image + "\" offset=\"" +
           std::to_string(x) + " " + std::to_string(y) + "\" size=\"" + std::to_string(w) + " " +
           std::to_string(h) + "\"/>";
}

// A square area with a hint text, at (x, y) .. (x + 60, y + 60).
inline std::string HintedSquare(const std::string& id, const std::string& guid, int x, int y,
                                const std::string& hint)
{
    const std::string square = Square(id, guid, x, y, 60);
    return square.substr(0, square.find('>')) + " hint=\"" + hint + "\"" + square.substr(square.find('>'));
}

// Where item i of the top row lies (its centre).
inline int ItemX(int i)
{
    return 30 + 60 * i;
}
constexpr int kItemY = 60;

inline std::string HudQuest()
{
    std::string objects =
        Picture("key", "K1", "item_key", 300, 300, 60, 60) +
        Picture("chest", "K2", "item_chest", 700, 300, 100, 100) +
        Picture("lamp", "K3", "item_lamp", 1000, 300, 100, 100) + Square("mist", "K4", 300, 500, 60) +
        "<group id=\"bag\" guid=\"K5\">" + Picture("__inv", "K6", "item_bag", 500, 550, 50, 50) +
        Picture("body", "K7", "item_bag", 500, 550, 80, 80) + "</group>" +
        HintedSquare("puzzle", "K8", 900, 500, "minigame") + HintedSquare("hog", "K9", 1100, 500, "hoggame") +
        HintedSquare("note", "KA", 700, 500, "a note") + "<group id=\"crate\" guid=\"KB\">" +
        Picture("lid", "KC", "item_bag", 200, 600, 50, 50) + "</group>" +
        Square("drop_key", "KD", 0, 650, 60) + Square("drop_lamp", "KE", 70, 650, 60) +
        Square("new_task", "KF", 140, 650, 60);
    for (int i = 0; i < kItems; ++i)
        objects +=
            Picture("i" + std::to_string(i), "I" + std::to_string(i), "item_small", ItemX(i), kItemY, 40, 40);
    const std::string scripts =
        Action("key", "A1", "<take object=\"key\" text=\"2401\"/>") +
        "<action_block id=\"chest\" guid=\"A2\" object=\"chest\" "
        "active_object=\"hall0/key\"><correct_commands>"
        "<sequence><remove object=\"hall0/key\"/><hide object=\"chest\"/></sequence></correct_commands>"
        "</action_block>"
        "<environment_block id=\"lamp\" guid=\"E1\" object=\"lamp\"><commands active_object=\"hall0/key\">"
        "<say text=\"2403\"/></commands></environment_block>" +
        Action("i20", "A3", "<take_inventory object=\"i20\" text=\"2420\"/>") +
        Action("puzzle", "A4", "<say text=\"2404\"/>") + Action("hog", "A5", "<say text=\"2405\"/>") +
        Action("note", "A6", "<say text=\"2406\"/>") +
        "<action_block id=\"drop_key\" guid=\"A7\" object=\"drop_key\" active_object=\"hall0/key\">"
        "<correct_commands><remove object=\"key\"/></correct_commands></action_block>" +
        Action("drop_lamp", "A8", "<remove object=\"hall0/lamp\"/>") +
        Action("new_task", "A9", "<sequence><print_hog text=\"2410\"/><sleep ms=\"1000\"/></sequence>");
    const std::string structure =
        "<Structure><level id=\"Block_0\"><scene id=\"hall0\" guid=\"S1\" flags=\"1\" "
        "size=\"1280 800\"/><scene id=\"drawer\" guid=\"S2\" flags=\"2\" size=\"400 "
        "300\"/></level></Structure>\n";
    return qe::test::QuestXml(structure + "<scene_content guid=\"S1\"><objects>" + objects +
                              "</objects><scripts>" + scripts + "</scripts></scene_content>\n");
}

// Puts the HUD quest in place of the fixture's; call from a GameWorld's SetUp before opening.
inline void UseHudQuest(void (*writeQuest)(const std::string&))
{
    RegisterGameCommands();
    GetSceneData().Free();
    qe::GetScriptData().Free();
    writeQuest(HudQuest());
}
} // namespace hx::game::test
