/*
 * Runs a board of picture pairs that are opened by clicks and cleared when they match.
 * OnLButtonDown applies the rules and sets flags, shown states and starting alphas; Update then
 * moves the alphas a step per call through Fade, slides the panel and works out whether every
 * folder is matched. m_First, m_Second and m_OpenCount carry the current try from one press to the
 * next, and the two pointers lead into m_Folders. A skip, a press on a solved board and the end of
 * the last fade all finish through CompleteOnce.
 */
#include "game/minigames/AsotiationMiniGame.h"

#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/TextConversion.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"

using hx::game::CMinigameHud;
namespace kit = hx::game::kit;

namespace
{
// Alpha change per Update: a full fade takes 26 calls, 25 of 10 and a last one of 5.
constexpr std::int16_t kFadeStep = 10;
constexpr std::int16_t kOpaque = 255;
constexpr float kPanelStep = 10.0f;
constexpr float kPanelRise = 40.0f;
constexpr hx::IntRect kTextBox = {380, 715, 500, 80};
constexpr std::uint32_t kTextFlags = hx::graphics::kTextCenter | hx::graphics::kTextWordWrap;
constexpr std::int32_t kPanelTextId = 5202;

// A missing image counts as fully transparent, so it does not hold up the check for a faded board
// in Update.
std::int16_t Alpha(const qe::CImageObject* image)
{
    return image != nullptr ? image->GetColor().a : 0;
}

void SetAlpha(qe::CImageObject* image, std::int16_t alpha)
{
    if (image != nullptr)
    {
        image->SetColor(hx::Color16{255, 255, 255, alpha});
    }
}

void FadeIn(qe::CImageObject* image)
{
    const std::int16_t alpha = Alpha(image);
    if (alpha < kOpaque)
    {
        // Clamped before adding: 240 goes to 250, and 250 goes straight to 255 instead of 260.
        SetAlpha(image, alpha >= kOpaque - kFadeStep ? kOpaque : std::int16_t(alpha + kFadeStep));
    }
}

void FadeOut(qe::CImageObject* image)
{
    const std::int16_t alpha = Alpha(image);
    if (alpha > 0)
    {
        SetAlpha(image, alpha <= kFadeStep ? std::int16_t(0) : std::int16_t(alpha - kFadeStep));
    }
}

// Looks at the state bits alone: an image at alpha 0 is still visible here, which lets Fade bring
// it up from nothing.
bool IsVisible(const qe::CImageObject* image)
{
    return image != nullptr &&
           (image->GetState() & (qe::CSceneObject::kHidden | qe::CSceneObject::kDisabled)) == 0;
}

} // namespace

// Each association stands here once with side 0 and once with side 1, so every folder has exactly
// one partner. Association 1, for example, is at row 1, columns 1 and 4. An edit must keep that
// pairing, or the board can no longer be cleared.
const std::array<CAsotiationMiniGame::Kind, CAsotiationMiniGame::kFolderCount> CAsotiationMiniGame::kFolders =
    {{
        {1, 1},  {8, 0},  {2, 1},  {1, 0},  {3, 1},  {15, 0}, {4, 1},  {5, 0},  //
        {16, 0}, {6, 0},  {7, 0},  {5, 1},  {4, 0},  {6, 1},  {3, 0},  {7, 1},  //
        {8, 1},  {9, 1},  {10, 1}, {11, 1}, {10, 0}, {13, 1}, {12, 1}, {14, 0}, //
        {12, 0}, {11, 0}, {14, 1}, {9, 0},  {15, 1}, {13, 0}, {16, 1}, {2, 0},  //
    }};

CAsotiationMiniGame::CAsotiationMiniGame() = default;

