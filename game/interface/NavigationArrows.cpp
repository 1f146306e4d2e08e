/*
 * Turns the arrow placements of an XML file into arrows that are drawn over the scene and react to
 * a press. Load builds one record per scene element, SetScene picks the record of the scene in
 * view, and Refresh, run from there and from Update, decides which arrows show and which passage
 * each one takes. Render and OnMouseDown work from that result and from the top view's mapping of
 * scene to screen. Init must come first, as the view is reached through the hud it stores, and
 * Load before SetScene, since the current record points into the loaded list.
 */
#include "game/interface/NavigationArrows.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Matrix3x3.h"
#include "game/interface/Interface.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/SceneBlock.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hx::game
{
namespace
{
constexpr float kPi = 3.1415f;
constexpr std::uint32_t kMaxLinked = 10;
// The hit box reaches this far above the clip's quarter box, where the arrow's tip points.
constexpr float kHitTopBand = 20.0f;

// Turns the stored byte into radians: 128 steps are half a turn, so 64 gives about 1.57. Render
// and OnMouseDown both go through here, so an arrow and its hit box turn by the same amount.
float AngleRadians(std::uint8_t angle)
{
    return float(angle) * kPi / 128.0f;
}

// Whole degrees of the attribute; absent or empty is 0. Text that is not an integer is read as 0
// and logged: an arrow that points the wrong way is easier to spot than one that is missing.
std::int32_t ReadDegrees(const std::string& text, const char* sceneId)
{
    if (text.empty())
    {
        return 0;
    }
    // strtol sets errno on failure but does not clear it on success, so an error left by earlier
    // code would make a good number be refused.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Trailing blanks are allowed: "90 " gives 90, while "90.5" stops at the point and falls back
    // to 0.
    while (end != nullptr && (*end == ' ' || *end == '\t'))
    {
        ++end;
    }
    // The range is tested on the long, before the cast to 32 bits could cut it.
    if (end == text.c_str() || end == nullptr || *end != '\0' || errno != 0 || value < -1000000 ||
        value > 1000000)
    {
        CLog::Instance().Write("game", kLogWarning,
                               "%s: arrow angle '%s' in scene '%s' is not whole degrees; 0 used",
                               CNavigationArrows::kFile, text.c_str(), sceneId);
        return 0;
    }
    return std::int32_t(value);
}

bool IsArrowElement(const core::CSettingsGroup& element)
{
    return element.GetName().CompareText(1, "arrow") == 0;
}
} // namespace

std::uint8_t CNavigationArrows::AngleByte(std::int32_t degrees)
{
    // The remainder keeps the sign of degrees and the cast drops the fraction towards 0. So 90
    // gives 63.9 and then 63, 359 gives 255, 360 gives 0, and -90 gives -63, which the mask turns
    // into 193.
    const double steps = double(degrees % 360) / 359.0 * 255.0;
    return std::uint8_t(std::uint32_t(std::int32_t(steps)) & 0xFFu);
}

void CNavigationArrows::Init(const CInterface& hud)
{
    m_Hud = &hud;
    m_ClipLoaded = m_Clip.Load(kClip, true);
    if (!m_ClipLoaded)
    {
        // The content check names the missing clip at build time; a player sees empty arrows.
        CLog::Instance().Write("game", kLogError, "Can't load clip '%s'.", kClip);
    }
}

// m_Current points into m_Records, so the two are emptied together. Without a current record
// Update, Render and OnMouseDown do nothing until SetScene finds one.
void CNavigationArrows::Clear()
{
    m_Records.clear();
    m_Current = nullptr;
    m_Level = nullptr;
}

// The old records go first, so a missing file or level leaves no arrows instead of those of the
// level before. No record is current while the list grows, which matters because push_back may
// move the records; SetScene has to be called afterwards to pick one.
void CNavigationArrows::Load(qe::CLevel& level)
{
    Clear();
    m_Level = &level;
    core::CSettingsGroup file;
    if (!CSettings::LoadXml(file, kFile))
    {
        ShowMessageBox("Error", "Can't load '%s'", kFile);
        return;
    }
    const char* levelId = level.GetName().c_str();
    const core::CSettingsGroup* root = file.GetFirstChildOrNull();
    const core::CSettingsGroup* levelElement = nullptr;
    // The level elements are children of the file's root element. The search ends at the first one
    // whose id equals the level's name, so a second entry for the same level is not read.
    for (const core::CSettingsGroup* child = root != nullptr ? root->GetFirstChildOrNull() : nullptr;
         child != nullptr && levelElement == nullptr; child = child->GetNextSibling())
    {
        if (child->GetName().CompareText(1, "level") == 0 && child->GetAttribute("id") == levelId)
        {
            levelElement = child;
        }
    }
    if (levelElement == nullptr)
    {
        ShowMessageBox(
            "Error", "Naviagtion arrows: can't find level '%s' in properties/navigation_arrows.xml", levelId);
        return;
    }
    for (const core::CSettingsGroup* sceneElement = levelElement->GetFirstChildOrNull();
         sceneElement != nullptr; sceneElement = sceneElement->GetNextSibling())
    {
        if (m_Records.size() == kMaxSceneRecords)
        {
            CLog::Instance().Write("game", kLogWarning,
                                   "%s: level '%s' has more than %zu scenes; the rest are ignored", kFile,
                                   levelId, kMaxSceneRecords);
            break;
        }
        const std::string& sceneId = sceneElement->GetAttribute("id");
        SceneRecord record;
        for (const core::CSettingsGroup* arrowElement = sceneElement->GetFirstChildOrNull();
             arrowElement != nullptr; arrowElement = arrowElement->GetNextSibling())
        {
            if (!IsArrowElement(*arrowElement))
            {
                continue;
            }
            if (record.arrows.size() == kMaxArrowsPerScene)
            {
                CLog::Instance().Write("game", kLogWarning,
                                       "%s: scene '%s' has more than %zu arrows; the rest are ignored", kFile,
                                       sceneId.c_str(), kMaxArrowsPerScene);
                break;
            }
            Arrow arrow;
            const std::string& pos = arrowElement->GetAttribute("pos");
            // sscanf also accepts words such as nan and inf, hence the test for finite values. A
            // bad position drops this arrow alone, and it does not count towards the limit above.
            if (std::sscanf(pos.c_str(), "%f %f", &arrow.x, &arrow.y) != 2 || !std::isfinite(arrow.x) ||
                !std::isfinite(arrow.y))
            {
                CLog::Instance().Write("game", kLogWarning,
                                       "%s: arrow in scene '%s' has no position '%s'; ignored", kFile,
                                       sceneId.c_str(), pos.c_str());
                continue;
            }
            arrow.angle = AngleByte(ReadDegrees(arrowElement->GetAttribute("angle"), sceneId.c_str()));
            const std::string& targetId = arrowElement->GetAttribute("crossscene_id");
            arrow.target = level.FindScene(NameKey(targetId.c_str()));
            // An arrow without a target is kept all the same: Refresh does not show it, and
            // drawing and presses pass over arrows that are not shown.
            if (arrow.target == nullptr)
            {
                ShowMessageBox("Error", "Navigation arrows: can't find scene '%s' in level '%s'.",
                               targetId.c_str(), levelId);
            }
            record.arrows.push_back(arrow);
        }
        record.scene = level.FindScene(NameKey(sceneId.c_str()));
        // A record without a scene stays in the list but can't become current, because SetScene
        // compares with a scene that is not null. Refresh relies on that when it dereferences the
        // record's scene.
        if (record.scene == nullptr)
        {
            ShowMessageBox("Error", "Navigation arrows: can't find scene '%s' in level '%s'.",
                           sceneId.c_str(), levelId);
        }
        m_Records.push_back(std::move(record));
    }
}

void CNavigationArrows::SetScene(qe::CSceneView* view)
{
    // Reset before the search, so a null view, a view without a scene and a scene without a record
    // each end with no arrows.
    m_Current = nullptr;
    const qe::CScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (scene == nullptr)
    {
        return;
    }
    for (SceneRecord& record : m_Records)
    {
        if (record.scene == scene)
        {
            m_Current = &record;
            Refresh();
            return;
        }
    }
}

// Starts from nothing shown and nothing bound, marks the arrows whose target is linked to this
// scene, then binds the blocks that lead to those targets. m_Current must be set, as both callers
// make sure. An arrow can end up shown without a block; it is drawn, but a press passes it by.
void CNavigationArrows::Refresh()
{
    for (Arrow& arrow : m_Current->arrows)
    {
        arrow.block = nullptr;
        arrow.shown = 0;
    }
    const qe::CScene& scene = *m_Current->scene;
    std::array<qe::CScene*, kMaxLinked> linked{};
    const auto show = [&](std::uint32_t count)
    {
        // A count above the array's 10 entries is cut here, so linked is not read past its end.
        for (std::uint32_t i = 0; i < count && i < kMaxLinked; ++i)
        {
            for (Arrow& arrow : m_Current->arrows)
            {
                if (arrow.target != nullptr && linked[i] != nullptr &&
                    arrow.target->GetId().Equals(linked[i]->GetId()))
                {
                    arrow.shown = kShown;
                }
            }
        }
    };
    show(scene.GetLinkedLocationScenes(linked.data(), kMaxLinked));
    // This call fills the same array again, so the location scenes have to be marked before it. An
    // arrow marked by either list stays shown.
    show(scene.GetLinkedMinigameScenes(linked.data(), kMaxLinked));

    const std::unique_ptr<qe::scripts::CBlockBase>* blocks = scene.GetBlocks();
    const std::uint32_t blockCount = blocks != nullptr ? scene.GetBlockCount() : 0;
    for (std::uint32_t i = 0; i < blockCount; ++i)
    {
        // Blocks of another type give null here and are passed over.
        auto* block = dynamic_cast<qe::scripts::CSceneBlock*>(blocks[i].get());
        if (block == nullptr)
        {
            continue;
        }
        for (Arrow& arrow : m_Current->arrows)
        {
            // A later passage to the same scene takes over, unless it is closed and the one bound
            // is open: the arrow leads the way the scene does.
            if (arrow.shown != 0 && arrow.target != nullptr &&
                arrow.target->GetId().CompareText(block->GetTargetSceneName()) == 0 &&
                (arrow.block == nullptr || block->IsActive() || !arrow.block->IsActive()))
            {
                arrow.block = block;
            }
        }
    }
}

void CNavigationArrows::Update()
{
    if (!HasArrows())
    {
        return;
    }
    // Repeated on each update, because the links and the active state of the blocks can change
    // while the scene stays in view.
    Refresh();
    if (m_ClipLoaded)
    {
        m_Clip.Update();
    }
}

qe::CSceneView* CNavigationArrows::TopView() const
{
    return m_Hud != nullptr ? m_Hud->GetTopView() : nullptr;
}

void CNavigationArrows::Render(CRenderer& renderer)
{
    qe::CSceneView* view = TopView();
    if (!HasArrows() || view == nullptr || !m_ClipLoaded)
    {
        return;
    }
    for (const Arrow& arrow : m_Current->arrows)
    {
        if (arrow.shown == 0)
        {
            continue;
        }
        // Colour and transform are set between push and pop, so the turn of one arrow does not
        // carry over to the next.
        renderer.PushState();
        renderer.SetColor(Color16{255, 255, 255, std::int16_t(arrow.shown)});
        const FloatPoint at = view->SceneToScreen({arrow.x, arrow.y});
        Matrix3x3 transform;
        Matrix3x3 move;
        Matrix3x3::Rotation(transform, AngleRadians(arrow.angle));
        // Turn first, then move: the arrow turns about its own origin and is then put in its
        // place. The other way round, the turn would swing it about the screen's origin.
        transform.MultiplyInPlace(Matrix3x3::Translation(move, at.x, at.y));
        renderer.MultiplyTransform(transform);
        m_Clip.Render(renderer);
        renderer.PopState();
    }
}

bool CNavigationArrows::OnMouseDown(std::int32_t x, std::int32_t y)
{
    qe::CSceneView* view = TopView();
    if (!HasArrows() || view == nullptr)
    {
        return false;
    }
    // The passages take no press while the script runs, as a press on their objects would not.
    if (m_Level != nullptr && m_Level->IsScriptBusy())
    {
        return false;
    }
    const FloatPoint origin = m_Clip.GetPosition();
    // A quarter of the size to each side makes a box half as wide as the clip. For a clip of 100
    // by 80 at position 0, 0 a press counts from -25 to below 25 in local x and from -40 to below
    // 20 in local y.
    const float halfWidth = std::fabs(m_Clip.GetWidth()) / 4.0f;
    const float halfHeight = std::fabs(m_Clip.GetHeight()) / 4.0f;
    for (const Arrow& arrow : m_Current->arrows)
    {
        if (arrow.shown == 0 || arrow.block == nullptr)
        {
            continue;
        }
        const FloatPoint at = view->SceneToScreen({arrow.x, arrow.y});
        const float dx = float(x) - at.x;
        const float dy = float(y) - at.y;
        // The inverse of the drawing turn: row vectors times the rotation by minus the angle.
        const float a = AngleRadians(arrow.angle);
        // With the angle byte at 64, a quarter turn, a press at dx 0 and dy 10 becomes local x 10
        // and local y about 0, so the unturned box can be tested.
        const float localX = dx * std::cos(a) + dy * std::sin(a);
        const float localY = -dx * std::sin(a) + dy * std::cos(a);
        if (localX >= origin.x - halfWidth && localX < origin.x + halfWidth &&
            localY >= origin.y - halfHeight - kHitTopBand && localY < origin.y + halfHeight)
        {
            // As a press on the passage's own object: a closed or running passage does not open.
            if (arrow.block->Click(arrow.block->GetObject()))
            {
                return true;
            }
        }
    }
    return false;
}

// The pointer leads into the current record and holds until the next Load or Clear.
const CNavigationArrows::Arrow* CNavigationArrows::GetArrows() const
{
    return HasArrows() ? m_Current->arrows.data() : nullptr;
}

std::int32_t CNavigationArrows::GetArrowCount() const
{
    return HasArrows() ? std::int32_t(m_Current->arrows.size()) : 0;
}
} // namespace hx::game
