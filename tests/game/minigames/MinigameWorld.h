#pragma once

// The world a puzzle is played in by its tests: a real level from quest XML with a hall and the
// puzzle's scene, the real minigame registry and manager, real textures on a hidden OpenGL
// window of the design size (so pixel hit tests use real alpha and drawing is read back in
// design pixels), an engine clock stepped in 16 ms frames, and a pointer driver that goes through
// the manager's input routes as the game window does. Solving completes the puzzle's block,
// whose output shows the scene's "prize".

#include "game/minigames/kit/ObjectOps.h"
#include "tests/game/MinigameWorldBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hx::game::test
{
// An image object of the puzzle's scene, centred on (x, y).
inline std::string ImageXml(const std::string& id, const char* image, float x, float y, float w, float h,
                            bool hidden = false)
{
    static int guid = 0;
    return "<image id=\"" + id + "\" guid=\"I" + std::to_string(++guid) + "\" image_id=\"" + image +
           "\" color=\"#255 255 255 255\" offset=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" size=\"" + std::to_string(w) + " " + std::to_string(h) + "\"" +
           (hidden ? " object_flags=\"2\"" : "") + "/>";
}

// A group of the puzzle's scene holding the children's XML.
inline std::string GroupXml(const std::string& id, const std::string& children)
{
    static int guid = 0;
    return "<group id=\"" + id + "\" guid=\"GR" + std::to_string(++guid) + "\">" + children + "</group>";
}

// An area of the puzzle's scene: the rectangle w x h centred on (x, y).
inline std::string AreaXml(const std::string& id, float x, float y, float w, float h)
{
    static int guid = 0;
    auto point = [](float px, float py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"R" + std::to_string(++guid) + "\">" + point(x - w / 2, y - h / 2) +
           point(x + w / 2, y - h / 2) + point(x + w / 2, y + h / 2) + point(x - w / 2, y + h / 2) +
           "</area>";
}

// A video object with no film: shown and hidden like the others.
inline std::string VideoXml(const std::string& id, float x, float y, float w, float h, bool hidden = false)
{
    static int guid = 0;
    return "<video id=\"" + id + "\" guid=\"V" + std::to_string(++guid) + "\" offset=\"" + std::to_string(x) +
           " " + std::to_string(y) + "\" size=\"" + std::to_string(w) + " " + std::to_string(h) + "\"" +
           (hidden ? " object_flags=\"2\"" : "") + "/>";
}

class MinigameWorld : public MinigameWorldBase<MinigameWorld>
{
public:
    // Pictures a puzzle draws by their own names, added by its test before the first world is made.
    struct ExtraImage
    {
        std::string name;
        int w, h;
        std::uint32_t colour;
    };
    static inline std::vector<ExtraImage> s_ExtraImages;

    // A level "town": the hall (start) and the puzzle's scene "puzzle" with objects, a minigame
    // block of that name, an event that shows "prize" when the block is done, and extra blocks.
    void Start(const char* minigame, const std::string& objects, const std::string& blocks = "")
    {
        LoadQuest(
            "<Structure><level id=\"town\"><scene id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
            "<scene id=\"puzzle\" guid=\"S2\" flags=\"2\" size=\"1280 800\"/></level></Structure>\n"
            "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>\n"
            "<scene_content guid=\"S2\"><objects>" +
            objects + ImageXml("prize", "white", 20, 20, 8, 8, true) +
            "</objects><scripts><minigame_block id=\"game\" guid=\"M1\" minigame=\"" + minigame + "\">" +
            m_BlockArguments +
            "</minigame_block><auto_action_block id=\"after\" guid=\"A1\"><unblock_inputs><i guid=\"M1\"/>"
            "</unblock_inputs><commands><show object=\"prize\"/></commands></auto_action_block>" +
            blocks + "</scripts></scene_content>\n");
        NewLevel();
    }

    // The level made again, as a new game or a load makes it; the puzzle's scene is shown.
    void NewLevel() { NewLevelShowing("puzzle"); }

    bool Down(int x, int y) override { return m_Manager->OnClick(x, y); }
    bool RightDown(int x, int y) override { return m_Manager->OnRButtonDown(x, y); }

    // The puzzle's block is done and its output ran.
    bool PrizeShown() { return !Hidden(*m_Level, "puzzle/prize"); }
    qe::CSceneObject* Object(const char* id) const
    {
        return m_Level->FindScene(NameKey("puzzle"))->FindObject(NameKey(id));
    }

    // Presses and releases on the middle of every shown object of the puzzle's scene, in drawing
    // order, with a few frames after each, and after() after each while the puzzle still runs. Not
    // a solution: it opens, takes, selects and lights what a player's first clicks would.
    void PokeEveryObject(std::size_t limit, const std::function<void()>& after = [] {})
    {
        std::vector<FloatPoint> points;
        for (const auto& object : m_Level->FindScene(NameKey("puzzle"))->GetObjects())
            if (!kit::IsHidden(object.get()) && object->GetId().View() != "prize")
                points.push_back(kit::PositionOf(object.get()));
        for (std::size_t i = 0; i < points.size() && i < limit && m_Manager->GetHeldCount() > 0; ++i)
        {
            Click(points[i].x, points[i].y);
            Wait(64);
            if (m_Manager->GetHeldCount() > 0)
                after();
        }
    }

    // The running puzzle played a little, the level saved and loaded as Continue does: the puzzle's
    // objects are shown, hidden, ordered and drawn as at a new game's start given the puzzle's own
    // record, and the same next clicks do the same. drawsAtRandom: part of the picture flickers,
    // so only the objects are compared.
    void ExpectALoadToBeAFreshStart(bool drawsAtRandom = false)
    {
        // The last save while the puzzle still ran: the clicks may happen to solve it.
        std::vector<std::uint8_t> level;
        std::vector<std::uint8_t> minigames;
        PokeEveryObject(1000,
                        [&]
                        {
                            level = SaveLevel();
                            minigames = SaveMinigames();
                        });
        ASSERT_FALSE(level.empty()) << "the first click solved it";

        NewLevel();
        ASSERT_TRUE(LoadMinigames(minigames));
        Step();
        const std::vector<ObjectLook> fresh = SceneLook("puzzle");
        const std::vector<std::uint32_t> freshFrame = DrawFrame();
        PokeEveryObject(6);
        const std::vector<ObjectLook> freshAfter = SceneLook("puzzle");
        const std::vector<std::uint32_t> freshAfterFrame = DrawFrame();

        ASSERT_TRUE(LoadLevelShowing(level, minigames, "puzzle"));
        ASSERT_EQ(m_Manager->GetHeldCount(), 1u);
        Step();
        // What flickers at random is faded at random too.
        const auto steady = [drawsAtRandom](std::vector<ObjectLook> looks)
        {
            for (ObjectLook& object : looks)
                object.look.fade = drawsAtRandom ? 0.0f : object.look.fade;
            return looks;
        };
        EXPECT_EQ(steady(SceneLook("puzzle")), steady(fresh))
            << "shown, hidden, ordered and placed as at a fresh start";
        const bool sameFrame = DrawFrame() == freshFrame;
        EXPECT_TRUE(sameFrame || drawsAtRandom) << "the same picture";
        PokeEveryObject(6);
        EXPECT_EQ(steady(SceneLook("puzzle")), steady(freshAfter)) << "the same clicks do the same";
        const bool sameFrameAfter = DrawFrame() == freshAfterFrame;
        EXPECT_TRUE(sameFrameAfter || drawsAtRandom) << "the same picture after them";
    }

    // The minigame block's <arguments> element, when the puzzle reads any.
    std::string m_BlockArguments;

private:
    friend class MinigameWorldBase<MinigameWorld>;

    static void AddImages()
    {
        AddImage("tile", 159, 159, 0xFFC08040u, 20);
        AddImage("tile160", 160, 160, 0xFF4080C0u, 20);
        AddImage("mark", 40, 40, 0xFFFF0000u, 0);
        AddImage("tick", 30, 30, 0xFF00FF00u, 0);
        AddImage("block", 60, 60, 0xFF0000FFu, 0);
        AddImage("white", 8, 8, 0xFFFFFFFFu, 0);
        AddTriangle("triangle", 40, 35, 0xFF00FFFFu);
        AddImage("block_4_mg_kolokolchiki_trubochka", 100, 100, 0xFF808000u, 0);
        AddImage("block_4_mg_kolokolchiki_ugol", 100, 100, 0xFF008080u, 0);
        for (const ExtraImage& extra : s_ExtraImages)
            AddImage(extra.name, extra.w, extra.h, extra.colour, 0);
        AddImage("block_2_mg_sunduk_kletka2", 10, 10, 0xFFFFFFFFu, 0);
        AddImage("minigame_mg_tainik_zerno", 60, 60, 0xFFFF0000u, 0);
        AddImage("minigame_mg_tainik_rostok", 60, 60, 0xFF00FF00u, 0);
        AddImage("minigame_mg_tainik_derevo", 60, 60, 0xFF0000FFu, 0);
        AddImage("minigame_mg_tainik_apple", 60, 60, 0xFFFFFF00u, 0);
        AddImage("block_2_mg_doska_moneta_kruk", 90, 90, 0xFFC08040u, 44);
        AddImage("block_2_mg_doska_moneta_vavevo", 90, 90, 0xFFFFD700u, 44);
        AddImage("block_2_mg_doska_podsvetka", 100, 100, 0xFF00FFFFu, 0);
        AddImage("block_2_mg_doska_ten", 100, 100, 0xFF808080u, 0);
    }

    // A w x h picture of one colour whose corners are cut round by radius (clear there).
    static void AddImage(const std::string& name, int w, int h, std::uint32_t colour, int radius)
    {
        std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), colour);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int cx = x < radius ? radius - x : (x >= w - radius ? x - (w - 1 - radius) : 0);
                const int cy = y < radius ? radius - y : (y >= h - radius ? y - (h - 1 - radius) : 0);
                if (cx * cx + cy * cy > radius * radius)
                    pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 0;
            }
        AddPixels(name, w, h, pixels);
    }

    // A w x h triangle pointing down (its base along the top edge), clear around it.
    static void AddTriangle(const std::string& name, int w, int h, std::uint32_t colour)
    {
        std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float half = float(w) / 2.0f * (1.0f - (float(y) + 0.5f) / float(h));
                if (std::abs(float(x) + 0.5f - float(w) / 2.0f) <= half)
                    pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = colour;
            }
        AddPixels(name, w, h, pixels);
    }
};
} // namespace hx::game::test
