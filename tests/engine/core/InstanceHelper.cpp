// A second start of a product: runs the single-instance check the way the application's Init
// does and reports by exit code: 0 another instance took the notification (and no window was
// opened), 3 the check passed, 4 a window exists although the check failed, 5 the check failed and
// the player was told why in a message box. The platform's diagnostic lines go to standard error,
// one a line, so a test can see where the check waits.

#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/misc/DiagnosticsHook.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/dialog/Dialog.h"

#include "tests/engine/core/RecordingHost.h"

#include <cstdio>

int main(int argc, char** argv)
{
    hx::misc::SetDiagnosticsSink(
        [](const char*, int, const char* text)
        {
            std::fprintf(stderr, "%s\n", text);
            std::fflush(stderr);
        });
    hx::platform::ForceDialogHeadless(true);
    hx::core::CStandaloneApplicationWindows system(false);
    hx::core::test::CRecordingHost host(system);
    host.product = hx::Utf8ToWide(argc > 1 ? argv[1] : "");
    if (system.CheckSingleInstance())
    {
        return 3;
    }
    if (system.GetWindowHandle() != nullptr)
    {
        return 4;
    }
    bool told = false;
    for (const auto& shown : hx::platform::TakeShownDialogs())
    {
        std::fprintf(stderr, "box: %s\n", shown.text.c_str());
        told = true;
    }
    return told ? 5 : 0;
}
