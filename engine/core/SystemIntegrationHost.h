#pragma once

#include "engine/misc/WideChar.h"

// What the system integration needs of the application: its identity, one frame, the handling of
// a main-window message and the renderer's mode. The application implements it and hands itself
// over with CSystemIntegration::SetHost; tests implement it to drive the integration alone.

namespace hx::core
{
// The renderer's current display mode, as the integration compares desktop changes with it.
struct RendererMode
{
    bool fullScreen = false;
    bool colour32 = true;
    int width = 0;
    int height = 0;
};

class CSystemIntegrationHost
{
public:
    virtual ~CSystemIntegrationHost() = default;

    // The product name; names the single-instance lock and the notification message. Empty: no check.
    virtual WString GetProductName() const = 0;
    // The caption of the main window.
    virtual WString GetMainWindowTitle() const = 0;
    // One frame of logic; the loop calls it once per pass, before OnFrameDraw.
    virtual void OnFrameTick() = 0;
    // One frame of drawing: after OnFrameTick, and when the window needs painting.
    virtual void OnFrameDraw() = 0;
    // Handles the integration's current message (GetCurrentMessage); ends with the integration's
    // DefaultProcessing unless it handled the message itself.
    virtual void OnMainWindowMessage() = 0;
    virtual RendererMode GetRendererMode() const = 0;
    // Marks a display refresh as pending in the renderer, with this colour flag.
    virtual void RequestDisplayRefresh(bool colour32) = 0;
};
} // namespace hx::core
