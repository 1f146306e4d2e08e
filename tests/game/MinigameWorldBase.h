#pragma once

// What the worlds the minigames and hidden-object scenes are played in by their tests share: the
// real minigame registry and manager, real textures on a hidden OpenGL window of the design size
// (so pixel hit tests use real alpha and drawing is read back in design pixels), an engine clock
// stepped in 16 ms frames and a pointer driver through the manager's input routes, as the game
// window has them. World names its pictures in a static AddImages(), called once before its first
// level; each World keeps its own window and textures.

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
#include "qe/GroupObject.h"
#include "qe/ObjectLooks.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"
#include "tests/game/minigames/PuzzleInput.h"
#include "tests/game/minigames/RecordingHud.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace hx::game::test
{
constexpr int kDesignWidth = 1280;
constexpr int kDesignHeight = 800;

template <typename World>
class MinigameWorldBase : public qe::scripts::test::ScriptLevelTest, public PuzzleInput
{
public:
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
        World::AddImages();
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
    bool Up(int x, int y) override { return m_Manager->OnLButtonUp(x, y); }

    template <typename Minigame> Minigame* Get() const
    {
        return m_Manager->GetHeldCount() > 0 ? dynamic_cast<Minigame*>(m_Manager->GetHeld(0)) : nullptr;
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

    // The level's own saved state (its scenes' objects and its script), as the game window writes it.
    // The level's state and behind it, as at a save's end, the record of its objects' looks.
    std::vector<std::uint8_t> SaveLevel() const
    {
        constexpr std::uint32_t kLooksRoom = 8192;
        qe::CStateWriter writer;
        writer.Allocate(m_Level->GetStateSize() + kLooksRoom);
        m_Level->SaveState(writer);
        qe::CObjectLooks::Save(*m_Level, writer);
        return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetCapacity());
    }
    // The level "town" made again from a save, in the game window's order: the level's objects
    // and script first, then the script started (making its ready minigames), then the minigames'
    // own records; scene is shown after.
    bool LoadLevelShowing(const std::vector<std::uint8_t>& level, const std::vector<std::uint8_t>& minigames,
                          const char* scene)
    {
        m_View.SetScene(nullptr);
        m_Manager = std::make_unique<CMinigameManager>(m_Hud.panel, m_Captures);
        m_Level.reset();
        m_Hud.modes.clear();
        m_Level = Create("town");
        if (!m_Level->LoadState(level.data(), std::uint32_t(level.size())))
            return false;
        const std::uint32_t size = m_Level->GetStateSize();
        if (level.size() > size)
            qe::CObjectLooks::Load(*m_Level, level.data() + size, std::uint32_t(level.size() - size));
        m_Level->StartScript();
        if (!LoadMinigames(minigames))
            return false;
        Show(scene);
        Step();
        return true;
    }
    // Every object of the scene, members of groups too ("group/member"), by name: its state word
    // (shown, hidden, inert), its depth, which orders the drawing, and where and how it is drawn.
    struct ObjectLook
    {
        std::string id;
        std::uint16_t state;
        float depth;
        qe::ObjectLook look;
        bool operator==(const ObjectLook& other) const
        {
            const qe::ObjectLook& a = look;
            const qe::ObjectLook& b = other.look;
            return id == other.id && state == other.state && depth == other.depth &&
                   a.position.x == b.position.x && a.position.y == b.position.y && a.size.x == b.size.x &&
                   a.size.y == b.size.y && a.angle == b.angle && a.fade == b.fade &&
                   a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b &&
                   a.colour.a == b.colour.a;
        }
        friend void PrintTo(const ObjectLook& object, std::ostream* out)
        {
            const qe::ObjectLook& l = object.look;
            *out << object.id << ":" << object.state << "@" << object.depth << " at " << l.position.x << ","
                 << l.position.y << " size " << l.size.x << "," << l.size.y << " turn " << l.angle << " fade "
                 << l.fade << " colour " << l.colour.r << "," << l.colour.g << "," << l.colour.b << ","
                 << l.colour.a;
        }
    };
    std::vector<ObjectLook> SceneLook(const char* scene) const
    {
        std::vector<ObjectLook> look;
        const auto add = [&look](const auto& self, const std::string& path,
                                 const qe::CSceneObject& object) -> void
        {
            const std::string id = path + std::string(object.GetId().View());
            look.push_back({id, object.GetState(), object.GetDepth(), qe::CObjectLooks::Of(object)});
            if (object.GetType() == qe::CSceneObject::kTypeGroup)
                for (const auto& child : static_cast<const qe::CGroupObject&>(object).GetChildren())
                    self(self, id + "/", *child);
        };
        for (const auto& object : m_Level->FindScene(NameKey(scene))->GetObjects())
            add(add, "", *object);
        std::stable_sort(look.begin(), look.end(),
                         [](const ObjectLook& a, const ObjectLook& b) { return a.id < b.id; });
        return look;
    }

    static std::vector<platform::ShownDialog> Boxes() { return platform::TakeShownDialogs(); }

    CRecordingHud m_Hud;
    qe::scripts::test::CSaveRequests m_Captures;
    qe::CSceneView m_View;
    std::unique_ptr<CMinigameManager> m_Manager;
    std::unique_ptr<qe::CLevel> m_Level;

protected:
    // The quest's level loaded, its message boxes recorded rather than shown so a test can tell
    // the author's messages apart, and the view of the design size.
    void LoadQuest(const std::string& quest)
    {
        Load(quest);
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        m_View.SetViewSize(kDesignWidth, kDesignHeight);
    }

    // The level "town" made again, as a new game or a load makes it, showing scene.
    void NewLevelShowing(const char* scene)
    {
        m_View.SetScene(nullptr);
        m_Manager = std::make_unique<CMinigameManager>(m_Hud.panel, m_Captures);
        m_Level.reset();
        m_Hud.modes.clear();
        m_Level = Create("town");
        Show(scene);
        Step();
    }

    // A picture of w x h, row by row, added to the world's textures under name.
    static void AddPixels(const std::string& name, int w, int h, const std::vector<std::uint32_t>& pixels)
    {
        s_Files->Add(name + ".png", hx::test::EncodePng(std::uint32_t(w), std::uint32_t(h), pixels, 6));
        s_Names.push_back(name);
    }

private:
    static inline hx::test::GpuTestWindow* s_Window = nullptr;
    static inline CRenderer* s_Renderer = nullptr;
    static inline bool s_HaveDevice = false;
    static inline hx::test::CMemoryFiles* s_Files = nullptr;
    static inline CResourcesTable* s_Table = nullptr;
    static inline std::vector<std::string> s_Names;
};
} // namespace hx::game::test
