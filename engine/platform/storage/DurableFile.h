#pragma once

#include <span>
#include <string_view>

// Stands in for the write-through file services the player's files are saved with (the profiles,
// the saves, "settings.xml"): a whole file replaced so that a crash, a kill or a power loss at any
// moment leaves the old file or the new one under its name, never a mixture and never an empty
// file. Promises: the new bytes go to "<path>.tmp" beside the file (one left by an earlier crash is
// overwritten), which is flushed to the disk, then renamed over the old file, then the folder is
// flushed so that the rename itself survives; a failure at any step leaves the old file as it was
// and no temporary file of this call behind. Paths are UTF-8; "\" and "/" are one separator.
// Blocks until the disk has the bytes (milliseconds, more on slow media): for saving, not for work
// every frame. Not locked: two writers of one path at once are the callers' fault. It needs nothing
// of the engine, which is why it stands apart from the other file services.

namespace hx::platform
{
// ---- Durable replacement ----

enum class DurableWriteResult
{
    Written,
    // The temporary file could not be made (no such folder, no right to write there): nothing
    // changed on disk.
    CannotCreate,
    // Writing, flushing or the rename failed (a full disk, a folder where the file should be): the
    // old file stands and the temporary file is removed.
    CannotWrite,
};

// Replaces the file at path with the pieces written one after the other. A failure to flush the
// folder after the rename is not reported: the new file is in place by then.
DurableWriteResult ReplaceFileDurably(std::string_view path, std::span<const std::string_view> pieces);
} // namespace hx::platform
