#pragma once

// The world a hidden-object scene is played in by its tests: a real level from quest XML with a
// hall and the scene under test, the real registry and manager, real textures (the list panel,
// the completion panel and its button among them) on a hidden OpenGL window of the design size,
// an engine clock stepped in 16 ms frames and the pointer through the manager's input routes.
// The scene's block, once done, shows its "prize".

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
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"
#include "tests/game/hog/RecordingHogHud.h"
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
namespace hogworld
{
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The list panel is 1280 x 150: its clickable part starts at y 700.
constexpr int kPanelHeight = 150;
// The completion panel 400 x 300 and its four-frame button 400 x 40 (frames 100 wide): laid out
// for 1024 x 768, the background's corner is at (312, 156) and the button spans x 521..620,
// y 174..213.
constexpr float kButtonX = 570.0f;
constexpr float kButtonY = 190.0f;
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

class HogWorld : public qe::scripts::test::ScriptLevelTest, public PuzzleInput
{
public:
    static void SetUpTestSuite()
    {
        RegisterMinigames();
        s_Window = new hx::test::GpuTestWindow(hogworld::kWidth, hogworld::kHeight);
        platform::gpu::SetMainWindow(s_Window->Get());
        s_Renderer = new CRenderer();
        s_HaveDevice = s_Renderer->SetDisplayMode(false, true, 0, 0) && CRenderDevice::Instance().GetDevice();
        if (!s_HaveDevice || s_Table != nullptr)
            return;
        s_Files = new hx::test::CMemoryFiles();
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
        Load("<Structure><level id=\"town\"><scene id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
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
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        m_View.SetViewSize(hogworld::kWidth, hogworld::kHeight);
        NewLevel();
    }

    // The level made again, as a new game or a load makes it; the scene under test is shown.
    void NewLevel()
    {
        m_View.SetScene(nullptr);
        m_Manager = std::make_unique<CMinigameManager>(m_Hud.panel, m_Captures);
        m_Level.reset();
        m_Hud.modes.clear();
        m_Level = Create("town");
        Show(m_SceneId.c_str());
        Step();
    }

    void Show(const char* scene)
    {
        m_View.SetScene(m_Level->FindScene(NameKey(scene)));
        m_Manager->OnSceneChanged(&m_View);
    }

    void Step(double ms = 16) override
    {
        Frame(*m_Level, ms);
        m_Hud.Advance(std::int32_t(ms));
        m_Manager->Update();
    }
    bool Move(int x, int y) override { return m_Manager->OnMouseMove(x, y); }
    // The minigames first; a press none takes goes on to the scene's own script, as in the game.
    bool Down(int x, int y) override
    {
        if (m_Manager->OnClick(x, y))
            return true;
        if (qe::CScene* scene = m_View.GetScene())
            scene->Click(x, y, "");
        return false;
    }
    bool Up(int x, int y) override { return m_Manager->OnLButtonUp(x, y); }

    template <typename Scene> Scene* Get() const
    {
        return m_Manager->GetHeldCount() > 0 ? dynamic_cast<Scene*>(m_Manager->GetHeld(0)) : nullptr;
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
        EXPECT_EQ(w, std::uint32_t(hogworld::kWidth));
        return pixels;
    }
    static std::uint32_t At(const std::vector<std::uint32_t>& frame, float x, float y)
    {
        return frame[std::size_t(y) * hogworld::kWidth + std::size_t(x)];
    }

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

    CRecordingHud m_Hud;
    CRecordingHogHud m_HogHud;
    qe::scripts::test::CSaveRequests m_Captures;
    qe::CSceneView m_View;
    std::unique_ptr<CMinigameManager> m_Manager;
    std::unique_ptr<qe::CLevel> m_Level;
    std::string m_SceneId = "puzzle";

private:
    static void AddImage(const std::string& name, int w, int h, std::uint32_t colour)
    {
        std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), colour);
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