void CAsotiationMiniGame::Init()
{
    // The panel tells how the pairs are told apart, in the game's language; without its string the
    // fixed line stands.
    const hx::CStringTable& strings = hx::CStringTable::Instance();
    m_PanelText = strings.FindEntry(kPanelTextId) >= 0
                      ? hx::WString(strings.GetString(hx::names::StringId(kPanelTextId).Get()))
                      : hx::Utf8ToWide("Very strange string in source code.");
    m_Font = hx::core::CFontManager::Instance().FindFont(hx::names::Font("font_20").View());
    m_Panel = hx::CTextureManager::Instance().GetImage(
        hx::names::Image("interface_inventory_inventarmi_dream").c_str());
    const float w = m_Panel != nullptr ? float(m_Panel->GetWidth()) : 0.0f;
    const float h = m_Panel != nullptr ? float(m_Panel->GetHeight()) : 0.0f;
    m_PanelRect = {(1280.0f - w) / 2.0f, kPanelStartY, w, h};
    // The panel rests with its lower 40 units below y = 800. An image 120 high gets a target of
    // 720, reached from 810 in nine steps. Without an image the target is 840, already above the
    // start value, so the panel counts as in place at the first Update.
    m_PanelTargetY = 800.0f - h + kPanelRise;
    m_PanelInPlace = false;

    const qe::CScene* scene = GetScene();
    const qe::CGroupObject* opens = kit::RequireGroup(scene, hx::NameKey("OPENS"));
    const qe::CGroupObject* closes = kit::RequireGroup(scene, hx::NameKey("CLOSES"));
    const qe::CGroupObject* shadows = kit::RequireGroup(scene, hx::NameKey("Shadows"));
    for (std::int32_t row = 1; row <= kRows; ++row)
    {
        for (std::int32_t column = 1; column <= kColumns; ++column)
        {
            // Object names count rows and columns from 1, the arrays from 0: row 2, column 3 gives
            // index 10.
            const std::size_t k = std::size_t((row - 1) * kColumns + (column - 1));
            Folder& folder = m_Folders[k];
            folder = Folder{};
            folder.click = kit::FindObject(scene, kit::ObjectName("X", row, column));
            folder.opened = kit::GroupImage(opens, kit::ObjectName("P", row, column));
            folder.closed = kit::GroupImage(closes, kit::ObjectName("C", row, column));
            folder.shadow = kit::GroupImage(shadows, kit::ObjectName("S", row, column));
            folder.kind = kFolders[k];
        }
    }
    m_First = nullptr;
    m_Second = nullptr;
    m_OpenCount = 0;
    m_Solved = false;
}

void CAsotiationMiniGame::CompleteOnce()
{
    if (m_HasFinished)
    {
        return;
    }
    // Set before the calls below, so a second way to the end returns above, and Deactivate does
    // not pop the HUD mode again.
    m_HasFinished = true;
    PopHudMode();
    Complete();
}

void CAsotiationMiniGame::Skip()
{
    CompleteOnce();
}

void CAsotiationMiniGame::Activate(qe::CSceneView*)
{
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(CMinigameHud::kModeMinigame);
    // The panel's skip is left as it stands: this puzzle neither arms nor hides it.
    hud.SetPanelTitle(kTitleId);
}

void CAsotiationMiniGame::Deactivate()
{
    if (!m_HasFinished)
    {
        PopHudMode();
    }
}

void CAsotiationMiniGame::OpenFolder(Folder& folder)
{
    folder.open = true;
    kit::SetShownWord(folder.opened, true);
    // Starts transparent so that Fade brings the picture up over the next Updates, while the
    // closed image goes at once.
    SetAlpha(folder.opened, 0);
    kit::SetShownWord(folder.closed, false);
}

void CAsotiationMiniGame::CloseFolder(Folder& folder)
{
    folder.open = false;
    kit::SetShownWord(folder.opened, false);
    SetAlpha(folder.closed, 0);
    kit::SetShownWord(folder.closed, true);
}

