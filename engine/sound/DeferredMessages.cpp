/*
 * Shows message boxes, or holds them in a per-thread queue while a Scope is open on that thread.
 * Scopes nest by a depth count, and closing the outermost one shows the queued boxes in order.
 */
#include "engine/sound/DeferredMessages.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"

namespace hx::sound
{
namespace
{
struct PendingBox
{
    std::string caption;
    std::string text;
    bool evenIfSilent = false;
};

struct PendingBoxes
{
    int depth = 0;
    std::vector<PendingBox> boxes;
};

thread_local PendingBoxes t_pending;

void ShowNow(const PendingBox& box)
{
    if (!box.evenIfSilent)
    {
        ShowMessage(box.caption.c_str(), box.text.c_str());
        return;
    }
    const bool silent = IsMessageBoxSilent();
    SetMessageBoxSilent(false);
    ShowMessage(box.caption.c_str(), box.text.c_str());
    SetMessageBoxSilent(silent);
}
} // namespace

void CDeferredMessages::Show(const char* caption, const std::string& text, bool evenIfSilent)
{
    PendingBox box{caption, text, evenIfSilent};
    if (t_pending.depth > 0)
    {
        t_pending.boxes.push_back(std::move(box));
        return;
    }
    ShowNow(box);
}

CDeferredMessages::Scope::Scope()
{
    ++t_pending.depth;
}

CDeferredMessages::Scope::~Scope()
{
    if (--t_pending.depth > 0)
        return;
    std::vector<PendingBox> boxes;
    // The depth is already 0 and the swap empties the queue, so a Show reached while a box is open
    // cannot alter the vector being walked.
    boxes.swap(t_pending.boxes);
    for (const PendingBox& box : boxes)
        ShowNow(box);
}

void ReportSoundWarning(const char* text)
{
    // Passed as an argument, so a percent sign in the text is not read as a format.
    CLog::Instance().Write("sound", kLogWarning, "%s", text);
}
} // namespace hx::sound
