/*
 * Runs the map tab: pages of chips that are drawn with their pictures, show a panel under a
 * resting pointer and send the player to a scene when pressed. Init has to come first, since it
 * builds the pages the other methods walk. After that SelectMap picks the current page, and Render
 * and both mouse handlers work on that page alone. OnMouseMove marks the hovered chip, Update lets
 * its time grow, and Render shows the panel once the time is long enough. Chip loops stop at the
 * first unused chip, so a page's used chips must sit together at the front.
 */
#include "game/interface/NotepadMap.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextRender.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "game/interface/MapPageFile.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cstdio>

namespace hx::game
{
namespace
{
const Color16 kWhite{255, 255, 255, 255};
const Color16 kLegendInk{44, 7, 0, 255};
constexpr std::uint32_t kCaptionFlags =
    graphics::kTextCenter | graphics::kTextVCenter | graphics::kTextWordWrap;
constexpr std::uint32_t kLegendFlags = graphics::kTextLeft | graphics::kTextTop | graphics::kTextWordWrap;

// A picture without an image draws nothing, so chips can pass optional pictures here without
// testing them.
void DrawPicture(CRenderer& renderer, const MapChip::Picture& picture)
{
    if (picture.image != nullptr)
        renderer.DrawImageFrame(picture.image, picture.box, 0, &kWhite);
}

// Captions keep the font's own spacing: the game's fonts carry no slack between glyphs for a
// tighter setting to take back, and a caption set ten pixels tighter is a smear.
void DrawCaption(CRenderer& renderer, graphics::CFont* font, const WChar* text, const FloatRect& box)
{
    if (font != nullptr)
        hud::DrawText(renderer, font, text, box, kCaptionFlags, kWhite);
}

// Rendering and presses test a state only against closed and hidden, so an unknown number would
// behave like an open chip. ReadState uses this to keep such numbers out.
bool IsChipState(std::int32_t value)
{
    return value == MapChip::kClosed || value == MapChip::kOpen || value == MapChip::kHidden;
}

bool IsFlag(std::int32_t value)
{
    return value == 0 || value == 1;
}
} // namespace

void CNotepadMap::Init(CInterface& hud)
{
    m_Hud = &hud;
    // The static_assert ties the number of image names to the size of m_Markers; changing one
    // without the other stops the build.
    constexpr names::Family<names::Kind::Image> kMarkers{"gui_gui_velmoria_maps_1", 5};
    static_assert(kMarkers.size() == std::tuple_size_v<decltype(m_Markers)>);
    for (std::size_t i = 0; i < m_Markers.size(); ++i)
        m_Markers[i] = hud::Image(kMarkers[i]);
    m_Overlay = hud::Image("gui_gui_velmoria_maps_zatemnenie");
    m_LegendFont = hud::Font("font_14");
    // The ids don't run from left to right, so each string stays paired with its box: the first
    // entry puts string 836 at x 310, the last puts 834 at x 895.
    const std::pair<names::StringId, FloatRect> legend[] = {{836, {310, 690, 200, 20}},
                                                            {837, {460, 690, 200, 20}},
                                                            {835, {685, 690, 200, 20}},
                                                            {834, {895, 690, 200, 20}}};
    for (std::size_t i = 0; i < m_Legend.size(); ++i)
        m_Legend[i] = {hud::String(legend[i].first), legend[i].second};
    // When the page description can't be loaded, the pages are built with a null pointer instead.
    // The markers must already be loaded here, because Build receives the first one.
    CMapPageFile own;
    const bool described = own.Load();
    for (std::int32_t i = 0; i < kMapPageCount; ++i)
        m_Pages[std::size_t(i)].Build(hud, m_Markers[0], i, described ? &own : nullptr);
    m_Close.SetImages("gui_gui_velmoria_notepad_krestik", "gui_gui_velmoria_notepad_krestik2", 1116, 24);
    m_HelpFrame.Init();
}

void CNotepadMap::SelectMap(std::string_view name)
{
    // The selection is dropped before the search, so an empty name, an unknown one or one whose
    // page isn't built leaves no current page, and Render then draws nothing.
    m_Current = -1;
    for (std::int32_t i = 0; i < kMapPageCount; ++i)
    {
        const CMapPage& page = m_Pages[std::size_t(i)];
        if (page.IsBuilt() && !name.empty() && page.GetName().View() == name)
        {
            m_Current = i;
            if (m_Hud != nullptr)
                m_Hud->SetSkin(page.GetWorld());
            return;
        }
    }
}

// Sets the state of the first used chip that leads to the scene, searching the built pages in
// order, not just the current one. Later chips with the same scene keep their state, and an
// unrecognised state word changes nothing.
void CNotepadMap::OpenCheckPoint(std::string_view scene, std::string_view state)
{
    std::int32_t value = -1;
    if (state == "FishkaOk")
        value = MapChip::kOpen;
    else if (state == "FishkaClose")
        value = MapChip::kClosed;
    else if (state == "FishkaHide")
        value = MapChip::kHidden;
    if (value < 0)
        return;
    for (CMapPage& page : m_Pages)
    {
        if (!page.IsBuilt())
            continue;
        for (std::int32_t i = 0; i < CMapPage::kChips && page.GetChip(i).used; ++i)
        {
            MapChip& chip = page.GetChip(i);
            if (chip.scene.View() == scene)
            {
                chip.state = value;
                // The page is refreshed after the state is stored, so that the refresh works from
                // the new value.
                page.Refresh();
                return;
            }
        }
    }
}

void CNotepadMap::RefreshCurrent()
{
    if (CMapPage* page = GetCurrentPage())
        page->Refresh();
}

void CNotepadMap::Update()
{
    m_HelpFrame.Update();
    // The tip opens by itself once: m_TipState becomes 1 here and is saved, so a loaded game that
    // had already shown it doesn't open it again.
    if (!m_HelpFrame.IsShown() && m_TipState == 0)
    {
        m_HelpFrame.OpenAt(0.0f, 0.0f, kTipId, false);
        m_TipState = 1;
    }
    const std::int32_t delta = hud::FrameDelta();
    for (CMapPage& page : m_Pages)
    {
        if (!page.IsBuilt())
            continue;
        for (std::int32_t i = 0; i < CMapPage::kChips && page.GetChip(i).used; ++i)
        {
            MapChip& chip = page.GetChip(i);
            // The time stops growing once it reaches kHoverShowMs, so a pointer left on a chip
            // can't run the counter up without limit.
            if (chip.hovered && chip.hoverMs < kHoverShowMs)
                chip.hoverMs += delta;
        }
    }
}

// A closed chip shows its frame with the closed text, while other states show the thumbnail with
// the caption over it. Without a thumbnail image the caption is left out as well.
void CNotepadMap::RenderChipHover(CRenderer& renderer, const MapChip& chip) const
{
    if (chip.state != MapChip::kClosed)
    {
        if (chip.thumbnail.image == nullptr)
            return;
        DrawPicture(renderer, chip.thumbnail);
        const FloatRect box{chip.thumbnail.box.x + 5.0f, chip.thumbnail.box.y, 217.0f, 60.0f};
        DrawCaption(renderer, chip.font, chip.caption, box);
        return;
    }
    DrawPicture(renderer, chip.captionFrame);
    const FloatRect box{chip.captionFrame.box.x, chip.captionFrame.box.y, 217.0f, 60.0f};
    DrawCaption(renderer, chip.font, chip.closedText, box);
}

void CNotepadMap::Render(CRenderer& renderer)
{
    CMapPage* page = GetCurrentPage();
    if (page == nullptr)
        return;
    if (const CImage* background = page->GetBackground())
        renderer.DrawImageFrame(background,
                                {0.0f, 0.0f, float(background->GetWidth()), float(background->GetHeight())},
                                0, &kWhite);
    m_Close.Render(renderer, false);
    const auto shown = [page](std::int32_t i) { return page->GetChip(i).state != MapChip::kHidden; };
    // Chips are drawn in three passes, decorations first, then markers with their paths, then the
    // hover panel. A single pass would let a later chip's marker or path cover an earlier chip's
    // panel.
    for (std::int32_t i = 0; i < CMapPage::kChips && page->GetChip(i).used; ++i)
    {
        const MapChip& chip = page->GetChip(i);
        for (std::int32_t k = 0; shown(i) && k < chip.decorationCount; ++k)
            DrawPicture(renderer, chip.decorations[std::size_t(k)]);
    }
    for (std::int32_t i = 0; i < CMapPage::kChips && page->GetChip(i).used; ++i)
    {
        const MapChip& chip = page->GetChip(i);
        if (!shown(i))
            continue;
        // A display number outside 0 to 4 falls back to the first marker, so 7 draws marker 0
        // instead of reading past the array.
        const std::size_t display = std::size_t(chip.display >= 0 && chip.display < 5 ? chip.display : 0);
        if (const CImage* marker = m_Markers[display])
            renderer.DrawImageFrame(marker, chip.marker, 0, &kWhite);
        for (std::int32_t k = 0; k < chip.pathCount; ++k)
            DrawPicture(renderer, chip.paths[std::size_t(k)]);
    }
    for (std::int32_t i = 0; i < CMapPage::kChips && page->GetChip(i).used; ++i)
    {
        const MapChip& chip = page->GetChip(i);
        if (shown(i) && chip.hovered && chip.hoverMs >= kHoverShowMs)
            RenderChipHover(renderer, chip);
    }
    for (const Legend& legend : m_Legend)
        hud::DrawText(renderer, m_LegendFont, legend.text, legend.box, kLegendFlags, kLegendInk);
    // The overlay goes over the page, the legend and any hover panel; only the help frame is drawn
    // later and stays above it.
    if (m_Overlay != nullptr)
        renderer.DrawImageFrame(
            m_Overlay, {0.0f, 0.0f, float(m_Overlay->GetWidth()), float(m_Overlay->GetHeight())}, 0, &kWhite);
    m_HelpFrame.Render(renderer);
}

CNotepadMap::Press CNotepadMap::OnMouseDown(std::int32_t x, std::int32_t y)
{
    // The help frame is asked before anything else, so a press it takes can't also close the map
    // or start a journey.
    if (m_HelpFrame.OnClick(x, y))
        return Press::kTip;
    CMapPage* page = GetCurrentPage();
    if (page == nullptr)
        return Press::kNone;
    if (m_Close.HitTest(x, y))
        return Press::kClose;
    for (std::int32_t i = 0; i < CMapPage::kChips && page->GetChip(i).used; ++i)
    {
        const MapChip& chip = page->GetChip(i);
        // Closed and hidden chips are passed over rather than ending the search, so an open chip
        // further on under the same point can still take the press.
        if (!chip.Contains(x, y) || chip.state == MapChip::kClosed || chip.state == MapChip::kHidden)
            continue;
        // A chip that leads nowhere takes the press but leaves the map open.
        if (chip.scene.Empty())
            return Press::kTaken;
        const qe::CSceneView* top = m_Hud != nullptr ? m_Hud->GetTopView() : nullptr;
        // Pressing the chip of the scene already on top starts no travel, yet it still returns
        // kClose, so the player ends up back in that scene.
        const bool here = top != nullptr && top->GetScene() != nullptr &&
                          top->GetScene()->GetId().View() == chip.scene.View();
        // The notepad's closing pops its own mode; the travel leaves the stack to it.
        if (!here && m_Hud != nullptr)
            m_Hud->OpenSceneByName(chip.scene);
        return Press::kClose;
    }
    return Press::kNone;
}

bool CNotepadMap::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_HelpFrame.OnMouseMove(x, y))
        return true;
    CMapPage* page = GetCurrentPage();
    if (page == nullptr)
        return false;
    if (m_Close.HitTest(x, y))
    {
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    bool over = false;
    for (std::int32_t i = 0; i < CMapPage::kChips && page->GetChip(i).used; ++i)
    {
        MapChip& chip = page->GetChip(i);
        // Only the first chip under the pointer is hovered when several overlap. A closed one
        // counts too, so its panel can appear, but it doesn't get the hand cursor.
        if (!over && chip.Contains(x, y) && chip.state != MapChip::kHidden)
        {
            chip.hovered = true;
            if (chip.state != MapChip::kClosed)
                hud::SetCursor(hud::kHandCursor);
            over = true;
            continue;
        }
        // Leaving a chip clears its time, so coming back starts the full delay again.
        chip.hovered = false;
        chip.hoverMs = 0;
    }
    return over;
}

