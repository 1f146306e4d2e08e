#pragma once

// A small world for control tests: solid-colour images declared in a real resources table, the
// block font in the process-wide font manager, declared sounds playing through OpenAL Soft's
// loopback device, an engine clock the test steps by hand, a root window that records the events
// its controls raise, and GUI elements parsed from inline XML by the real settings loader.
// Drawing tests add a GL device and read the back buffer.

#include "engine/core/GuiManager.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/BaseWindow.h"
#include "engine/gui/Widget.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "engine/sound/SoundType.h"
#include "tests/engine/core/ApplicationTestSupport.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hx::test
{
// Distinct opaque colours, one per image or frame.
inline constexpr std::uint32_t kRed = 0xFFFF0000u;
inline constexpr std::uint32_t kGreen = 0xFF00FF00u;
inline constexpr std::uint32_t kBlue = 0xFF0000FFu;
inline constexpr std::uint32_t kYellow = 0xFFFFFF00u;
inline constexpr std::uint32_t kCyan = 0xFF00FFFFu;
inline constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
inline constexpr std::uint32_t kGrey = 0xFF808080u;
inline constexpr std::uint32_t kClear = 0x00000000u;

// One image of the world: a grid of solid columns, one colour per column.
struct TestImage
{
    const char* id;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint32_t> columns;
};

// The images every control test may name:
//   strip4: 4 frames of 12 x 8 (red, green, blue, yellow: normal, over, pressed, disabled)
//   strip2: 2 frames of 12 x 8 (red, green)
//   round4: 4 frames of 12 x 8, each opaque only in its left half
//   tile30: 30 x 30 magenta; box24: 24 x 24 blue; check16: 16 x 16 green;
//   graybox24: 24 x 24 grey; graycheck16: 16 x 16 cyan; wide40: 40 x 10 cyan
inline const std::vector<TestImage>& TestImages()
{
    static const std::vector<TestImage> images = {
        {"strip4", 48, 8, {kRed, kGreen, kBlue, kYellow}},
        {"strip2", 24, 8, {kRed, kGreen}},
        {"round4", 48, 8, {kRed, kClear, kGreen, kClear, kBlue, kClear, kYellow, kClear}},
        {"tile30", 30, 30, {kMagenta}},
        {"box24", 24, 24, {kBlue}},
        {"check16", 16, 16, {kGreen}},
        {"graybox24", 24, 24, {kGrey}},
        {"graycheck16", 16, 16, {kCyan}},
        {"wide40", 40, 10, {kCyan}},
    };
    return images;
}

inline std::vector<std::uint32_t> ColumnPixels(const TestImage& image)
{
    std::vector<std::uint32_t> pixels(std::size_t(image.width) * image.height);
    const std::uint32_t columnWidth = image.width / std::uint32_t(image.columns.size());
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
            pixels[std::size_t(y) * image.width + x] = image.columns[x / columnWidth];
    return pixels;
}

inline constexpr const char* kTestSounds = R"(<?xml version="1.0"?>
<sounds>
  <sound id="snd_press" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="snd_over" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="snd_denied" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="snd_toggle" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="snd_on" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="snd_off" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
</sounds>
)";

// The engine clock reads this instead of real time.
inline std::int64_t& TestNow()
{
    static std::int64_t now = 0;
    return now;
}

inline void AdvanceClock(std::int32_t ms)
{
    TestNow() += ms;
    CTimeSystem::Instance().Update();
}

// How many sounds of a declared id play right now.
inline int Playing(const char* id)
{
    sound::CSoundType* type = AudioManager::Instance().FindSoundType(NameKey(id));
    return type != nullptr ? type->GetPlayingCount() : -1;
}

inline void StopAllSounds()
{
    AudioManager::Instance().StopAll(0);
    AudioManager::Instance().Update();
}

