#pragma once

// A game to play in tests: a quest of three levels ("Block_0" to "Block_2") written as XML into
// the work folder and loaded by the real quest engine, a profile in a saves folder of its own, an
// engine clock the test steps in 16 ms frames, a probe minigame and a command that completes the
// level. GameWorld runs the game window on its own; GameAppWorld makes it the root of a real
// application on SDL's offscreen driver, so input goes through the real window-message path.

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/Window.h"
#include "game/GameWindow.h"
#include "game/Minigame.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
#include "qe/Level.h"
#include "qe/MinigameRegistry.h"
#include "qe/QuestData.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandRegistry.h"
#include "qe/scripts/QuestScript.h"
#include "tests/engine/core/ApplicationTestSupport.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/game/WindowPixel.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace fs = std::filesystem;

inline double g_Now = 0;
inline std::vector<std::string> g_Events;
inline int g_MinigameDraws = 0;

// "level_done": the level-completion command as the game's script would run it.
class CLevelDoneCommand : public qe::scripts::CCommandBase
{
public:
    CLevelDoneCommand(qe::CScene* scene, void* context) : CCommandBase(scene, context)
    {
        if (CGameWindow* window = CGameWindow::Instance())
        {
            window->SetLevelComplete();
        }
        Finish();
    }
    void Update() override {}
};

inline std::unique_ptr<qe::scripts::CCommandBase> MakeLevelDone(const qe::NamedCommandRecord&,
                                                                qe::CScene* scene, void* context)
{
    return std::make_unique<CLevelDoneCommand>(scene, context);
}

// Takes presses in its box (x 1000..1099, y 0..99), completes on one at x 1050, draws a red square
// there and saves its tag and its count of presses.
class CProbeMinigame : public CMinigame
{
public:
    void Init() override
    {
        for (std::uint32_t i = 0; i < GetArgumentCount(); ++i)
        {
            if (GetArguments()[i].name.View() == "tag")
                tag = std::stoi(std::string(GetArguments()[i].value.View()));
        }
    }
    qe::CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override {}
    void Activate(qe::CSceneView*) override {}
    void Deactivate() override {}
    void Update() override { ++updates; }
    void Render(CRenderer& renderer) override
    {
        ++g_MinigameDraws;
        const Color16 red{255, 0, 0, 255};
        renderer.FillQuad({1000, 0}, {1100, 0}, {1100, 100}, {1000, 100}, &red);
    }
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override
    {
        if (x < 1000 || x >= 1100 || y >= 100)
            return false;
        g_Events.push_back("minigame press " + std::to_string(tag));
        ++presses;
        if (x == 1050)
            Complete();
        return true;
    }
    bool OnRButtonDown(std::int32_t, std::int32_t) override
    {
        g_Events.push_back("minigame right " + std::to_string(tag));
        return true;
    }
    bool OnMouseMove(std::int32_t, std::int32_t) override { return false; }
    void OnActivated() override {}
    void SaveState(qe::CStateWriter& writer) override
    {
        writer.WriteInt(tag);
        writer.WriteInt(presses);
        for (int i = 0; i < bulk; ++i)
            writer.WriteInt(i);
    }
    bool LoadState(qe::CStateReader& reader) override
    {
        const bool mine = reader.ReadInt() == tag;
        presses = reader.ReadInt();
        return mine && !reader.HasFailed();
    }

    int tag = 0;
    int presses = 0;
    int updates = 0;
    // Values of no meaning saved after the two, to make the state as large as a test needs.
    int bulk = 0;
};

inline std::unique_ptr<qe::CMinigameBase> MakeProbe(const NameKey&)
{
    return std::make_unique<CProbeMinigame>();
}

inline std::string Square(const std::string& id, const std::string& guid, int x, int y = 0, int size = 100)
{
    const std::string l = std::to_string(x), r = std::to_string(x + size), t = std::to_string(y),
                      b = std::to_string(y + size);
    return "<area id=\"" + id + "\" guid=\"" + guid + "\"><point offset=\"" + l + " " + t +
           "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b +
           "\"/><point offset=\"" + l + " " + b + "\"/></area>";
}

