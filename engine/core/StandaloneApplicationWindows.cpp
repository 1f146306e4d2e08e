/*
 * Runs the main window of the desktop program: the single-instance check, window creation and
 * restyling, the message loop and the cursor. A message goes from RunLoop through the layer's
 * dispatch to MainWindowProc and on to HandleMessage of the current instance, which stacks a
 * record for it; the handlers and the host work on the top record, whose result is returned. Init
 * must come before CreateOrRestyleWindow, as it registers the window class. Quit and StopLoop set
 * flags that RunLoop reads, while DestroyMainWindow takes down the window, the class and the lock.
 */
#include "engine/core/StandaloneApplicationWindows.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/misc/TextConversion.h"

#include <algorithm>
#include <vector>

namespace hx::core
{
using namespace hx::platform;

CStandaloneApplicationWindows* CStandaloneApplicationWindows::s_Instance = nullptr;

namespace
{
std::vector<CStandaloneApplicationWindows*>& LiveInstances()
{
    // Kept in order of construction, so the last entry is the newest object. A local static exists
    // from the first call on, whenever the first object is made.
    static std::vector<CStandaloneApplicationWindows*> live;
    return live;
}
} // namespace

CStandaloneApplicationWindows::CStandaloneApplicationWindows(bool resizableStyle)
    : m_ResizableStyle(resizableStyle)
{
    LiveInstances().push_back(this);
    s_Instance = this;
    ReadDisplaySettings();
}

CStandaloneApplicationWindows::~CStandaloneApplicationWindows()
{
    // A short-lived second object (a test, a helper) hands the pointer back to the newest one left.
    auto& live = LiveInstances();
    // Searched by address, so objects may be destroyed in an order other than the reverse of their
    // construction.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    s_Instance = live.empty() ? nullptr : live.back();
}

void CStandaloneApplicationWindows::ReadDisplaySettings()
{
    // GetScreenSize answers from this copy, so it shows the desktop as of construction or of the
    // last display change that differed from the renderer's mode.
    m_DisplaySettings = GetDesktopMode();
}

bool CStandaloneApplicationWindows::Init()
{
    if (!StartVideo())
    {
        return false;
    }
    return RegisterWindowClass(kWindowClassName, cs::DoubleClicks, &MainWindowProc);
}

void CStandaloneApplicationWindows::Run()
{
    RunLoop();
}

void CStandaloneApplicationWindows::RunNested()
{
    // Called while an outer loop is still running. StopLoop ends just the innermost loop, because
    // RunLoop clears that flag on its way out; Quit ends them all, because m_Quit is never
    // cleared.
    RunLoop();
}

void CStandaloneApplicationWindows::Quit()
{
    m_Quit = true;
    // An ending instance takes no hand-over: a start that finds it waits for it to end instead.
    StopListening();
}

void CStandaloneApplicationWindows::StopLoop()
{
    m_StopLoop = true;
}

void CStandaloneApplicationWindows::DestroyMainWindow()
{
    // Makes a second call harmless. Without a window the lock is not released here but goes with
    // this object.
    if (m_Window == nullptr)
    {
        return;
    }
    DestroyWindow(m_Window);
    m_Window = nullptr;
    UnregisterWindowClass(kWindowClassName);
    StopListening();
    // Released last: another start may be waiting for this lock in HandOverToHolder, and it should
    // come up only once the window is gone.
    m_InstanceLock.reset();
}

// Returns false when this start must end. For a product named Foo the message is registered as
// NotifyFoo and the lock is FooMutexHX; both names must be the same in every start for the two to
// find each other.
bool CStandaloneApplicationWindows::CheckSingleInstance()
{
    WString product = m_Host != nullptr ? m_Host->GetProductName() : WString();
    if (product.empty())
    {
        return true;
    }
    m_NotificationMessage = RegisterWindowMessage(WideToUtf8(u"Notify" + product));
    const std::string lockName = WideToUtf8(product + u"MutexHX");
    bool heldElsewhere = false;
    m_InstanceLock = CInstanceLock::TryAcquire(lockName, heldElsewhere);
    if (heldElsewhere && !HandOverToHolder(lockName))
    {
        return false;
    }
    // A lock that cannot be made at all does not stop the game, as a failed mutex creation did not.
    if (m_InstanceLock != nullptr && m_NotificationMessage != 0)
    {
        ListenForBroadcast(m_NotificationMessage);
    }
    return true;
}

// The holder of the lock either runs, and its window takes the notification, or it is ending: it
// stopped listening when it began to quit, and lets go of the lock when its window is destroyed.
// Then this start waits for it and comes up in its place.
bool CStandaloneApplicationWindows::HandOverToHolder(const std::string& lockName)
{
    // Without a registered message there is nothing to send, so only the wait for the lock
    // remains.
    if (m_NotificationMessage != 0)
    {
        switch (HandOverMessage(m_NotificationMessage, 0, 0, kHandOverAnswerMs))
        {
        case HandOver::Taken:
            return false;
        case HandOver::NoAnswer:
            ShowMessage("Message", kNoAnswerText);
            return false;
        case HandOver::NotTaken:
            break;
        }
    }
    bool heldElsewhere = false;
    m_InstanceLock = CInstanceLock::AcquireWithin(lockName, kHolderEndingMs, heldElsewhere);
    if (heldElsewhere)
    {
        ShowMessage("Message", kStillEndingText);
        return false;
    }
    // True means that no other holder is left, yet the lock itself may be null, so the caller
    // tests it before it listens.
    return true;
}

std::uint32_t CStandaloneApplicationWindows::WindowStyle(bool fullScreen) const
{
    if (fullScreen)
    {
        return ws::Popup | ws::Visible | ws::SysMenu;
    }
    std::uint32_t style = ws::Popup | ws::Visible | ws::Caption | ws::SysMenu | ws::MinimizeBox;
    if (m_ResizableStyle)
    {
        style |= ws::ThickFrame | ws::MaximizeBox;
    }
    return style;
}

// Width and height are the client size; the colour depth is not used here. On failure it returns
// before the thumbnail and display-awake settings change.
bool CStandaloneApplicationWindows::CreateOrRestyleWindow(bool fullScreen, bool, int width, int height)
{
    std::uint32_t style = WindowStyle(fullScreen);
    Rect outer{0, 0, width, height};
    if (!fullScreen)
    {
        AdjustWindowRect(outer, style);
        Rect work = platform::GetWorkArea();
        // Centres the framed window, with the work area's own offset added. For a work area of
        // 1920 by 1040 at 0,0 and an outer size of 806 by 629, x is 960 - 403 = 557 and y is 520 -
        // 314 = 206.
        outer.x = work.x + work.width / 2 - outer.width / 2;
        outer.y = work.y + work.height / 2 - outer.height / 2;
    }
    else
    {
        outer.x = 0;
        outer.y = 0;
    }
    if (m_Window != nullptr)
    {
        if (!SetWindowStyle(m_Window, style))
        {
            return false;
        }
        // The host must still report the mode being left at this point; otherwise a return from
        // full screen would look like a plain size change and the window would not be centred.
        bool rendererFullScreen = m_Host != nullptr && m_Host->GetRendererMode().fullScreen;
        // Coming back from full screen re-centres the window; a windowed size change keeps its
        // corner. Going to full screen moves it to the origin, where mouse input expects the
        // client area to start.
        bool move = fullScreen || rendererFullScreen;
        if (!SetWindowPos(m_Window, fullScreen ? ZOrder::Topmost : ZOrder::NotTopmost, outer.x, outer.y,
                          outer.width, outer.height, move ? 0u : swp::NoMove))
        {
            return false;
        }
    }
    else
    {
        m_Window = CreateWindow(kWindowClassName, u"", style, outer);
        if (m_Window == nullptr)
        {
            CLog::Instance().Write("system", kLogError, "main window cannot be created");
            return false;
        }
        m_ThumbnailSetter.Init(m_Window, kIconName);
        if (fullScreen)
        {
            // Creation takes no stacking order, so topmost is set separately. The zeros are
            // ignored because of the NoMove and NoSize flags.
            SetWindowPos(m_Window, ZOrder::Topmost, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoActivate);
        }
        SetWindowText(m_Window, m_Host != nullptr ? m_Host->GetMainWindowTitle() : WString());
        ShowWindow(m_Window, ShowCommand::Show);
    }
    m_ThumbnailSetter.SetEnabled(fullScreen);
    KeepDisplayAwake(fullScreen);
    return true;
}

bool CStandaloneApplicationWindows::GetScreenSize(int& width, int& height)
{
    width = m_DisplaySettings.width;
    height = m_DisplaySettings.height;
    return true;
}

platform::Message& CStandaloneApplicationWindows::GetCurrentMessage()
{
    // Outside any handling there is no record; callers then read and write a blank one.
    static platform::Message blank;
    if (m_Records.empty())
    {
        // Cleared on each such call, so nothing a caller wrote into it earlier is seen by the next
        // one.
        blank = {};
        return blank;
    }
    return m_Records.back();
}

std::intptr_t CStandaloneApplicationWindows::DefaultProcessing()
{
    if (m_Records.empty())
    {
        return 0;
    }
    platform::Message& record = m_Records.back();
    // Default handling may re-enter HandleMessage and push further records. The reference still
    // holds afterwards, since a deque keeps its other elements in place when one is added or
    // removed at the end.
    record.result = DefWindowProc(record.window, record.message, record.wParam, record.lParam);
    return record.result;
}

platform::Rect CStandaloneApplicationWindows::GetClientRect()
{
    // The platform qualifier is needed here and in the wrappers below, because the member of the
    // same name hides the layer's function.
    return platform::GetClientRect(m_Window);
}

void CStandaloneApplicationWindows::AdjustRect(platform::Rect& rect)
{
    // Uses the windowed style even while the window is in full screen.
    AdjustWindowRect(rect, WindowStyle(false));
}

platform::Rect CStandaloneApplicationWindows::GetWorkArea()
{
    Rect work = platform::GetWorkArea();
    // Drops the origin: an area of 1920 by 1040 at 0,40 is returned as 0,0,1920,1040.
    // CreateOrRestyleWindow needs the real origin and so asks the layer directly.
    return {0, 0, work.width, work.height};
}

void CStandaloneApplicationWindows::ScreenToClient(platform::Point& point)
{
    point = platform::ScreenToClient(m_Window, point);
}

void CStandaloneApplicationWindows::ClientToScreen(platform::Point& point)
{
    point = platform::ClientToScreen(m_Window, point);
}

void CStandaloneApplicationWindows::SetCursorPos(platform::Point point)
{
    platform::SetCursorPos(point);
}

platform::Point CStandaloneApplicationWindows::GetCursorPos()
{
    return platform::GetCursorPos();
}

void CStandaloneApplicationWindows::SetCursorDescription(const CursorDescription& description, bool show)
{
    m_CursorDescription = description;
    // With show false the description is only stored and takes effect at the next
    // ShowCursor(true); a visible cursor is not hidden.
    if (show)
    {
        ShowCursor(true);
    }
}

CursorDescription CStandaloneApplicationWindows::GetCursorDescription()
{
    return m_CursorDescription;
}

void CStandaloneApplicationWindows::ShowCursor(bool show)
{
    if (show)
    {
        // A named cursor wins over the system one. The shape is set before the cursor is shown,
        // and hiding leaves the shape alone.
        if (!m_CursorDescription.name.Empty())
        {
            SetSystemCursorByName(m_CursorDescription.name.View());
        }
        else
        {
            SetSystemCursor(m_CursorDescription.systemCursor);
        }
    }
    ShowSystemCursor(show);
    m_CursorShown = show;
}

bool CStandaloneApplicationWindows::IsCursorShown()
{
    return m_CursorShown;
}

void CStandaloneApplicationWindows::RunLoop()
{
    // A StopLoop that came before the loop started cancels this one run and is then used up.
    if (m_StopLoop)
    {
        m_StopLoop = false;
        return;
    }
    while (!m_Quit && !m_StopLoop)
    {
        platform::Message message;
        // Characters come from the layer's own text input, so there is nothing to translate.
        if (PeekMessage(message))
        {
            DispatchMessage(message);
        }
        // A quit during dispatch skips the tick and draw of this pass. A StopLoop does not: the
        // pass is completed and the loop condition ends it.
        if (m_Quit)
        {
            break;
        }
        if (m_Host != nullptr)
        {
            m_Host->OnFrameTick();
            m_Host->OnFrameDraw();
        }
    }
    m_StopLoop = false;
}

std::intptr_t CStandaloneApplicationWindows::MainWindowProc(WindowHandle window, std::uint32_t message,
                                                            std::uintptr_t wParam, std::intptr_t lParam)
{
    if (s_Instance == nullptr)
    {
        return DefWindowProc(window, message, wParam, lParam);
    }
    return s_Instance->HandleMessage(window, message, wParam, lParam);
}

std::intptr_t CStandaloneApplicationWindows::HandleMessage(WindowHandle window, std::uint32_t message,
                                                           std::uintptr_t wParam, std::intptr_t lParam)
{
    // The result starts at 0 and is filled in by whoever handles the message. Messages that arrive
    // while CreateWindow is still running find m_Window null and get default processing.
    m_Records.push_back({window, message, wParam, lParam, 0});
    if (window == nullptr || window != m_Window || m_Host == nullptr)
    {
        DefaultProcessing();
    }
    else
    {
        HandleMainWindowMessage(m_Records.back());
    }
    // Copied out before the pop, which destroys the record.
    std::intptr_t result = m_Records.back().result;
    m_Records.pop_back();
    return result;
}

// A return ends the handling here with the result set; a break passes the message on to the host,
// which can reach this record through GetCurrentMessage and DefaultProcessing because it is still
// on top.
void CStandaloneApplicationWindows::HandleMainWindowMessage(platform::Message& record)
{
    switch (record.message)
    {
    case msg::Paint:
        m_Host->OnFrameDraw();
        record.result = 0;
        return;
    case msg::EraseBackground:
        record.result = 1;
        return;
    case msg::SettingsChange:
    case msg::CompositionChange:
    {
        RendererMode mode = m_Host->GetRendererMode();
        if (!mode.fullScreen)
        {
            m_Host->RequestDisplayRefresh(mode.colour32);
            record.result = 1;
            return;
        }
        break;
    }
    case msg::GetMinMaxInfo:
        record.result = 1;
        return;
    case msg::DisplayChange:
        HandleDisplayChange(record);
        return;
    case msg::IconicThumbnail:
        // The high word goes first, the reverse of DisplayChange: an lParam of 0x00C80078 passes
        // 200, then 120.
        m_ThumbnailSetter.OnThumbnailRequest(int(HighWord(std::uintptr_t(record.lParam))),
                                             int(LowWord(std::uintptr_t(record.lParam))));
        break;
    default:
        // The number is known only at run time, so it cannot be a case label. The test for 0 keeps
        // message 0 from matching when nothing was registered.
        if (m_NotificationMessage != 0 && record.message == m_NotificationMessage)
        {
            BringToFront();
        }
        break;
    }
    m_Host->OnMainWindowMessage();
}

void CStandaloneApplicationWindows::HandleDisplayChange(platform::Message& record)
{
    record.result = 1;
    // An lParam of 0x04380780 gives width 0x0780 = 1920 and height 0x0438 = 1080; wParam holds the
    // bits per pixel.
    int width = int(LowWord(std::uintptr_t(record.lParam)));
    int height = int(HighWord(std::uintptr_t(record.lParam)));
    bool colour32 = record.wParam == 32;
    RendererMode mode = m_Host->GetRendererMode();
    // The renderer already has this mode, so no refresh is requested and the stored desktop mode
    // stays as it was.
    if (mode.width == width && mode.height == height && mode.colour32 == colour32)
    {
        return;
    }
    // Read before the request, so that a host asking for the screen size during the refresh gets
    // the new one.
    ReadDisplaySettings();
    m_Host->RequestDisplayRefresh(colour32);
}

// Another start of the product asked us to come forward. Joining another thread's input, as the
// Windows hand-over did, has no counterpart here and would never be undone there; a restore and a
// raise are enough.
void CStandaloneApplicationWindows::BringToFront()
{
    // Restored only when minimised, so a window that is already open keeps its state and is just
    // raised.
    if (IsMinimized(m_Window))
    {
        ShowWindow(m_Window, ShowCommand::Restore);
    }
    SetForegroundWindow(m_Window);
}
} // namespace hx::core
