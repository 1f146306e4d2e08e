/*
 * Puts the id into an error box, so callers share one wording.
 */
#include "game/commands/CommandMessages.h"

#include "engine/core/MessageBox.h"

namespace hx::game
{
void ShowObjectNotFound(const NameKey& id)
{
    ShowMessageBox("Error", "Object not found '%s'.", id.c_str());
}
} // namespace hx::game
