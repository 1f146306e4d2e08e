#pragma once

#include "engine/misc/WideChar.h"
#include "engine/platform/window/Message.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Stands in for the window services of the Windows user interface that the system integration
// uses: window classes and windows, the message queue and window procedures, screen metrics,
// the system cursor, mouse capture and the asynchronous key state. Built on SDL2; nothing above
// the platform layer sees SDL. Promises:
// - a window procedure receives the same messages, in the same order and with the same packing
//   as the Windows tables the engine is written against (Message.h), turned from SDL events;
// - the queue never waits: PeekMessage hands out at most one record and returns at once;
// - an unread mouse move at the end of the queue is replaced by a newer one (as the desktop
//   queue does), while presses, releases, wheel steps and keys keep their order;
// - default processing of a close request never destroys the window (only DestroyWindow does);
// - no session-lock notice is ever produced (Linux has none; tests may post one);
// - the desktop window manager is reported absent, DPI awareness is a no-op and the logical DPI
//   is 96.
// Every operation here runs on the main thread only (the thread that started video), unless its
// line says otherwise.

namespace hx::platform
{
struct Point
{
    int x = 0;
    int y = 0;
};

// x, y of the top-left corner, then the size.
struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
};

// The window procedure of a class: handles one message and returns its result.
using WindowProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Window styles (the WS_ values of the same names; only these are understood).
namespace ws
{
inline constexpr std::uint32_t Popup = 0x80000000u;       // WS_POPUP: no frame of its own
inline constexpr std::uint32_t Visible = 0x10000000u;     // WS_VISIBLE
inline constexpr std::uint32_t Caption = 0x00C00000u;     // WS_CAPTION: title bar and border
inline constexpr std::uint32_t SysMenu = 0x00080000u;     // WS_SYSMENU
inline constexpr std::uint32_t ThickFrame = 0x00040000u;  // WS_THICKFRAME: the user may resize
inline constexpr std::uint32_t MinimizeBox = 0x00020000u; // WS_MINIMIZEBOX
inline constexpr std::uint32_t MaximizeBox = 0x00010000u; // WS_MAXIMIZEBOX
} // namespace ws

// Class styles (CS_DBLCLKS): without it a second quick press is an ordinary press.
namespace cs
{
inline constexpr std::uint32_t DoubleClicks = 0x0008u;
} // namespace cs

// Flags of SetWindowPos (SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER, SWP_NOACTIVATE).
namespace swp
{
inline constexpr std::uint32_t NoSize = 0x0001u;
inline constexpr std::uint32_t NoMove = 0x0002u;
inline constexpr std::uint32_t NoZOrder = 0x0004u;
inline constexpr std::uint32_t NoActivate = 0x0010u;
} // namespace swp

// Where SetWindowPos puts the window in the stacking order (HWND_TOPMOST, HWND_NOTOPMOST).
enum class ZOrder
{
    Topmost,
    NotTopmost,
};

// Commands of ShowWindow (SW_SHOW, SW_HIDE, SW_MINIMIZE, SW_RESTORE).
enum class ShowCommand
{
    Show,
    Hide,
    Minimize,
    Restore,
};

// System cursor ids (the IDC_ resource ids the cursor declarations carry).
namespace cursor
{
inline constexpr std::uint32_t Arrow = 32512; // IDC_ARROW
inline constexpr std::uint32_t IBeam = 32513; // IDC_IBEAM
inline constexpr std::uint32_t Wait = 32514;  // IDC_WAIT
inline constexpr std::uint32_t Cross = 32515; // IDC_CROSS
inline constexpr std::uint32_t No = 32648;    // IDC_NO
inline constexpr std::uint32_t Hand = 32649;  // IDC_HAND
} // namespace cursor

// ---- Start-up ----

// Starts SDL video (once; later calls only report). False, with a diagnostic line, when no video
// driver can start. Every other operation here needs it; those that create something call it.
bool StartVideo();
// Destroys every window and forgets every class, queued message, listener and capture, so the
// layer is as after StartVideo. SDL video itself stays up until the process ends. For tests and
// the end of the process.
void StopVideo();

// ---- Window classes ----

// Registers a class by name. False when the name is empty, already registered, or proc is null.
bool RegisterWindowClass(std::string_view name, std::uint32_t classStyle, WindowProc proc);
// Forgets a class. False when it is not registered or a window of it still exists.
bool UnregisterWindowClass(std::string_view name);

// ---- Windows ----

// Creates an OpenGL-capable window of a registered class; outer is the outer rectangle in screen
// coordinates (AdjustWindowRect turns a client size into it). Shown at once when the style has
// ws::Visible. Null when the class is unknown or SDL refuses; the caller owns the window until
// DestroyWindow.
WindowHandle CreateWindow(std::string_view className, WStringView caption, std::uint32_t style,
                          const Rect& outer);
// Destroys the window; its queued messages are dropped. Null does nothing.
void DestroyWindow(WindowHandle window);
// Whether the handle names a live window of this layer.
bool IsWindow(WindowHandle window);

// Applies a new style (frame, resizing, visibility); the size and place stay until SetWindowPos.
// False for a dead window.
bool SetWindowStyle(WindowHandle window, std::uint32_t style);
std::uint32_t GetWindowStyle(WindowHandle window);
// Moves, sizes and restacks a window; x, y, width and height are the outer rectangle.
// False for a dead window.
bool SetWindowPos(WindowHandle window, ZOrder order, int x, int y, int width, int height,
                  std::uint32_t flags);