// Sets up the process-wide images, font, sounds and clock once per test program.
inline void SetUpControlWorld()
{
    static const bool ready = []
    {
        platform::ForceDialogHeadless(true);
        std::string resources = "<?xml version=\"1.0\"?>\n<resources><surfaces>";
        std::string group = "<group id=\"gui\">";
        std::filesystem::create_directories("gui");
        for (const TestImage& image : TestImages())
        {
            const std::string path = std::string("gui/") + image.id + ".png";
            const std::vector<std::uint8_t> png = EncodePng(image.width, image.height, ColumnPixels(image));
            WriteTextFile(path.c_str(), std::string(png.begin(), png.end()));
            resources += "<surface path=\"" + path + "\"/>";
            group += std::string("<image id=\"") + image.id + "\" path=\"" + path + "\"/>";
        }
        const std::vector<std::uint8_t> fontPng = EncodePng(64, 64, BlockFontPixels(), 6);
        WriteTextFile("gui/block.png", std::string(fontPng.begin(), fontPng.end()));
        WriteTextFile("gui/block.xml", BlockFontXml());
        resources += "<surface path=\"gui/block.png\"/></surfaces>" + group +
                     "<image id=\"block_tex\" path=\"gui/block.png\"/></group></resources>";
        if (!CResourcesTable::Instance().BuildFromXmlText(CPackFileViews::Instance(), resources.data(),
                                                          resources.size(), "resources.xml"))
            return false;
        CTextureManager::Instance().CreateTextureInfo(CResourcesTable::Instance());
        static CDeclarationSet fonts;
        const std::string fontXml = "<?xml version=\"1.0\"?><fonts>"
                                    "<font id=\"block\" image=\"block_tex\" file=\"gui/block.xml\"/></fonts>";
        if (!fonts.Parse(fontXml.data(), fontXml.size()))
            return false;
        core::CFontManager::Instance().LoadAll(fonts, nullptr);

        CTimeSource::SetReader([] { return double(TestNow()); });
        CTimeSystem::Instance().Update();

        std::filesystem::create_directories("sounds");
        std::filesystem::copy_file(sound::test::FixturePath("mono.ogg"), "sounds/mono.ogg",
                                   std::filesystem::copy_options::overwrite_existing);
        sound::test::EnsureLoopbackPool();
        sound::SoundDeclarationTable table;
        if (!table.BuildFromXml(kTestSounds, std::strlen(kTestSounds), "sounds.xml"))
            return false;
        AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
        return true;
    }();
    ASSERT_TRUE(ready);
    ASSERT_NE(nullptr, core::CFontManager::Instance().FindFont("block"));
}

// One event a control raised, as the window received it.
struct RaisedEvent
{
    std::string name;
    gui::CWidget* sender = nullptr;
    friend bool operator==(const RaisedEvent&, const RaisedEvent&) = default;
};

// The root window of the tests: records every event that climbs to it, and lets a test react.
class CEventWindow : public CRecordingWindow
{
public:
    void OnEvent(const char* name, gui::CWidget* sender) override
    {
        raised.push_back({name, sender});
        if (onEvent)
            onEvent(name, sender);
    }
    // The names only, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const RaisedEvent& event : raised)
            names.push_back(event.name);
        return names;
    }
    // The children update (and fade) as under any window.
    void Update() override
    {
        CRecordingWindow::Update();
        gui::CBaseWindow::Update();
    }
    // Positional input goes to the children as a window delivers it.
    bool OnMouseMove(gui::WidgetPoint p, int modifiers, bool pass) override
    {
        return gui::CBaseWidget::OnMouseMove(p, modifiers, pass);
    }
    bool OnMouseDown(gui::WidgetPoint p, int button, int modifiers, bool pass) override
    {
        return gui::CBaseWidget::OnMouseDown(p, button, modifiers, pass);
    }
    bool OnMouseUp(gui::WidgetPoint p, int button, int modifiers, bool pass) override
    {
        return gui::CBaseWidget::OnMouseUp(p, button, modifiers, pass);
    }
    bool OnDoubleClick(gui::WidgetPoint p, int modifiers, bool pass) override
    {
        return gui::CBaseWidget::OnDoubleClick(p, modifiers, pass);
    }
    bool OnMouseWheel(gui::WidgetPoint p, std::int32_t delta, int modifiers, bool pass) override
    {
        return gui::CBaseWidget::OnMouseWheel(p, delta, modifiers, pass);
    }

    std::vector<RaisedEvent> raised;
    std::function<void(const std::string&, gui::CWidget*)> onEvent;
};

