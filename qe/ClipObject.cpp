/*
 * Plays, draws, saves and hit-tests an animation clip placed in a scene, leaving playback and
 * rendering to the running instance in m_Clip. A record fills the instance and the flag byte; the
 * first Update, Draw, pixel test or LoadState then brings it into its starting pose, and kPrepared
 * marks this as done. Clicks are mapped from scene coordinates into the clip's declared frame,
 * checked against its box and, when kPixelHitTest is set, passed down through visible images and
 * nested clips until an opaque pixel is found.
 */
#include "qe/ClipObject.h"

#include "engine/graphics/Image.h"
#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ClipViewObject.h"
#include "engine/misc/anim/ImageObject.h"
#include "qe/ImageObject.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qe
{
namespace
{
namespace anim = hx::misc::anim;

// Turns an offset from the centre back by angle, into the unturned frame. At a quarter turn the
// cosine is 0 and the sine -1, so {0, 10} becomes {10, 0}.
hx::FloatPoint Unturn(hx::FloatPoint d, float angle)
{
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);
    return {d.x * c - d.y * s, d.y * c + d.x * s};
}

// Two nesting levels per clip are plenty; a deeper chain is content gone wrong, not a picture.
constexpr int kMaxPixelTestDepth = 32;

bool HitTestPixelsAt(const anim::CClipInstance& clip, hx::FloatPoint point, int depth);

bool HitNestedClip(const anim::CClipViewObject& object, hx::FloatPoint point, int depth)
{
    if (!object.GetPlacement().Contains(point))
        return false;
    const anim::CClipInstance& nested = object.Instance();
    const anim::ClipDeclaration* declaration = nested.GetDeclaration();
    if (!declaration)
        return false;
    const hx::FloatPoint at = nested.GetPosition();
    hx::FloatPoint d = Unturn({point.x - at.x, point.y - at.y}, nested.GetRotation());
    // Scales from shown to declared size, then moves the origin from the centre to the corner.
    // Declared 200 wide and shown 100 wide, a point 25 right of the centre gives 25 * 2 + 100 =
    // 150. HitTestPixelsAt turns away a clip 0.1 or less wide or high before it uses the point.
    d.x = d.x * (declaration->w / nested.GetWidth()) + declaration->w / 2;
    d.y = d.y * (declaration->h / nested.GetHeight()) + declaration->h / 2;
    return HitTestPixelsAt(nested, d, depth + 1);
}

bool HitClipImage(const anim::CImageObject& object, hx::FloatPoint point)
{
    const anim::ObjectPlacement placement = object.GetPlacement();
    if (!placement.Contains(point))
        return false;
    const hx::CImage* image = object.GetImage();
    const float w = std::fabs(placement.corners[2].x - placement.corners[0].x);
    const float h = std::fabs(placement.corners[2].y - placement.corners[0].y);
    // Negated comparisons refuse a NaN size as well as a tiny one, which would blow up the
    // divisions below.
    if (!image || !(w > 0.1f) || !(h > 0.1f))
        return false;
    const int fw = image->GetWidth();
    const int fh = image->GetHeight();
    hx::FloatPoint d =
        Unturn({point.x - placement.position.x, point.y - placement.position.y}, placement.angle);
    const float u = d.x * (float(fw) / w) + float(fw / 2);
    const float v = d.y * (float(fh) / h) + float(fh / 2);
    return IsImagePixelOpaque(*image, u, v, image->GetFrameIndex(object.GetAnimationTime()));
}

bool HitTestPixelsAt(const anim::CClipInstance& clip, hx::FloatPoint point, int depth)
{
    // The outer clip is depth 0 and depth 32 is still searched; beyond that the recursion ends as
    // a miss.
    if (depth > kMaxPixelTestDepth || !(std::fabs(clip.GetWidth()) > 0.1f) ||
        !(std::fabs(clip.GetHeight()) > 0.1f))
        return false;
    for (const auto& object : clip.Objects())
    {
        if (!object->IsVisible())
            continue;
        const char* type = object->GetTypeName();
        // The type name is all that makes the casts below valid, so each name must stay tied to
        // its class. Objects of other types are never hit.
        if (std::strcmp(type, "clip") == 0)
        {
            if (HitNestedClip(static_cast<const anim::CClipViewObject&>(*object), point, depth))
                return true;
        }
        else if (std::strcmp(type, "image") == 0)
        {
            if (HitClipImage(static_cast<const anim::CImageObject&>(*object), point))
                return true;
        }
    }
    return false;
}
} // namespace

bool CClipObject::HitTestPixels(const anim::CClipInstance& clip, hx::FloatPoint point)
{
    return HitTestPixelsAt(clip, point, 0);
}

