/*
 * Starts playback on an object found by its path, then only counts down the time the command
 * should last. The object's type decides how playback starts and where its own length comes from.
 * A wrong pair count, a missing object or another type finishes the command in the constructor.
 */
#include "qe/scripts/PlayAnimationCommand.h"

#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/ScriptDataFormat.h"
#include "qe/VideoObject.h"

namespace qe::scripts
{
namespace
{
// The objects report -1 when they have nothing to play.
std::uint32_t OwnLength(std::int64_t length)
{
    // Cast directly, -1 would become 4294967295 ms, a wait of some 49 days.
    return length < 0 ? 0u : std::uint32_t(length);
}
} // namespace

CPlayAnimationCommand::CPlayAnimationCommand(const NamedCommandRecord& record, CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount != 1 && record.pairCount != 2)
    {
        Finish();
        return;
    }
    CSceneObject* target = FindObject(record.Pair(0).value.View());
    if (target == nullptr)
    {
        Finish();
        return;
    }
    // A negative length in the record means the same as none at all, the animation's own; zero
    // still counts as a given length.
    const float requested = record.pairCount == 2 ? ReadFloat(record.Pair(1).value) : -1.0f;
    const bool ownLength = requested < 0.0f;
    switch (target->GetType())
    {
    case CSceneObject::kTypeClip:
    {
        auto* clip = static_cast<CClipObject*>(target);
        m_TimeLeft = ownLength ? OwnLength(clip->GetDuration()) : TruncateMs(requested);
        clip->Play();
        break;
    }
    case CSceneObject::kTypeImage:
    {
        auto* image = static_cast<CImageObject*>(target);
        m_TimeLeft = ownLength ? OwnLength(image->GetAnimationDuration()) : TruncateMs(requested);
        image->ResetAnimation();
        break;
    }
    case CSceneObject::kTypeVideo:
    {
        auto* video = static_cast<CVideoObject*>(target);
        video->Play();
        // A looping video is not waited for, even when the record gives a length.
        if (video->IsLooping())
        {
            Finish();
            return;
        }
        const std::uint32_t length = video->GetLength();
        m_TimeLeft = ownLength ? (length == std::uint32_t(-1) ? 0u : length) : TruncateMs(requested);
        break;
    }
    default:
        Finish();
        break;
    }
}

void CPlayAnimationCommand::Update()
{
    m_TimeLeft = CountDown(m_TimeLeft);
    if (m_TimeLeft == 0)
        Finish();
}
} // namespace qe::scripts
