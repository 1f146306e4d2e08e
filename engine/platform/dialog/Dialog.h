#pragma once

#include <string>
#include <vector>

// Stands in for the modal OK message box of the Windows user interface. Promises: on a display
// that can show one, a real modal box with the caption as title, the text as body and one OK
// button; where no display can show one (no display server, SDL's offscreen or dummy driver, tests)
// the box is recorded and answered at once with its default, never blocking. Either way the box is
// recorded, so tests can read what was shown. Usable before any window exists and from any thread.
// Texts are UTF-8.

namespace hx::platform
{
// ---- Showing ----

// The answer a box gave. The only button is OK, which is also the default.
enum class DialogAnswer
{
    Ok,
};

// Shows one modal box (or records it where none can show) and returns the answer. Thread-safe:
// boxes from several threads are shown one after another.
DialogAnswer ShowMessageDialog(const std::string& caption, const std::string& text);

// ---- What was shown ----

struct ShownDialog
{
    std::string caption;
    std::string text;
    bool displayed = false; // a real box was on screen; false when it was answered unseen
};

// Every box since the last call, oldest first, and forgets them. Thread-safe.
std::vector<ShownDialog> TakeShownDialogs();

// ---- Headless decision ----

// True when boxes are answered unseen: forced for tests, or no display can show one. Thread-safe.
bool IsDialogHeadless();
// Forces unseen answers on (tests) or returns to the automatic decision. Thread-safe.
void ForceDialogHeadless(bool headless);
} // namespace hx::platform