void CClipObject::LoadFromRecord(const ObjectRecord* record)
{
    SetRecord(record);
    const ClipPayload& p = record->GetPayload<ClipPayload>();
    m_Clip.Load(p.clipId, true);
    // Assigning the whole byte also clears kPrepared, so the clip is posed afresh on its next use.
    m_Flags = std::uint8_t((p.useAlpha ? kPixelHitTest : 0) | ((p.animationBit0 & 1) ? kPlaying : 0));
    m_Clip.SetColor(ToColor16(p.color));
    m_Clip.SetPosition(p.offset.x, p.offset.y);
    m_Clip.SetSize(p.size.x, p.size.y);
    m_Clip.SetRotation(p.angle);
    m_Clip.Flip() = (p.flipH ? 1u : 0u) | (p.flipV ? 2u : 0u);
}

std::unique_ptr<CSceneObject> CClipObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CClipObject(*this));
}

// The start value of -1 also stands for a clip without objects. Play-once lengths of 400 and 900
// beside a looping 2000 give 900.
std::int32_t CClipObject::GetDuration() const
{
    std::int32_t longest = -1;
    for (const auto& object : m_Clip.Objects())
        if (object->GetLoopMode() == 0)
            longest = std::max(longest, object->GetDuration());
    return longest;
}

void CClipObject::Play()
{
    // A pose given to SetTime no longer holds once the clip runs, hence the reset of m_Pose below.
    m_Flags |= kPlaying;
    m_Pose = -1;
    m_Clip.Stop();
    m_Clip.SetTime(0);
    m_Clip.Play();
}

void CClipObject::PrepareIfNeeded()
{
    if (m_Flags & kPrepared)
        return;
    // Without this flag every Update or Draw would throw the clip back to its starting pose.
    m_Flags |= kPrepared;
    // The starting pose is silent: key sounds at time 0 or at the end belong to a real play.
    const bool muted = m_Clip.IsMuted();
    m_Clip.SetMuted(true);
    m_Clip.SetTime(0);
    if (m_Flags & kPlaying)
    {
        const std::int32_t duration = GetDuration();
        // A duration of -1 (nothing plays once) or 0 leaves the clip at time 0.
        if (duration > 0)
            m_Clip.ApplyTime(duration);
    }
    m_Clip.StopSounds();
    // The earlier setting comes back last, so a clip that was muted before stays muted.
    m_Clip.SetMuted(muted);
}

void CClipObject::Update()
{
    PrepareIfNeeded();
    if (m_Flags & kPlaying)
        m_Clip.Update();
}

void CClipObject::Draw(hx::CRenderer& renderer)
{
    PrepareIfNeeded();
    m_Clip.Render(renderer);
}

// Undoes the placement step by step: subtract the position, turn back, move the origin to the
// corner, scale to the declared size. The early return keeps zero out of the divisions, and a clip
// without a declaration is never hit.
bool CClipObject::HitTest(std::int32_t x, std::int32_t y)
{
    const float sw = m_Clip.GetWidth();
    const float sh = m_Clip.GetHeight();
    const anim::ClipDeclaration* declaration = m_Clip.GetDeclaration();
    const float dw = declaration ? declaration->w : 0.0f;
    const float dh = declaration ? declaration->h : 0.0f;
    if (sw == 0.0f || sh == 0.0f || dw == 0.0f || dh == 0.0f)
        return false;
    const hx::FloatPoint at = m_Clip.GetPosition();
    hx::FloatPoint d{float(x) - at.x, float(y) - at.y};
    if (CImageObject::IsTurned(m_Clip.GetRotation()))
        d = Unturn(d, m_Clip.GetRotation());
    float u = sw / 2 + d.x;
    float v = sh / 2 + d.y;
    // As truncated floats: sizes come from content and may be anything.
    if (std::trunc(sw) != std::trunc(dw) || std::trunc(sh) != std::trunc(dh))
    {
        u = std::trunc(dw) / sw * u;
        v = std::trunc(dh) / sh * v;
    }
    // The left and top edges count as inside, the right and bottom ones do not; NaN fails too.
    if (!(u >= 0.0f && v >= 0.0f && u < dw && v < dh))
        return false;
    if (!(m_Flags & kPixelHitTest))
        return true;
    // Which pixels are opaque depends on the pose, so it must be in place before the search.
    PrepareIfNeeded();
    return HitTestPixels(m_Clip, {u, v});
}

void CClipObject::SaveState(CStateWriter& writer) const
{
    writer.WriteInt64(GetGuid());
    // State and playing flag share one word: state 4 on a playing clip is saved as 0x40000004.
    writer.WriteInt(std::int32_t(std::uint32_t(GetState()) | ((m_Flags & kPlaying) ? kSavedPlayingBit : 0)));
}

bool CClipObject::LoadState(CStateReader& reader)
{
    std::uint32_t word = 0;
    if (!ReadBaseState(reader, word))
        return false;
    // The flag has to be restored before PrepareIfNeeded, which reads it to choose between the end
    // pose and time 0.
    if (word & kSavedPlayingBit)
        m_Flags |= kPlaying;
    else
        m_Flags &= std::uint8_t(~kPlaying);
    // The cast keeps the low 16 bits and so drops the playing bit.
    SetState(std::uint16_t(word));
    PrepareIfNeeded();
    return true;
}

} // namespace qe