inline std::string Action(const std::string& object, const std::string& guid, const std::string& commands)
{
    return "<action_block id=\"" + object + "\" guid=\"" + guid + "\" object=\"" + object +
           "\"><correct_commands>" + commands + "</correct_commands></action_block>";
}

// Level n: a hall (start scene) with a door that hides itself (x 0..99), a lamp that takes
// twenty seconds (x 200..299, the script is busy meanwhile), an exit that completes the level (x 400..499)
// and a probe minigame tagged n + 1; and a yard without anything.
inline std::string LevelXml(int n)
{
    const std::string p = "L" + std::to_string(n);
    return "<level id=\"Block_" + std::to_string(n) + "\"><scene id=\"hall" + std::to_string(n) +
           "\" guid=\"" + p + "S1\" flags=\"1\" size=\"1280 800\"/><scene id=\"yard" + std::to_string(n) +
           "\" guid=\"" + p + "S2\" size=\"1280 800\"/></level>";
}

inline std::string LevelContentXml(int n)
{
    const std::string p = "L" + std::to_string(n);
    return "<scene_content guid=\"" + p + "S1\"><objects>" + Square("door", p + "O1", 0) +
           Square("lamp", p + "O2", 200) + Square("exit", p + "O3", 400) + "</objects><scripts>" +
           Action("door", p + "A1", "<hide object=\"door\"/>") +
           Action("lamp", p + "A2", "<sleep ms=\"20000\"/>") + Action("exit", p + "A3", "<level_done/>") +
           "<minigame_block id=\"probe\" guid=\"" + p +
           "M1\" minigame=\"gw_probe\"><arguments><a key=\"tag\" value=\"" + std::to_string(n + 1) +
           "\"/></arguments></minigame_block></scripts></scene_content>\n<scene_content guid=\"" + p +
           "S2\"><objects/><scripts/></scene_content>\n";
}

inline std::string QuestXml(int levels = 3)
{
    std::string structure = "<Structure>";
    std::string content;
    for (int n = 0; n < levels; ++n)
    {
        structure += LevelXml(n);
        content += LevelContentXml(n);
    }
    return qe::test::QuestXml(structure + "</Structure>\n" + content);
}

inline std::vector<unsigned char> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Solid-colour images and further block-font names a test program declares with the game's fonts;
// set before its first test starts.
struct ExtraImage
{
    std::string id;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t colour;
};
inline std::vector<ExtraImage> g_ExtraImages;
inline std::vector<std::string> g_ExtraFonts;

// The fonts the game window's parts look up, each the block font, declared once per program: a
// game without them shows the content author a message box for each. The resources table and the
// texture handles go with each application's shutdown, so every test's application gets them again.
inline void DeclareGameFonts()
{
    static const std::string resources = []
    {
        fs::create_directories("fonts");
        const std::vector<std::uint8_t> png =
            hx::test::EncodePng(hx::test::kBlockTextureSize, hx::test::kBlockTextureSize, hx::test::BlockFontPixels(), 6);
        WriteFile("fonts/block.png", png);
        const std::string xml = hx::test::BlockFontXml();
        WriteFile("fonts/block.xml", std::vector<unsigned char>(xml.begin(), xml.end()));
        std::string surfaces = "<surface path=\"fonts/block.png\"/>";
        std::string images = "<image id=\"block_tex\" path=\"fonts/block.png\"/>";
        for (const ExtraImage& image : g_ExtraImages)
        {
            const std::string path = "fonts/" + image.id + ".png";
            WriteFile(path, hx::test::EncodePng(image.width, image.height,
                                                std::vector<std::uint32_t>(
                                                    std::size_t(image.width) * image.height, image.colour),
                                                6));
            surfaces += "<surface path=\"" + path + "\"/>";
            images += "<image id=\"" + image.id + "\" path=\"" + path + "\"/>";
        }
        return "<?xml version=\"1.0\"?>\n<resources><surfaces>" + surfaces + "</surfaces><group id=\"fonts\">" +
               images + "</group></resources>";
    }();
    // Built again only once an application's shutdown has let it go: rebuilt under live texture
    // handles, it would leave them pointing into the old one.
    if (!CResourcesTable::Instance().IsLoaded())
    {
        ASSERT_TRUE(CResourcesTable::Instance().BuildFromXmlText(CPackFileViews::Instance(), resources.data(),
                                                                 resources.size(), "resources.xml"));
        CTextureManager::Instance().CreateTextureInfo(CResourcesTable::Instance());
    }
    static CDeclarationSet fonts;
    static const bool declared = []
    {
        std::string declarations = "<?xml version=\"1.0\"?><fonts>";
        std::vector<std::string> names = {"font_14", "font_20", "font_24", "forum_22st"};
        names.insert(names.end(), g_ExtraFonts.begin(), g_ExtraFonts.end());
        for (const std::string& name : names)
            declarations += "<font id=\"" + name + "\" image=\"block_tex\" file=\"fonts/block.xml\"/>";
        declarations += "</fonts>";
        return fonts.Parse(declarations.data(), declarations.size());
    }();
    ASSERT_TRUE(declared);
    // The fonts draw from the texture handles just filled, as a game's start loads them.
    core::CFontManager::Instance().LoadAll(fonts, nullptr);
}

class GameWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        CTimeSystem& clock = CTimeSystem::Instance();
        clock.PauseAll(true);
        CTimeSource::SetReader([] { return g_Now; });
        clock.PauseAll(false);
        clock.Update();
        g_Events.clear();
        DeclareGameFonts();
        WriteQuest(QuestXml());
        qe::scripts::CCommandRegistry::Instance().Register("level_done", MakeLevelDone);
        qe::CMinigameRegistry::Instance().Register(NameKey("gw_probe"), MakeProbe);
        m_Saves = fs::current_path() / "saves";
        CProfileStore::Create(Utf8ToWide(m_Saves.string()));
        m_Store = CProfileStore::Instance();
        fs::create_directories(m_Saves);
        for (const auto& entry : fs::directory_iterator(m_Saves))
            if (entry.path().extension() != ".prf")
                fs::remove_all(entry.path());
        if (m_Store->GetCurrentProfile() == nullptr)
            m_Store->SelectProfile(m_Store->AddProfile(ShortWideKey(u"Tester")));
        Profile().SetCompleted(false);
        m_Store->SetDifficulty(2);
    }
    void TearDown() override
    {
        m_Window.Reset();
        qe::CQuestData::SetQuestScriptBuilder(nullptr);
        qe::GetScriptData().Free();
        GetSceneData().Free();
        fs::remove_all("properties");
        CTimeSystem::Instance().PauseAll(true);
        CTimeSource::SetReader(nullptr);
        CTimeSystem::Instance().PauseAll(false);
        SetMessageBoxSilent(true);
    }

    static void WriteQuest(const std::string& xml)
    {
        fs::create_directories("properties");
        std::ofstream("properties/background_sounds.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<background_sounds><level id=\"Block_0\"/><level "
               "id=\"Block_1\"/><level id=\"Block_2\"/>"
               "</background_sounds>\n";
        std::ofstream("properties/navigation_arrows.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<arrows><level id=\"Block_0\"/><level id=\"Block_1\"/><level id=\"Block_2\"/></arrows>\n";
        std::ofstream("properties/local_scenes.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<local><scenes id=\"scenes\"><s id=\"hall0\"/><s "
               "id=\"hall1\"/></scenes></local>\n";
        std::ofstream("properties/quest.xml", std::ios::binary)
            .write(xml.data(), std::streamsize(xml.size()));
        GetSceneData().LoadScenes();
        qe::GetScriptData().LoadScripts();
        qe::scripts::CQuestScript::Install();
    }

    ProfileSlot& Profile() { return *m_Store->GetCurrentProfile(); }
    fs::path SavePath() const
    {
        return m_Saves / (std::string(m_Store->GetCurrentProfile()->GetUid()) + ".save");
    }
    fs::path BadPath() const { return fs::path(SavePath().string() + ".bad"); }

    // A new game window (the old one goes first, writing its save) continues the profile's game.
    CGameWindow& Open()
    {
        m_Window.Reset();
        m_Window = new CGameWindow;
        m_Window->ContinueOrNewGame();
        m_Window->OnShow();
        return *m_Window;
    }
    // Frames of ms each: the clock, then the window's update.
    virtual void Frame(int count = 1, double ms = 16)
    {
        for (int i = 0; i < count; ++i)
        {
            g_Now += ms;
            CTimeSystem::Instance().Update();
            m_Window->Update();
        }
    }
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const auto& shown : platform::TakeShownDialogs())
            texts.push_back(shown.caption + ": " + shown.text);
        return texts;
    }
    qe::CLevel& Level() { return *m_Window->GetLevel(); }
    std::string LevelName() { return std::string(m_Window->GetLevel()->GetName().View()); }
    bool Hidden(const char* path)
    {
        const qe::CSceneObject* object = Level().FindObjectByPath(NameKey(path));
        return object != nullptr && (object->GetState() & qe::CSceneObject::kHidden) != 0;
    }
    CProbeMinigame* Probe()
    {
        CMinigameManager& manager = m_Window->GetMinigameManager();
        return manager.GetHeldCount() > 0 ? dynamic_cast<CProbeMinigame*>(manager.GetHeld(0)) : nullptr;
    }
    // The save image as the file holds it.
    std::vector<unsigned char> Image() const
    {
        const qe::CStateWriter& image = m_Window->GetSaveImage();
        return std::vector<unsigned char>(image.GetData(), image.GetData() + image.GetCapacity());
    }

    fs::path m_Saves;
    CProfileStore* m_Store = nullptr;
    RefPtr<CGameWindow> m_Window;
};

