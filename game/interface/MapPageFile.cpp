/*
 * Reads the map description into plain page, chip and picture records, then turns one record at a
 * time into a live page. Load must come first: it parses the file, drops what exceeds the map's
 * limits and keeps names and numbers only. Build later looks up the images and caption strings for
 * one slot and hands them to the CMapPage. The limits applied while reading are what lets Build
 * fill the chips without checking their number.
 */
#include "game/interface/MapPageFile.h"

#include "engine/core/Log.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "game/interface/HudAssets.h"
#include "game/interface/MapChip.h"
#include "game/interface/MapPage.h"
#include "game/interface/MapPages.h"

#include <span>

namespace hx::game
{
namespace
{
using Group = core::CSettingsGroup;

bool Named(const Group& element, const char* name)
{
    return element.GetName().CompareText(1, name) == 0;
}

// A malformed number is logged by the settings tree and reads as 0.
CMapPageFile::Picture ReadPicture(const Group& element)
{
    return {element.GetAttribute("image"), element.GetAttributeFloat("x"), element.GetAttributeFloat("y")};
}

void ReadPictures(const Group& chip, const char* name, std::size_t room,
                  std::vector<CMapPageFile::Picture>& out, const std::string& where)
{
    for (const Group* child = chip.GetFirstChildOrNull(); child != nullptr; child = child->GetNextSibling())
    {
        if (!Named(*child, name))
            continue;
        // Reading goes on after the limit is reached, so each surplus picture gets its own log
        // line.
        if (out.size() >= room)
        {
            CLog::Instance().Write("game", kLogError, "%s: %s has room for %zu %s pictures; '%s' left out",
                                   chip.GetSourceFile().c_str(), where.c_str(), room, name,
                                   child->GetAttribute("image").c_str());
            continue;
        }
        out.push_back(ReadPicture(*child));
    }
}

CMapPageFile::Chip ReadChip(const Group& element, const std::string& where)
{
    CMapPageFile::Chip chip;
    chip.scene = element.GetAttribute("scene");
    chip.x = element.GetAttributeFloat("x");
    chip.y = element.GetAttributeFloat("y");
    // Absence is checked first because 0 counts as a caption number in Build, which takes anything
    // from 0 up; only -1 means no caption.
    chip.caption = element.HasAttribute("caption") ? element.GetAttributeInt("caption") : -1;
    chip.thumbnail = element.GetAttribute("thumbnail");
    const std::string chipWhere = where + ", chip '" + chip.scene + "'";
    ReadPictures(element, "path", std::size_t(MapChip::kMaxPaths), chip.paths, chipWhere);
    ReadPictures(element, "decoration", std::size_t(MapChip::kMaxDecorations), chip.decorations, chipWhere);
    return chip;
}

CMapPageFile::Page ReadPage(const Group& element)
{
    CMapPageFile::Page page;
    page.name = element.GetAttribute("name");
    page.background = element.GetAttribute("background");
    const std::string where = "page '" + page.name + "'";
    page.world = element.GetAttributeInt("world");
    // The log shows the attribute's raw text rather than the parsed number: a malformed world
    // reads as 0, fails this test, is logged as it was written and becomes 2.
    if (page.world != 1 && page.world != 2)
    {
        CLog::Instance().Write(
            "game", kLogError, "%s: %s has world '%s', not 1 or 2; the dream world's taken",
            element.GetSourceFile().c_str(), where.c_str(), element.GetAttribute("world").c_str());
        page.world = 2;
    }
    for (const Group* child = element.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
    {
        if (!Named(*child, "chip"))
            continue;
        // Build passes a running index to GetChip, which does no range check, so this limit is
        // what keeps that index inside the page's array.
        if (page.chips.size() >= std::size_t(CMapPage::kChips))
        {
            CLog::Instance().Write("game", kLogError, "%s: %s has room for %d chips; '%s' left out",
                                   element.GetSourceFile().c_str(), where.c_str(), CMapPage::kChips,
                                   child->GetAttribute("scene").c_str());
            continue;
        }
        page.chips.push_back(ReadChip(*child, where));
    }
    return page;
}
} // namespace

bool CMapPageFile::Load(const char* path)
{
    // Cleared before anything can fail, so a failed load leaves no pages from an earlier one.
    m_Pages.clear();
    if (!CPackFileSystem::Instance().FileExists(path))
        return false;
    Group file;
    if (!CSettings::LoadXml(file, path))
        return false;
    const Group* root = file.GetFirstChildOrNull();
    for (const Group* child = root != nullptr ? root->GetFirstChildOrNull() : nullptr; child != nullptr;
         child = child->GetNextSibling())
    {
        // Other elements are passed over without using up a slot: the third page element is slot 2
        // whatever stands between the pages.
        if (!Named(*child, "page"))
            continue;
        if (m_Pages.size() >= std::size_t(kMapPageCount))
        {
            CLog::Instance().Write("game", kLogError, "%s: the map has room for %d pages; '%s' left out",
                                   path, kMapPageCount, child->GetAttribute("name").c_str());
            continue;
        }
        m_Pages.push_back(ReadPage(*child));
    }
    // A document without any page also succeeds. The list is then empty and Build returns false
    // for each slot.
    return true;
}

bool CMapPageFile::Build(std::int32_t slot, CMapPage& page) const
{
    // The sign is tested before the conversion to an unsigned size, and both tests come before the
    // page is touched.
    if (slot < 0 || std::size_t(slot) >= m_Pages.size())
        return false;
    const Page& described = m_Pages[std::size_t(slot)];
    // An empty background name becomes a null image without a lookup.
    page.SetLook(described.name.c_str(), described.world,
                 !described.background.empty() ? hud::ContentImage(described.background.c_str()) : nullptr);
    // Chips take positions 0, 1, 2 and so on in file order, without gaps, because the loops in
    // CMapPage stop at the first unused chip.
    std::int32_t index = 0;
    for (const Chip& chip : described.chips)
    {
        // The spans given to Setup are views of these two vectors, which live until the end of
        // this pass of the loop.
        std::vector<MapChip::Found> paths;
        for (const Picture& path : chip.paths)
            paths.push_back({hud::ContentImage(path.image.c_str()), path.x, path.y});
        std::vector<MapChip::Found> decorations;
        for (const Picture& decoration : chip.decorations)
            decorations.push_back({hud::ContentImage(decoration.image.c_str()), decoration.x, decoration.y});
        // A missing thumbnail or caption is passed as null, so no lookup is made for an empty name
        // or for -1.
        page.GetChip(index++).Setup(page.GetMarker(), chip.x, chip.y, std::span<const MapChip::Found>(paths),
                                    std::span<const MapChip::Found>(decorations), chip.scene.c_str(),
                                    chip.thumbnail.empty() ? nullptr
                                                           : hud::ContentImage(chip.thumbnail.c_str()),
                                    chip.caption >= 0 ? hud::ContentString(chip.caption) : nullptr);
    }
    return true;
}
} // namespace hx::game