void CNotepadMap::SaveState(qe::CStateWriter& writer) const
{
    // Unused chips and unbuilt pages are written as well, which keeps the number of values the
    // same whatever the map holds. The order here must match ReadState.
    for (const CMapPage& page : m_Pages)
        for (std::int32_t i = 0; i < CMapPage::kChips; ++i)
            writer.WriteInt(page.GetChip(i).state);
    writer.WriteInt(m_TipState);
    writer.WriteBool(m_HelpFrame.IsShown());
    writer.WriteInt(m_Current);
}

// Fills only the given Saved, so a refused record hasn't touched the map. The current page may be
// -1 for none, up to kMapPageCount - 1.
bool CNotepadMap::ReadState(qe::CStateReader& reader, Saved& saved)
{
    for (std::int32_t& state : saved.states)
    {
        state = reader.ReadInt();
        if (!IsChipState(state))
            return false;
    }
    saved.tipState = reader.ReadInt();
    saved.helpShown = reader.ReadInt();
    saved.current = reader.ReadInt();
    return !reader.HasFailed() && IsFlag(saved.tipState) && IsFlag(saved.helpShown) && saved.current >= -1 &&
           saved.current < kMapPageCount;
}

void CNotepadMap::ApplyState(const Saved& saved)
{
    for (std::int32_t p = 0; p < kMapPageCount; ++p)
    {
        CMapPage& page = m_Pages[std::size_t(p)];
        page.ForgetLocation();
        for (std::int32_t i = 0; i < CMapPage::kChips; ++i)
        {
            MapChip& chip = page.GetChip(i);
            // States lie page after page, as SaveState wrote them: chip 3 of page 2 is at 2 *
            // kChips + 3.
            chip.state = saved.states[std::size_t(p * CMapPage::kChips + i)];
            // Hover is not part of the record, so it is cleared to keep a panel from the previous
            // session from showing.
            chip.hovered = false;
            chip.hoverMs = 0;
        }
    }
    m_TipState = saved.tipState;
    if (saved.helpShown == 0)
        m_HelpFrame.Hide();
    // The saved game's selection, none included: a page of the session before does not stay, nor
    // a slot this game's map leaves empty.
    m_Current = saved.current >= 0 && m_Pages[std::size_t(saved.current)].IsBuilt() ? saved.current : -1;
    // Not refreshed here: the loaded level is not adopted yet, and opening its scene refreshes the page.
}

// Reading and applying are separate steps, so false means the map is exactly as it was before the
// call.
bool CNotepadMap::LoadState(qe::CStateReader& reader)
{
    Saved saved;
    if (!ReadState(reader, saved))
        return false;
    ApplyState(saved);
    return true;
}
} // namespace hx::game