// The game window as the root of a real application: window messages are mapped into design
// space 1:1 (a 1280x800 window), each frame is the application's own tick and draw.
class GameAppWorld : public GameWorld
{
protected:
    void SetUp() override { Start("company=\"Test Co\" product=\"Game\" debug=\"1\""); }
    void Start(const std::string& gameXml)
    {
        GameWorld::SetUp();
        hx::test::WriteGameXml(gameXml);
        m_App = std::make_unique<hx::test::CTestApplication>();
        m_System = std::make_unique<core::CStandaloneApplicationWindows>(false);
        m_App->SetSystemIntegration(m_System.get());
        m_App->GetRenderer().SetSourceSize(1280, 800);
        m_App->SetFrameRate(60);
        ASSERT_TRUE(m_App->Init());
        m_App->SetDisplayMode(false, true, 1280, 800);
    }
    void TearDown() override
    {
        m_Window.Reset();
        m_App->Shutdown();
        m_App.reset();
        m_System.reset();
        platform::StopVideo();
        GameWorld::TearDown();
    }
    // The window continues the game and becomes the root at the next tick.
    CGameWindow& OpenAsRoot()
    {
        CGameWindow& window = Open();
        m_App->SwitchToWindow(&window);
        Frame();
        return window;
    }
    void Frame(int count = 1, double ms = 16) override
    {
        for (int i = 0; i < count; ++i)
        {
            g_Now += ms;
            m_App->Tick();
            m_App->Draw();
        }
    }
    std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        return m_System->HandleMessage(m_System->GetWindowHandle(), message, wParam, lParam);
    }
    RefPtr<gui::CBaseWindow> Root() const { return m_App->GetCurrentWindow(); }
    // The window pixel that the GUI maps onto the design point, or onto the nearest point it can
    // reach (a window smaller than the design space skips some design units).
    platform::Point ToWindow(int x, int y) const
    {
        int distance = 0;
        const platform::Point best = WindowPixelFor(m_App->GetGuiManager(), x, y, &distance);
        EXPECT_LE(distance, 2) << "no window pixel maps near " << x << "," << y;
        return best;
    }
    std::intptr_t At(int x, int y) const
    {
        const platform::Point p = ToWindow(x, y);
        return platform::MakeLParam(p.x, p.y);
    }

    std::unique_ptr<hx::test::CTestApplication> m_App;
    std::unique_ptr<core::CStandaloneApplicationWindows> m_System;
};
} // namespace hx::game::test
