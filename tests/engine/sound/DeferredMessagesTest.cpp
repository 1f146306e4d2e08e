/*
 * Checks when boxes raised through CDeferredMessages appear, with dialogs forced headless so that
 * the test can collect them as a list.
 */
#include "engine/sound/DeferredMessages.h"

#include <gtest/gtest.h>

#include "engine/core/MessageBox.h"
#include "engine/platform/dialog/Dialog.h"

namespace hx::sound
{
namespace
{
// Boxes raised while a pool lock is held wait until the outermost scope closes, in order.
TEST(DeferredMessages, BoxesInsideAScopeShowWhenTheOutermostScopeCloses)
{
    platform::ForceDialogHeadless(true);
    // Taking the list also empties it, so boxes recorded earlier cannot upset the counts below.
    platform::TakeShownDialogs();
    {
        CDeferredMessages::Scope outer;
        CDeferredMessages::Show("OpenAL error", "first");
        {
            CDeferredMessages::Scope inner;
            CDeferredMessages::Show("Error", "second");
        }
        // Closing the inner scope releases nothing while the outer one is still open.
        EXPECT_TRUE(platform::TakeShownDialogs().empty());
    }
    std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "first");
    EXPECT_EQ(shown[1].caption, "Error");

    // Outside any scope a box shows at once.
    CDeferredMessages::Show("Error", "now");
    EXPECT_EQ(platform::TakeShownDialogs().size(), 1u);
}

TEST(DeferredMessages, ABoxThatMustBeSeenLiftsTheSilenceForItselfOnly)
{
    platform::ForceDialogHeadless(true);
    platform::TakeShownDialogs();
    SetMessageBoxSilent(true);
    {
        CDeferredMessages::Scope scope;
        CDeferredMessages::Show("Warning", "seen", true);
        // Queued in the same scope as the box above: if the lifted silence leaked past that box,
        // this one would show too and the count would be 2.
        CDeferredMessages::Show("Error", "silenced");
    }
    std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "seen");
    EXPECT_TRUE(IsMessageBoxSilent());
    SetMessageBoxSilent(false);
}
} // namespace
} // namespace hx::sound
