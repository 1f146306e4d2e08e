#pragma once

// The world a puzzle is played in by its tests: a real level from quest XML with a hall and the
// puzzle's scene, the real minigame registry and manager, real textures on a hidden OpenGL
// window of the design size (so pixel hit tests use real alpha and drawing is read back in
// design pixels), an engine clock stepped in 16 ms frames, and a pointer driver that goes through
// the manager's input routes as the game window does. Solving completes the puzzle's block,
// whose output shows the scene's "prize".

#include "engine/core/MessageBox.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "game/Minigame.h"
#include "game/MinigameManager.h"
#include "game/MinigameRegistration.h"
#include "qe/SceneView.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"
#include "tests/game/minigames/PuzzleInput.h"
#include "tests/game/minigames/RecordingHud.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hx::game::test
{
constexpr int kDesignWidth = 1280;
constexpr int kDesignHeight = 800;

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

class MinigameWorld : public qe::scripts::test::ScriptLevelTest, public PuzzleInput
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

    static void SetUpTestSuite()
    {
        RegisterMinigames();
        s_Window = new hx::test::GpuTestWindow(kDesignWidth, kDesignHeight);
        platform::gpu::SetMainWindow(s_Window->Get());
        s_Renderer = new CRenderer();
        s_HaveDevice = s_Renderer->SetDisplayMode(false, true, 0, 0) && CRenderDevice::Instance().GetDevice();
        if (!s_HaveDevice || s_Table != nullptr)
            return;
        s_Files = new hx::test::CMemoryFiles();
        AddImage("tile", 159, 159, 0xFFC08040u, 20);
        AddImage("tile160", 160, 160, 0xFF4080C0u, 20);
        AddImage("mark", 40, 40, 0xFFFF0000u, 0);
        AddImage("tick", 30, 30, 0xFF00FF00u, 0);
        AddImage("block", 60, 60, 0xFF0000FFu, 0);
        AddImage("white", 8, 8, 0xFFFFFFFFu, 0);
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
        std::string surfaces;
        std::string images;
        for (const std::string& name : s_Names)
        {
            surfaces += "<surface path=\"" + name + ".png\"/>";
            images += "<image id=\"" + name + "\" path=\"" + name + ".png\"/>";
        }
        const std::string xml = "<?xml version=\"1.0\"?>\n<resources><surfaces>" + surfaces +
                                "</surfaces><group id=\"g\">" + images + "</group></resources>";
        s_Table = new CResourcesTable();
        s_Table->BuildFromXmlText(*s_Files, xml.data(), xml.size(), "res.xml");
        CTextureManager& textures = CTextureManager::Instance();
        textures.SetDevice(CRenderDevice::Instance().GetDevice());
        textures.SetFileSource(s_Files);
        textures.CreateTextureInfo(*s_Table);
    }

    static void TearDownTestSuite()
    {
        CTextureManager::Instance().ReleaseAllTextures();
        s_Renderer->ReleaseGraphics(false);
        delete s_Renderer;
        s_Renderer = nullptr;
        platform::gpu::SetMainWindow(nullptr);
        delete s_Window;
        s_Window = nullptr;
    }

    void SetUp() override
    {
        if (!s_HaveDevice)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
    }

    void TearDown() override
    {
        m_View.SetScene(nullptr);
        m_Manager.reset();
        m_Level.reset();
        ScriptLevelTest::TearDown();
        SetMessageBoxSilent(true);
        platform::ForceDialogHeadless(false);
    }

    // A level "town": the hall (start) and the puzzle's scene "puzzle" with objects, a minigame
    // block of that name, an event that shows "prize" when the block is done, and extra blocks.
    void Start(const char* minigame, const std::string& objects, const std::string& blocks = "")
    {
        Load("<Structure><level id=\"town\"><scene id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
             "<scene id=\"puzzle\" guid=\"S2\" flags=\"2\" size=\"1280 800\"/></level></Structure>\n"
             "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>\n"
             "<scene_content guid=\"S2\"><objects>" +
             objects + ImageXml("prize", "white", 20, 20, 8, 8, true) +
             "</objects><scripts><minigame_block id=\"game\" guid=\"M1\" minigame=\"" + minigame + "\">" +
             m_BlockArguments +
             "</minigame_block><auto_action_block id=\"after\" guid=\"A1\"><unblock_inputs><i guid=\"M1\"/>"
             "</unblock_inputs><commands><show object=\"prize\"/></commands></auto_action_block>" +
             blocks + "</scripts></scene_content>\n");
        // Boxes are recorded, not shown, so a test can tell the author's messages apart.
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        m_View.SetViewSize(kDesignWidth, kDesignHeight);
        NewLevel();
    }

    // The level made again, as a new game or a load makes it; the puzzle's scene is shown.
    void NewLevel()
    {
        m_View.SetScene(nullptr);
        m_Manager = std::make_unique<CMinigameManager>(m_Hud.panel, m_Captures);
        m_Level.reset();
        m_Hud.modes.clear();
        m_Level = Create("town");
        Show("puzzle");
        Step();
    }

    void Show(const char* scene)
    {
        m_View.SetScene(m_Level->FindScene(NameKey(scene)));
        m_Manager->OnSceneChanged(&m_View);
    }

    // One game frame of ms: the clock, the level's script, the HUD's skip charge, the minigames.
    void Step(double ms = 16) override
    {
        Frame(*m_Level, ms);
        m_Hud.Advance(std::int32_t(ms));
        m_Manager->Update();
    }
    bool Move(int x, int y) override { return m_Manager->OnMouseMove(x, y); }
    bool Down(int x, int y) override { return m_Manager->OnClick(x, y); }
    bool Up(int x, int y) override { return m_Manager->OnLButtonUp(x, y); }

    template <typename Puzzle> Puzzle* Get() const
    {
        return m_Manager->GetHeldCount() > 0 ? dynamic_cast<Puzzle*>(m_Manager->GetHeld(0)) : nullptr;
    }
    // The puzzle's block is done and its output ran.
    bool PrizeShown() { return !Hidden(*m_Level, "puzzle/prize"); }
    qe::CSceneObject* Object(const char* id) const
    {
        return m_Level->FindScene(NameKey("puzzle"))->FindObject(NameKey(id));
    }

    // What the scene and the active minigames draw, read back in design pixels.
    std::vector<std::uint32_t> DrawFrame()
    {
        EXPECT_TRUE(s_Renderer->BeginFrame());
        m_View.Draw(*s_Renderer);
        m_Manager->Draw(*s_Renderer);
        s_Renderer->GetBatch().Flush();
        std::vector<std::uint32_t> pixels;
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, w, h);
        s_Renderer->EndFrame();
        EXPECT_EQ(w, std::uint32_t(kDesignWidth));
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& frame, float x, float y)
    {
        return frame[std::size_t(y) * kDesignWidth + std::size_t(x)];
    }

    // The saved minigames, as the game window writes them.
    std::vector<std::uint8_t> SaveMinigames() const
    {
        qe::CStateWriter writer;
        writer.Allocate(m_Manager->GetStateSize());
        m_Manager->SaveState(writer);
        return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }
    bool LoadMinigames(const std::vector<std::uint8_t>& bytes)
    {
        qe::CStateReader reader(bytes.data(), std::uint32_t(bytes.size()));
        return m_Manager->LoadState(reader);
    }

    static std::vector<platform::ShownDialog> Boxes() { return platform::TakeShownDialogs(); }

    // The minigame block's <arguments> element, when the puzzle reads any.
    std::string m_BlockArguments;
    CRecordingHud m_Hud;
    qe::scripts::test::CSaveRequests m_Captures;
    qe::CSceneView m_View;
    std::unique_ptr<CMinigameManager> m_Manager;
    std::unique_ptr<qe::CLevel> m_Level;

private:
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
        s_Files->Add(name + ".png", hx::test::EncodePng(std::uint32_t(w), std::uint32_t(h), pixels, 6));
        s_Names.push_back(name);
    }

    static inline hx::test::GpuTestWindow* s_Window = nullptr;
    static inline CRenderer* s_Renderer = nullptr;
    static inline bool s_HaveDevice = false;
    static inline hx::test::CMemoryFiles* s_Files = nullptr;
    static inline CResourcesTable* s_Table = nullptr;
    static inline std::vector<std::string> s_Names;
};
} // namespace hx::game::test