// Handles the first and second folder of a try. With {1, 1} open, {2, 1} is refused for its side
// and changes nothing, {1, 0} matches, and {8, 0} opens as a wrong pair that waits for the next
// press.
void CAsotiationMiniGame::TryFolder(Folder& folder)
{
    CMinigameHud& hud = CMinigameHud::Get();
    if (m_OpenCount == 0)
    {
        OpenFolder(folder);
        m_First = &folder;
        m_OpenCount = 1;
        hud.PlaySound(kOpenSound);
        return;
    }
    if (m_OpenCount != 1 || m_First == nullptr)
    {
        return;
    }
    if (folder.kind.side == m_First->kind.side)
    {
        hud.AnswerRefusal({.kind = kRefusedSide, .sound = kRefuseSound, .line = kRefusedTextId});
        return;
    }
    if (folder.kind.association == m_First->kind.association)
    {
        folder.matched = true;
        kit::SetShownWord(folder.opened, true);
        // A matched folder only fades out, so it has to start opaque; from alpha 0 its picture
        // would not be seen at all.
        SetAlpha(folder.opened, kOpaque);
        kit::SetShownWord(folder.closed, false);
        m_First->matched = true;
        // m_First may keep its old value: with the count at 0 the next opened folder overwrites
        // it.
        m_OpenCount = 0;
        hud.PlaySound(kOpenSound);
        return;
    }
    OpenFolder(folder);
    m_Second = &folder;
    m_OpenCount = 2;
    hud.AnswerRefusal({.kind = kRefusedPair, .sound = kRefuseSound});
}

bool CAsotiationMiniGame::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_HasFinished)
    {
        return false;
    }
    if (m_Solved)
    {
        CMinigameHud::Get().PlaySound(kWinSound);
        CompleteOnce();
        return false;
    }
    // Any press, wherever it lands, is spent on closing the wrong pair; a third folder under it is
    // not opened.
    if (m_OpenCount == 2)
    {
        if (m_First != nullptr)
        {
            CloseFolder(*m_First);
        }
        if (m_Second != nullptr)
        {
            CloseFolder(*m_Second);
        }
        m_First = nullptr;
        m_Second = nullptr;
        m_OpenCount = 0;
        CMinigameHud::Get().PlaySound(kOpenSound);
        return false;
    }
    for (Folder& folder : m_Folders)
    {
        if (!folder.open && !folder.matched && folder.click != nullptr && folder.click->HitTest(x, y))
        {
            TryFolder(folder);
        }
    }
    // The scene hears the press too; the puzzle never takes it.
    return false;
}

// The opened image rises while it is shown and unmatched, and otherwise runs down to 0, even when
// hidden. The shadow goes only with a match, so a folder that is merely closed keeps it.
void CAsotiationMiniGame::Fade(Folder& folder)
{
    if (IsVisible(folder.opened) && !folder.matched)
    {
        FadeIn(folder.opened);
    }
    else
    {
        FadeOut(folder.opened);
        if (folder.matched)
        {
            FadeOut(folder.shadow);
        }
    }
    if (IsVisible(folder.closed))
    {
        FadeIn(folder.closed);
    }
}

void CAsotiationMiniGame::Update()
{
    if (!m_PanelInPlace)
    {
        if (m_PanelRect.y > m_PanelTargetY)
        {
            // Whole steps may end up to one step above the target: for 715 the panel stops at 710.
            m_PanelRect.y -= kPanelStep;
        }
        else
        {
            m_PanelInPlace = true;
        }
    }
    bool all = true;
    bool faded = true;
    for (Folder& folder : m_Folders)
    {
        all = all && folder.matched;
        Fade(folder);
        faded = faded && Alpha(folder.opened) == 0;
    }
    // From here on a press finishes the game at once, without waiting for the fade.
    m_Solved = all;
    // An empty board is the end: waiting there for one more click looks like a puzzle that froze.
    if (m_Solved && faded && !m_HasFinished)
    {
        CMinigameHud::Get().PlaySound(kWinSound);
        CompleteOnce();
    }
}

void CAsotiationMiniGame::Render(hx::CRenderer& renderer)
{
    const hx::Color16 white{255, 255, 255, 255};
    renderer.DrawImageFrame(m_Panel, m_PanelRect, unsigned(-1), &white);
    // The text box is fixed and does not move with the panel, so the text waits until the slide is
    // over.
    if (m_PanelInPlace && m_Font != nullptr)
    {
        renderer.DrawText(m_Font, m_PanelText.c_str(), kTextBox, kTextFlags, 0, &white, nullptr, nullptr,
                          nullptr, -1, -1);
    }
}

std::span<const char* const> CAsotiationMiniGame::GetRefusalKinds() const
{
    // Static, so the returned span stays valid after the call.
    static constexpr const char* kKinds[] = {kRefusedSide, kRefusedPair};
    return kKinds;
}