// Sets the title bar text. False for a dead window.
bool SetWindowText(WindowHandle window, WStringView caption);
WString GetWindowText(WindowHandle window);
void ShowWindow(WindowHandle window, ShowCommand command);
// Whether the window is minimised, as the last size message said.
bool IsMinimized(WindowHandle window);
// Outer rectangle in screen coordinates.
Rect GetWindowRect(WindowHandle window);
// {0, 0, client width, client height}.
Rect GetClientRect(WindowHandle window);
// Grows a client rectangle to the outer rectangle of a window with that style, using the frame
// that the desktop last showed for a captioned window (none on headless drivers).
void AdjustWindowRect(Rect& rect, std::uint32_t style);
Point ScreenToClient(WindowHandle window, Point point);
Point ClientToScreen(WindowHandle window, Point point);
// Raises the window and asks for the keyboard focus; the desktop may refuse the focus. It is the
// foreground window of this process from then on, until it loses the focus.
bool SetForegroundWindow(WindowHandle window);
// The window of this process that has the focus (or was raised last), else null.
WindowHandle GetForegroundWindow();
// Platform-internal: the SDL_Window* behind a window, for the GPU layer only. Null for null.
void* NativeHandle(WindowHandle window);
// The window with an SDL_Window*, for the GPU layer only. Null when none.
WindowHandle FromNativeHandle(void* sdlWindow);

// ---- Messages ----

// Removes the next message (posted ones first, then input turned from SDL events) into out.
// Never waits; false when nothing is pending.
bool PeekMessage(Message& out);
// Calls the procedure of the record's window class; 0 for a dead or null window.
std::intptr_t DispatchMessage(const Message& message);
// Calls the window's procedure at once, nested inside whatever is being handled.
std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam);
// Queues a message for the window; false for a dead window. Thread-unsafe, like everything here.
bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// Default processing: a restore, minimise or close system command acts on the window, and Alt+F4
// (a system key-down of F4) sends msg::Close; everything else, close included, does nothing and
// gives 0.
std::intptr_t DefWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);
// The number of a registered message by name: the same name gives the same number for the life
// of the process; 0 for an empty name or when the range is used up.
std::uint32_t RegisterWindowMessage(std::string_view name);
// Posts a registered message to every window of this process and hands it to the one process of
// this user that listens for it (ListenForBroadcast). False when nobody listens elsewhere.
bool BroadcastMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// What a start learns from the process that listens for its registered message (HandOverMessage).
enum class HandOver
{
    Taken,    // a window there took the message: that process runs and has seen it
    NotTaken, // nobody listens, or the listener stopped without taking it: that process is ending
    NoAnswer, // it listens but took nothing within the limit: it hangs, or is busy for that long
};
// BroadcastMessage, then waits up to limitMs until a window of the listening process has taken the
// message (dispatched it). When this process is the listener, the message is posted here and counts
// as taken. Blocks the calling thread; for a start that must know whether the instance it found
// will come forward.
HandOver HandOverMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, int limitMs);
// From now on receives the broadcasts of a registered message from other processes of the same
// user; each arrives as a posted message to every window of this process, once there is a window
// (until then it waits on the channel), and its sender is answered when the first of them is
// dispatched. False when the channel
// cannot be opened (a diagnostic line says why). Call only while holding the instance lock that
// goes with the name, so no other process listens on it.
bool ListenForBroadcast(std::uint32_t message);
// Stops all listening (the channel is removed).
void StopListening();

// ---- Screen ----

// The desktop mode of the first display.
DisplayMode GetDesktopMode();
// The usable desktop area of the first display (without panels), in screen coordinates.
Rect GetWorkArea();
// The modes the first display offers, in the driver's order; may be empty on headless drivers.
std::vector<DisplayMode> GetDisplayModes();
// Logical pixels per inch: always 96 (the engine scales by logical DPI / 96).
int GetLogicalDpi();
// Nothing to do: SDL windows are DPI-unaware pixels already.
void SetProcessDpiAware();
// The desktop window manager's thumbnail services do not exist here.
bool HasDesktopWindowManager();
// Keeps the display from blanking while on (full screen).
void KeepDisplayAwake(bool on);

// ---- Cursor and input state ----

// Shows one of the system cursors by id (cursor::); an unknown id shows the arrow.
void SetSystemCursor(std::uint32_t id);
// Shows a system cursor by name ("IDC_HAND", "hand", ...); false (arrow shown) for an unknown name.
bool SetSystemCursorByName(WStringView name);
// The id of the system cursor shown last (cursor::Arrow before any).
std::uint32_t GetSystemCursor();
// Shows or hides the system cursor.
void ShowSystemCursor(bool show);
bool IsSystemCursorShown();
// The pointer in screen coordinates: where the last mouse event of one of our windows put it (so
// the presses and the drawn pointer agree) until it leaves them, then the display server's. Drivers
// that cannot report it (headless) keep a virtual pointer that SetCursorPos and mouse events move.
Point GetCursorPos();
// Moves the pointer (screen coordinates); always moves the virtual pointer.
void SetCursorPos(Point point);
// Sends all mouse input to the window while a button is held outside it.
void SetCapture(WindowHandle window);
void ReleaseCapture();
WindowHandle GetCapture();
// Asynchronous key state: whether a key (vk::) is held now. Shift, Control and Menu cover both sides.
bool IsKeyDown(std::uint32_t virtualKey);
} // namespace hx::platform
