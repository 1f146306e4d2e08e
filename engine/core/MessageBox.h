#pragma once

// A problem that the player or the content author must see: logged under "message", then shown in
// a modal box (or, where no display can show one, recorded and answered at once). Data and asset
// errors use the caption "Error" and the program goes on. Texts are UTF-8. Thread-safe.

namespace hx
{
// Formats into 2048 characters (a longer message is cut to 2047), then as ShowMessage. Never pass
// outside text as the format: ShowMessageBox(caption, "%s", text).
void ShowMessageBox(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Logs "caption: ...\nmessage: ..." (category "message", level 1), flushes the log, and shows the
// box unless the silent flag is set.
void ShowMessage(const char* caption, const char* message);
// ShowMessage with the caption "Message".
void ShowMessageText(const char* message);

// While set, boxes are still logged but not shown. False at start.
bool IsMessageBoxSilent();
void SetMessageBoxSilent(bool silent);
} // namespace hx
