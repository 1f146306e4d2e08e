// A second start of a product: runs the single-instance check the way the application's Init
// does and reports by exit code: 0 another instance runs (and no window was opened), 3 the check
// passed, 4 a window exists although the check failed.

#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/misc/TextConversion.h"

#include "tests/engine/core/RecordingHost.h"

int main(int argc, char** argv)
{
    hx::core::CStandaloneApplicationWindows system(false);
    hx::core::test::CRecordingHost host(system);
    host.product = hx::Utf8ToWide(argc > 1 ? argv[1] : "");
    if (system.CheckSingleInstance())
    {
        return 3;
    }
    return system.GetWindowHandle() == nullptr ? 0 : 4;
}
