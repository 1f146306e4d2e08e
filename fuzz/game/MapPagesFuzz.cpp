// A notepad map's page file from outside, read as the game reads it and built into the pages of the
// map's slots. Every page, chip and picture the file may hold stays within the map's room, and a
// built page's chips form the used prefix that every walk of the map relies on.
#include "engine/core/MessageBox.h"
#include "engine/platform/dialog/Dialog.h"
#include "fuzz/FuzzInputPack.h"
#include "game/interface/MapChip.h"
#include "game/interface/MapPage.h"
#include "game/interface/MapPageFile.h"
#include "game/interface/MapPages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    hx::platform::ForceDialogHeadless(true);
    static hx::fuzz::CFuzzInputPack input(hx::game::CMapPageFile::kPath);
    input.Put(data, size);
    hx::game::CMapPageFile file;
    if (!file.Load())
        return 0;
    if (file.GetPages().size() > std::size_t(hx::game::kMapPageCount))
        __builtin_trap();
    for (std::int32_t slot = -1; slot <= hx::game::kMapPageCount; ++slot)
    {
        hx::game::CMapPage page;
        const bool built = file.Build(slot, page);
        if (built != (slot >= 0 && std::size_t(slot) < file.GetPages().size()))
            __builtin_trap();
        if (!built)
            continue;
        bool unused = false;
        for (std::int32_t i = 0; i < hx::game::CMapPage::kChips; ++i)
        {
            const hx::game::MapChip& chip = page.GetChip(i);
            if ((chip.used && unused) || chip.pathCount > hx::game::MapChip::kMaxPaths ||
                chip.decorationCount > hx::game::MapChip::kMaxDecorations)
                __builtin_trap();
            unused = unused || !chip.used;
            (void)chip.scene.c_str();
        }
        (void)page.GetName().c_str();
    }
    hx::platform::TakeShownDialogs();
    return 0;
}
