/*
 * Owns the settings, the renderer and the GUI manager of a running game and drives them from
 * window messages and frame callbacks. The constructor loads the strings and "game.xml" and
 * settles the user folder; a system integration must then be set before Init, and Run hands
 * control to it. From there CHost passes its calls back into Tick, Draw and OnMessage. Activation,
 * minimising and session locking are kept as separate flags, which UpdateActivity folds into
 * m_Running, the state that lets Tick and Draw work. Shutdown releases everything once, and the
 * destructor calls it as well.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/CursorManager.h"
#include "engine/core/FileHelpers.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/RenderTrace.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "engine/platform/system/Memory.h"
#include "engine/platform/system/UserFolders.h"
#include "engine/core/InputReplay.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/core/SystemIntegration.h"
#include "engine/core/SystemIntegrationHost.h"
#include "engine/core/TimeSystem.h"
#include "engine/diag/CrashHandler.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/misc/FormatWide.h"
#include "engine/misc/anim/ParticleEmitter.h"
#include "engine/misc/TextConversion.h"
#include "engine/mt/FramePacer.h"
#include "engine/mt/ThreadPool.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/VirtualKeys.h"
#include "engine/sound/AudioManager.h"
#include "engine/video/Flash.h"

namespace hx::core
{
namespace
{
namespace msg = platform::msg;

// Set by the constructor and cleared by the destructor; null while no application exists.
CApplication* s_Application = nullptr;

constexpr const char* kLogCategory = "app";
// The game's main pack: its interface pictures, sounds and fonts.
constexpr const char* kGamePack = "game.pack";

// A main pack that is there but could not be mounted (damaged, unreadable, not a file): without it
// the game would start with no pictures at all. A missing one leaves loose files to serve.
bool GamePackRefused()
{
    return !CPackFileSystem::Instance().IsPackMounted(kGamePack) && CheckFileAccess(kGamePack, 0) == 0;
}

std::string DamagedGameFilesMessage()
{
    std::error_code error;
    // The error-code form doesn't throw; if the path can't be made absolute, the message shows the
    // bare pack name.
    const std::filesystem::path pack = std::filesystem::absolute(kGamePack, error);
    return "The game's files are damaged: its main pack \"" + (error ? std::string(kGamePack) : pack.string()) +
           "\" cannot be read.\nInstall the game again.";
}
} // namespace

// What the system integration calls: kept apart so the application's own hooks stay as they are.
class CApplication::CHost : public CSystemIntegrationHost
{
public:
    // The application owns its host and is merely referenced by it, so passing an unfinished
    // application from the constructor's initialiser list is harmless: the reference is stored and
    // not used yet.
    explicit CHost(CApplication& app) : m_App(app) {}

    WString GetProductName() const override { return m_App.m_Product; }
    WString GetMainWindowTitle() const override { return m_App.m_WindowTitle; }
    void OnFrameTick() override { m_App.Tick(); }
    void OnFrameDraw() override { m_App.Draw(); }
    void OnMainWindowMessage() override { m_App.OnMessage(); }
    // Read from the renderer at the time of the call, which lets SetDisplayMode take one value
    // before a change and one after and compare them.
    RendererMode GetRendererMode() const override
    {
        const CRenderer& renderer = *m_App.m_Renderer;
        return {renderer.IsFullscreen(), renderer.IsColour32(), static_cast<int>(renderer.GetWidth()),
                static_cast<int>(renderer.GetHeight())};
    }
    void RequestDisplayRefresh(bool colour32) override { m_App.m_Renderer->RequestDisplayRefresh(colour32); }

private:
    CApplication& m_App;
};

CApplication* CApplication::GetInstance() { return s_Application; }

CApplication::CApplication()
    : m_Company(u"Oxmere Tinhollow"), m_Settings(std::make_unique<CSettingsGroup>()),
      m_Declarations(std::make_unique<CDeclarationSet>()), m_Renderer(std::make_unique<CRenderer>()),
      m_GuiManager(std::make_unique<gui::CGuiManager>()), m_Host(std::make_unique<CHost>(*this))
{
    // Textures are reloaded from their files all the time: their blocks stay in the heap for reuse.
    platform::KeepFreedMemoryForReuse();
    platform::SetProcessDpiAware();
    // The callbacks capture this, which holds because the application owns the renderer. The last
    // one reports the size stored by SetDisplayMode, not one measured from the window.
    m_Renderer->SetHost({[this](const FloatRect& view, FloatPoint k) {
                             m_GuiManager->SetViewRect({view.x, view.y, view.width, view.height}, k.x, k.y);
                         },
                         [this](bool fullScreen, bool colour32, uint32_t width, uint32_t height) {
                             SetDisplayMode(fullScreen, colour32, static_cast<int>(width), static_cast<int>(height));
                         },
                         [this](uint32_t& width, uint32_t& height) {
                             int w = 0;
                             int h = 0;
                             GetWindowSize(w, h);
                             width = static_cast<uint32_t>(w);
                             height = static_cast<uint32_t>(h);
                         }});
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    s_Application = this;
    // The first file access of the process: it creates the file system, which mounts the packs.
    CStringTable::Instance().Load();
    // Has to follow the string table's load: before the packs are mounted, a good pack would look
    // refused too.
    const bool refused = GamePackRefused();
    CSettings::LoadXml(*m_Settings, "game.xml");
    // Must come before the lines below, since it fills m_Debug and the company and product names
    // the user folder is built from.
    ReadIdentity();
    misc::anim::CParticleEmitter::SetDebugLevel(m_Debug);
    std::string appData;
    platform::GetApplicationDataFolder(appData);
    // Company and product name one folder each: a separator or a ".." in "game.xml" must not put
    // the player's files anywhere else.
    m_UserFolder =
        JoinPath(JoinPath(Utf8ToWide(appData), SafeFolderName(m_Company)), SafeFolderName(m_Product));
    if (refused)
    {
        // The player is told, and nothing is written: Init refuses, so no log, no folder.
        m_Refusal = DamagedGameFilesMessage();
        ShowMessage("Error", m_Refusal.c_str());
        return;
    }
    // The folder has to exist before crash dumps, traces and the log are directed into it.
    if (!PathExists(m_UserFolder))
        CreateDirectoryTree(m_UserFolder);
    SetCrashDumpFolder(m_UserFolder);
    RenderTrace::SetOutputFolder(WideToUtf8(m_UserFolder));
    // The log is opened by Init once the single-instance check has passed: a second start must not
    // rewrite the log of the instance that runs.
}

CApplication::~CApplication()
{
    // Does nothing if Shutdown already ran. It is called here while the renderer, the GUI manager
    // and the host still exist.
    CApplication::Shutdown();
    misc::anim::CParticleEmitter::SetDebugLevel(0);
    CLog::Instance().Write(kLogCategory, kLogInfo, "app destroyed");
    CLog::Instance().Flush();
    // The host dies with this object, so the integration must let go of it first.
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->SetHost(nullptr);
    // Another application may have registered itself since; its pointer must survive.
    if (s_Application == this)
        s_Application = nullptr;
}

// Optional attributes that are missing leave the member's earlier value, such as the company set
// by the constructor. Product and window title are assigned without that test, so a missing one is
// replaced by whatever the lookup returns.
void CApplication::ReadIdentity()
{
    const CSettingsGroup& settings = m_Settings->FindChild("settings");
    const CStringTable& strings = CStringTable::Instance();
    if (settings.HasAttribute("debug"))
        m_Debug = settings.GetAttributeInt("debug");
    gui::CBaseWidget::SetDebugRender(settings.GetAttribute("debug_render") == "true");
    if (settings.HasAttribute("company"))
        m_Company = strings.ExpandReferencesNarrow(settings.GetAttribute("company"));
    m_Product = strings.ExpandReferencesNarrow(settings.GetAttribute("product"));
    if (settings.HasAttribute("version"))
        m_Version = settings.GetAttributeInt("version");
    if (settings.HasAttribute("full_version"))
        m_FullVersion = settings.GetWString("full_version");
    m_WindowTitle = strings.ExpandReferencesNarrow(settings.GetAttribute("window_title"));
    // A title given in the settings wins; otherwise one is put together from the product name and
    // a version.
    if (!m_WindowTitle.empty())
        return;
    WChar title[256];
    // The free-form version text takes precedence over the numeric one.
    if (!m_FullVersion.empty())
    {
        FormatWide(title, 256, u"%s %s", m_Product.c_str(), m_FullVersion.c_str());
    }
    else
    {
        // The number holds major * 100 + minor, printed without padding: 312 becomes "3.12" and
        // 105 becomes "1.5".
        const unsigned version = static_cast<unsigned>(m_Version);
        FormatWide(title, 256, u"%s %i.%i", m_Product.c_str(), static_cast<int>(version / 100),
                   static_cast<int>(version % 100));
    }
    m_WindowTitle = title;
}

// Needs the user folder from the constructor, and runs from Init after the single-instance check.
void CApplication::OpenLog()
{
    CLog::Instance().Open(m_UserFolder + u"/log.hxlog");
    CLog::Instance().Write(kLogCategory, kLogInfo, "app created");
}

// The old integration loses the host before the new one receives it, so two of them never call
// into the application at once. Null just detaches.
void CApplication::SetSystemIntegration(CSystemIntegration* system)
{
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->SetHost(nullptr);
    m_SystemIntegration = system;
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->SetHost(m_Host.get());
}

// The order of the tests matters: a refused start and a second instance both leave before the log
// is opened. After a false result the thread pool has not been created.
bool CApplication::Init()
{
    if (!m_Refusal.empty())
        return false;
    if (m_SystemIntegration == nullptr || !m_SystemIntegration->CheckSingleInstance())
        return false;
    OpenLog();
    CLog::Instance().Write(kLogCategory, kLogInfo, "app init...");
    m_Renderer->EnumerateDisplayModes();
    gui::RegisterWidgetTypes();
    const CSettingsGroup& settings = m_Settings->FindChild("settings");
    // On demand is the default: a missing attribute or "true" turns it on, and any other text
    // turns it off.
    const bool onDemand = !settings.HasAttribute("all_on_demand") || settings.GetAttribute("all_on_demand") == "true";
    if (!m_SystemIntegration->Init())
    {
        CLog::Instance().Write(kLogCategory, kLogError, "error in m_SystemIntegration->Init");
        return false;
    }
    CTextureManager::Instance().SetOnDemand(onDemand ? 1 : 0);
    AudioManager::Instance().SetLoadOnDemand(onDemand);
    AudioManager::Instance().SetDebugLevel(m_Debug);
    // Created last, after the steps that can fail; Shutdown is its counterpart.
    mt::CThreadPool::Create();
    CLog::Instance().Write(kLogCategory, kLogInfo, "app init complete...");
    return true;
}

void CApplication::Run()
{
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->Run();
}

void CApplication::Quit()
{
    // The application's own hook runs before the integration is told to quit; OnMessage keeps the
    // same order when the window closes.
    OnQuit();
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->Quit();
}

void CApplication::Shutdown()
{
    // Makes a second call harmless, which the destructor depends on.
    if (m_ShutDown)
        return;
    CLog::Instance().Write(kLogCategory, kLogDetail, "shutdown...");
    // GUI windows go first, while the graphics they may use still exist. The main window goes
    // after the graphics, because the device was created on it.
    m_GuiManager->ReleaseWindows();
    m_Renderer->ReleaseGraphics(false);
    // Both live as long as the process; the next application in it fills them again.
    CTextureManager::Instance().ReleaseTextureInfo();
    CResourcesTable::Instance().Release();
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->DestroyMainWindow();
    CFramePacer::Stop();
    mt::CThreadPool::Destroy();
    // From here on OnMessage gives messages default processing alone, and Tick and Draw are held
    // back by their own flags.
    m_ShutDown = true;
    CLog::Instance().Write(kLogCategory, kLogInfo, "shutdown complete...");
}

void CApplication::DoLoad()
{
    CLog::Instance().Write(kLogCategory, kLogDetail, "CApplication::DoLoad() start");
    CLog::Instance().Write(kLogCategory, kLogDetail, "CApplication::DoLoad() end");
}

// Sound and Flash are switched together, and the flag remembers the last request. Callers test it
// first, so a minimise followed by a deactivation pauses once.
void CApplication::PauseMedia(bool pause)
{
    AudioManager::Instance().PauseAll(pause);
    graphics::CFlash::PauseAll(pause);
    m_MediaPaused = pause;
}

// Acts on the change between minimised and not; a repeated message of the same kind leaves media
// alone. Pausing and resuming happen here before UpdateActivity, which then finds m_MediaPaused
// already set and doesn't repeat the work.
void CApplication::OnSize(std::uintptr_t kind)
{
    const bool minimised = kind == platform::size_kind::Minimized;
    if (minimised && !m_Minimised)
    {
        m_Minimised = true;
        if (!m_MediaPaused)
            PauseMedia(true);
    }
    else if (!minimised && m_Minimised)
    {
        m_Minimised = false;
        // Lets Draw produce one frame even if the application is still inactive, so a restored
        // window shows a picture.
        m_ForceDraw = true;
        // Media come back only when the application really runs again: a restore while inactive
        // or locked leaves them to the activation that follows.
        if (m_MediaPaused && m_Active && !m_SessionLocked)
            PauseMedia(false);
    }
    // Input that follows this message must already map through the new size.
    if (!minimised)
        m_Renderer->FollowWindowSize();
    UpdateActivity();
}

// Stops a running replay, or else loads the file named "replay" and starts it from there.
void CApplication::ToggleInputReplay()
{
    CInputReplay& replay = CInputReplay::Instance();
    if (replay.IsPlaying())
    {
        replay.Stop();
        return;
    }
    // Starts also when the load failed: the records of the previous load play again.
    replay.Load(u"replay");
    replay.Start();
}

// There are two ways out. A case that returns has dealt with the message, and neither the GUI nor
// default processing sees it. A case that breaks passes it to the GUI, if the application is
// active and not minimised, and then to default processing.
void CApplication::OnMessage()
{
    platform::Message& message = m_SystemIntegration->GetCurrentMessage();
    if (m_ShutDown)
    {
        m_SystemIntegration->DefaultProcessing();
        return;
    }
    switch (message.message)
    {
    case msg::Size:
        if (message.wParam == platform::size_kind::Maximized)
        {
            // Maximising is not accepted: a restore command is posted instead and OnSize is not
            // called for this message.
            platform::PostMessage(message.window, msg::SysCommand, platform::sc::Restore, 0);
            return;
        }
        OnSize(message.wParam);
        break;
    case msg::ActivateApp:
        m_Active = message.wParam != 0;
        UpdateActivity();
        message.result = 0;
        return;
    case msg::SessionChange:
        // Lock sets the flag, and a session change with another code clears it.
        m_SessionLocked = message.wParam == platform::session::Lock;
        UpdateActivity();
        message.result = 0;
        return;
    case msg::Close:
    case msg::Quit:
    case msg::EndSession:
        OnQuit();
        m_SystemIntegration->Quit();
        break;
    case msg::SetCursor: CCursorManager::Instance().Apply(); break;
    case msg::KeyDown:
        // Control, Alt and P or F1 toggle the replay. The early return keeps the key from the GUI.
        if (platform::IsKeyDown(platform::vk::Control) && platform::IsKeyDown(platform::vk::Menu) &&
            (message.wParam == platform::vk::Letter('P') || message.wParam == platform::vk::F1))
        {
            ToggleInputReplay();
            message.result = 1;
            return;
        }
        break;
    case msg::SysCommand:
        // Swallowed so that pressing Alt doesn't open the window menu and take the keyboard from
        // the game.
        if (message.wParam == platform::sc::KeyMenu)
            return;
        break;
    default: break;
    }
    if (!m_Minimised && m_Active)
        m_GuiManager->OnWindowMessage(message.message, message.wParam, message.lParam);
    m_SystemIntegration->DefaultProcessing();
}

// The one place where the three flags become m_Running; code that alters a flag has to call it.
// Work is done on a change alone: unlocking the session of a minimised game leaves running false
// and returns early.
void CApplication::UpdateActivity()
{
    const bool running = m_Active && !m_Minimised && !m_SessionLocked;
    if (running == m_Running)
        return;
    m_Running = running;
    CTimeSystem::Instance().PauseAll(!running);
    if (running)
    {
        if (m_MediaPaused)
            PauseMedia(false);
    }
    else
    {
        // Tick and Draw stop serving the game's cursor from now on, so a captured pointer is
        // released and the system's cursor shown.
        m_GuiManager->ResetCapture();
        if (m_SystemIntegration != nullptr)
            m_SystemIntegration->ShowCursor(true);
        if (!m_MediaPaused)
            PauseMedia(true);
    }
    // Called last, when time, media and cursor already match the new state.
    OnActivityChanged(running);
}

void CApplication::Tick()
{
    // A locked session freezes the game like a deactivation does.
    if (!m_Running)
    {
        // Keeps an idle game from spinning: at most about 20 ticks a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return;
    }
    // Waits first, so the rate set by SetFrameRate limits the work below.
    CFramePacer::Wait();
    // Replayed input goes in ahead of the GUI update, so it takes effect in the same frame.
    CInputReplay::Instance().Feed(*m_GuiManager);
    m_GuiManager->Update();
    CTimeSystem::Instance().Update();
    AudioManager::Instance().Update();
    CTextureManager::Instance().ProcessLoadQueue();
    Update();
    if (m_SystemIntegration == nullptr)
        return;
    platform::Point cursor = m_SystemIntegration->GetCursorPos();
    m_SystemIntegration->ScreenToClient(cursor);
    const platform::Rect client = m_SystemIntegration->GetClientRect();
    // The cursor is applied over the client area alone; borders and other windows keep theirs. The
    // upper bounds are exclusive: with a width of 640, x may be 0 to 639.
    if (cursor.x >= 0 && cursor.x < client.width && cursor.y >= 0 && cursor.y < client.height)
        CCursorManager::Instance().Apply();
}

void CApplication::Draw()
{
    if (!m_Minimised)
    {
        // Done before the activity test, so a pending mode or a new window size is taken up even
        // while the game is inactive. A minimised window has no useful size to follow.
        m_Renderer->ApplyPendingDisplayChange();
        m_Renderer->FollowWindowSize();
    }
    if ((m_ShutDown || !m_Running) && !m_ForceDraw)
        return;
    // Cleared at once, so the exception holds for a single call.
    m_ForceDraw = false;
    if (!m_Renderer->BeginFrame())
        return;
    // The order is the stacking: replay output over the windows, the cursor over both, and the
    // letterbox last, to cover what was drawn beyond the picture's edges.
    DrawRootWindow(*m_Renderer);
    CInputReplay::Instance().Draw(*m_Renderer);
    if (m_Running)
        CCursorManager::Instance().Draw(*m_Renderer);
    DrawLetterbox(*m_Renderer);
    m_Renderer->EndFrame();
}

void CApplication::DrawRootWindow(CRenderer& renderer) { m_GuiManager->Draw(renderer); }

// Paints black bars on the two sides the picture leaves free, left and right or top and bottom,
// never both pairs.
void CApplication::DrawLetterbox(CRenderer& renderer)
{
    const FloatRect view = renderer.GetViewRect();
    const auto source = renderer.GetSourceSize();
    const auto* k = renderer.GetAspectK();
    const float width = static_cast<float>(source.width);
    const float height = static_cast<float>(source.height);
    const Color16 black{0, 0, 0, 255};
    const Color16* color = &black;
    if (view.x > 0)
    {
        // Quads are given in source units, so the offset is divided by the scale: an offset of 60
        // at scale 1.5 gives bars 40 wide, from -40 to 0 and from the source width to 40 beyond
        // it.
        const float bar = view.x / k->x;
        renderer.FillQuad({-bar, 0}, {0, 0}, {0, height}, {-bar, height}, color);
        renderer.FillQuad({width, 0}, {width + bar, 0}, {width + bar, height}, {width, height}, color);
    }
    else if (view.y > 0)
    {
        const float bar = view.y / k->y;
        renderer.FillQuad({0, -bar}, {width, -bar}, {width, 0}, {0, 0}, color);
        renderer.FillQuad({0, height}, {width, height}, {width, height + bar}, {0, height + bar}, color);
    }
}

void CApplication::SwitchToWindow(gui::CBaseWindow* window) { m_GuiManager->SetPendingRoot(window); }

RefPtr<gui::CBaseWindow> CApplication::GetCurrentWindow() const { return m_GuiManager->GetRoot(); }

// Follows the chain of modal windows from the root to the innermost one, which has no modal of its
// own. Null when there is no root.
RefPtr<gui::CBaseWindow> CApplication::GetActiveWindow() const
{
    RefPtr<gui::CBaseWindow> window = m_GuiManager->GetRoot();
    while (window && window->GetModalWindow() != nullptr)
        window = window->GetModalWindow();
    return window;
}

void CApplication::SetFrameRate(int framesPerSecond) { CFramePacer::SetRate(framesPerSecond); }

// Empty hooks called by SetDisplayMode: the one before receives the requested values, the one
// after receives the resulting values, and only if something changed.
void CApplication::OnDisplayModeChanged(bool, bool, int, int) {}
void CApplication::OnBeforeDisplayModeChange(bool, bool, int, int) {}
} // namespace hx::core

namespace hx::core
{
// A full-screen size must be one of the adapter's modes, either way round; otherwise the last mode
// of the list is taken. With no list at all the request stands as given.
void CApplication::MatchFullScreenMode(bool& colour32, int& width, int& height) const
{
    // A match in either orientation keeps the caller's order: with 1920 x 1080 in the list, a
    // request for 1080 x 1920 stands.
    const auto& modes = m_Renderer->GetDisplayModes();
    if (modes.empty())
        return;
    bool sizeMatched = false;
    for (const auto& mode : modes)
    {
        const int w = static_cast<int>(mode.width);
        const int h = static_cast<int>(mode.height);
        if ((w == width && h == height) || (w == height && h == width))
        {
            // The adapter lists its 32-bit modes only.
            if (colour32)
                return;
            sizeMatched = true;
        }
    }
    if (sizeMatched)
    {
        // This is reached with colour32 false alone, as a true one returned inside the loop, so
        // the flip turns 32-bit colour on.
        colour32 = !colour32;
        return;
    }
    width = static_cast<int>(modes.back().width);
    height = static_cast<int>(modes.back().height);
    colour32 = true;
}

// Returns whether the mode ended up different. False therefore covers a failed step as well as a
// request for the mode already in use.
bool CApplication::SetDisplayMode(bool fullScreen, bool colour32, int width, int height)
{
    // The size is stored as requested, before it is replaced or fitted below; GetWindowSize
    // returns these values.
    m_WindowWidth = width;
    m_WindowHeight = height;
    OnBeforeDisplayModeChange(fullScreen, colour32, width, height);
    const RendererMode previous = m_Host->GetRendererMode();
    // A zero in either dimension asks for full screen at the size of the screen.
    if (width == 0 || height == 0)
    {
        if (m_SystemIntegration != nullptr)
            m_SystemIntegration->GetScreenSize(width, height);
        fullScreen = true;
        colour32 = true;
    }
    if (fullScreen)
        MatchFullScreenMode(colour32, width, height);
    CTimeSystem::Instance().PauseAll(true);
    if (!fullScreen)
    {
        if (m_Renderer->IsFullscreen())
        {
            // When leaving full screen, the device is made windowed before the window itself is
            // restyled.
            m_Renderer->ReleaseGraphics(true);
            CRenderDevice::Instance().CreateOrReset(platform::gpu::GetMainWindow(), static_cast<uint32_t>(width),
                                                    static_cast<uint32_t>(height), false);
        }
        const platform::Rect fitted = FitWindowSize(width, height);
        width = fitted.width;
        height = fitted.height;
    }
    CLog::Instance().Write(kLogCategory, kLogInfo, "change screen mode...");
    bool changed = false;
    // The steps build on one another: the window must exist before the renderer is attached to it,
    // and the attachment precedes the renderer's own change. A step that fails stops the rest.
    if (m_SystemIntegration != nullptr &&
        m_SystemIntegration->CreateOrRestyleWindow(fullScreen, colour32, width, height) &&
        AttachRendererToWindow() &&
        m_Renderer->SetDisplayMode(fullScreen, colour32, static_cast<unsigned>(width), static_cast<unsigned>(height)))
    {
        const RendererMode now = m_Host->GetRendererMode();
        changed = now.fullScreen != previous.fullScreen || now.colour32 != previous.colour32 ||
                  now.width != previous.width || now.height != previous.height;
        CLog::Instance().Write(kLogCategory, kLogInfo, "screen mode changed");
        if (changed)
            OnDisplayModeChanged(now.fullScreen, now.colour32, now.width, now.height);
    }
    CTimeSystem::Instance().PauseAll(false);
    // The window has just been set up for display, so it no longer counts as minimised;
    // UpdateActivity then works out m_Running again.
    m_Minimised = false;
    UpdateActivity();
    CLog::Instance().Write(kLogCategory, kLogInfo, "change screen mode complete");
    return changed;
}

// The device is created on the main window; the window layer hands its native window to the GPU
// layer, which only these two layers may look into.
bool CApplication::AttachRendererToWindow()
{
    // Requires a system integration, which the caller has tested. The constant true lets this step
    // sit inside the caller's chain of conditions.
    platform::gpu::SetMainWindow(
        static_cast<platform::gpu::NativeWindow>(platform::NativeHandle(m_SystemIntegration->GetWindowHandle())));
    return true;
}

void CApplication::GetWindowSize(int& width, int& height) const
{
    width = m_WindowWidth;
    height = m_WindowHeight;
}

// Returns the client size to use, scaled by the system's DPI and shrunk if the window with its
// frame would not fit the work area.
platform::Rect CApplication::FitWindowSize(int width, int height)
{
    platform::Rect outer{0, 0, width, height};
    if (m_SystemIntegration != nullptr)
        m_SystemIntegration->AdjustRect(outer);
    // 96 DPI is scale 1, so 144 DPI enlarges a request by 1.5.
    const float dpi = static_cast<float>(platform::GetLogicalDpi()) / 96.0f;
    int clientWidth = static_cast<int>(static_cast<float>(width) * dpi);
    int clientHeight = static_cast<int>(static_cast<float>(height) * dpi);
    const int outerWidth = static_cast<int>(static_cast<float>(outer.width) * dpi);
    const int outerHeight = static_cast<int>(static_cast<float>(outer.height) * dpi);
    // Without an integration the work area equals the outer size, so no shrinking takes place.
    const platform::Rect work =
        m_SystemIntegration != nullptr ? m_SystemIntegration->GetWorkArea() : platform::Rect{0, 0, outerWidth, outerHeight};
    if (outerWidth > work.width || outerHeight > work.height)
    {
        const float margin = 15.0f * dpi;
        // Takes the frame's thickness and a margin from the work area. At 96 DPI, a 1280 x 1024
        // client with a 1296 x 1063 frame on a 1280 x 984 work area becomes 1280 - 1296 + 1280 -
        // 15 = 1249 by 1024 - 1063 + 984 - 15 = 930.
        clientWidth = static_cast<int>(static_cast<float>(clientWidth - outerWidth + work.width) - margin);
        clientHeight = static_cast<int>(static_cast<float>(clientHeight - outerHeight + work.height) - margin);
        // A work area smaller than the frame and margin still leaves a window of one pixel.
        clientWidth = std::max(clientWidth, 1);
        clientHeight = std::max(clientHeight, 1);
        const auto source = m_Renderer->GetSourceSize();
        if (source.width > 0 && source.height > 0)
        {
            // The longer side is cut to keep the picture's proportions. For a 4:3 source, 1249 x
            // 930 is too wide, so the width drops to 1240.
            const float aspect = static_cast<float>(source.width) / static_cast<float>(source.height);
            if (static_cast<float>(clientWidth) / static_cast<float>(clientHeight) > aspect)
                clientWidth = std::max(1, static_cast<int>(static_cast<float>(clientHeight) * aspect));
            else
                clientHeight = std::max(1, static_cast<int>(static_cast<float>(clientWidth) / aspect));
        }
    }
    return {0, 0, clientWidth, clientHeight};
}
} // namespace hx::core