// Element and templates parsed from inline XML; the element is the first child of <GUI>.
class GuiXml
{
public:
    GuiXml(const std::string& element, const std::string& templates = "")
    {
        const std::string gui = "<?xml version=\"1.0\"?>\n<GUI>" + element + "</GUI>";
        const std::string tpl = "<?xml version=\"1.0\"?>\n<GUITemplates>" + templates + "</GUITemplates>";
        EXPECT_TRUE(CSettings::LoadXmlBuffer(m_Gui, gui.data(), gui.size(), "gui.xml"));
        EXPECT_TRUE(CSettings::LoadXmlBuffer(m_Templates, tpl.data(), tpl.size(), "guitemplates.xml"));
    }
    const core::CSettingsGroup& Element() const { return m_Gui.FindChild("GUI").GetFirstChild(); }
    const core::CSettingsGroup& Templates() const { return m_Templates.FindChild("GUITemplates"); }

private:
    core::CSettingsGroup m_Gui;
    core::CSettingsGroup m_Templates;
};

// A control world with a root window held by a real GUI root holder; input goes in through the
// holder in root coordinates, as the input playback feeds it.
class ControlFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpControlWorld();
        StopAllSounds();
        m_Window = new CEventWindow;
        m_Window->SetSize(640, 480);
        m_Holder.SetPendingRoot(m_Window.Get());
        m_Holder.Update();
    }
    void TearDown() override
    {
        m_Holder.ReleaseWindows();
        StopAllSounds();
    }

    // Adds a control to the root window at (x, y).
    template <typename T> T* Add(const RefPtr<T>& control, float x = 0, float y = 0)
    {
        control->SetPosition(x, y);
        m_Window->AddChild(RefPtr<gui::CWidget>(control.Get()));
        return control.Get();
    }
    void Move(int x, int y) { m_Holder.OnMouseMove({x, y}, 0); }
    void Press(int x, int y, int button = 0) { m_Holder.OnMouseDown({x, y}, button, 0); }
    void Release(int x, int y, int button = 0) { m_Holder.OnMouseUp({x, y}, button, 0); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    // One frame: the clock advances, then the tree updates.
    void Tick(std::int32_t ms)
    {
        AdvanceClock(ms);
        m_Holder.Update();
    }

    gui::CGuiManager m_Holder;
    RefPtr<CEventWindow> m_Window;
};

// The control world drawn on a real GL device (64 x 48 design units in a window of that size).
class ControlDrawFixture : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        m_GlWindow = std::make_unique<GpuTestWindow>(64, 48);
        platform::gpu::SetMainWindow(m_GlWindow->Get());
        m_Renderer.SetSourceSize(64, 48);
        if (!m_Renderer.SetDisplayMode(false, true, 0, 0) || CRenderDevice::Instance().GetDevice() == nullptr)
        {
            m_Renderer.ReleaseGraphics(false);
            GTEST_SKIP() << "no OpenGL 3.3 core device here";
        }
        CTextureManager::Instance().SetDevice(CRenderDevice::Instance().GetDevice());
    }
    void TearDown() override
    {
        ControlFixture::TearDown();
        CTextureManager::Instance().ReleaseAllTextures();
        m_Renderer.ReleaseGraphics(false);
        platform::gpu::SetMainWindow(nullptr);
        m_GlWindow.reset();
    }

    // Draws the root window and reads the frame back.
    void Frame()
    {
        ASSERT_TRUE(m_Renderer.BeginFrame());
        m_Holder.Draw(m_Renderer);
        m_Renderer.GetBatch().Flush();
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(m_Pixels, m_ReadWidth, m_ReadHeight);
        m_Renderer.EndFrame();
    }
    std::uint32_t At(int x, int y) const { return m_Pixels[std::size_t(y) * m_ReadWidth + std::size_t(x)]; }

    std::unique_ptr<GpuTestWindow> m_GlWindow;
    CRenderer m_Renderer;
    std::vector<std::uint32_t> m_Pixels;
    std::uint32_t m_ReadWidth = 0;
    std::uint32_t m_ReadHeight = 0;
};
} // namespace hx::test
