/*
 * Draws a single picture, still or animated, as a quad within a clip. The setters change
 * m_Placement or the flip bits and mark the object dirty; Draw then works out the final corners
 * once and reuses them until the next change. Advance moves the animation time from which Draw
 * picks the frame. The image may be missing, in which case nothing is drawn.
 */
#include "engine/misc/anim/ImageObject.h"

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"

#include <cmath>
#include <utility>

namespace hx::misc::anim
{
namespace
{
// Lives for the whole program, so GetResourceName can return a reference even without an image.
const NameKey& EmptyKey()
{
    static const NameKey empty;
    return empty;
}
} // namespace

CImageObject::CImageObject(const char* imageName)
{
    FindImage(imageName);
    if (m_Image)
        SetNaturalQuad();
}

// A null or empty name clears the image without asking the texture manager.
void CImageObject::FindImage(const char* name)
{
    m_Image = (name && *name) ? CTextureManager::Instance().GetImage(name) : nullptr;
}

// Needs an image. Centres the quad on the origin: 64 by 32 gives (-32,-16), (32,-16), (32,16),
// (-32,16).
void CImageObject::SetNaturalQuad()
{
    const float w = m_Image->GetWidth();
    const float h = m_Image->GetHeight();
    const float quad[8] = {-w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2};
    SetQuad(quad);
}

void CImageObject::Draw(CRenderer& renderer)
{
    if (!IsVisible() || m_Image == nullptr)
        return;
    // A setter that alters placement or flip must set m_Dirty, or the old corners go on being
    // drawn.
    if (m_Dirty)
    {
        m_Placement.GetCorners(m_Corners);
        // Flipping reorders the corners instead of the texture coordinates. Bit 2 swaps the two y
        // edges and bit 1 the two x edges; with both, corner 0 trades places with corner 2, a half
        // turn.
        if (m_Flip & 2)
        {
            std::swap(m_Corners[0], m_Corners[3]);
            std::swap(m_Corners[1], m_Corners[2]);
        }
        if (m_Flip & 1)
        {
            std::swap(m_Corners[0], m_Corners[1]);
            std::swap(m_Corners[3], m_Corners[2]);
        }
        m_Dirty = false;
    }
    // Saves the blend mode so that the matching pop below restores it for the objects drawn next;
    // nothing may return in between.
    if (m_Additive)
    {
        renderer.PushBlendMode();
        renderer.SetBlendMode(3);
    }
    // With fewer than two delays there is nothing to animate, so the first frame is used whatever
    // the time.
    if (m_Image->GetDelayCount() < 2)
        renderer.DrawImageQuad(m_Image, m_Corners, m_Image->GetFirstFrameUV(), &m_Color);
    else
    {
        const int frame = m_Image->GetFrameIndex(m_AnimationTime);
        // A negative index means no frame to show at this time, and nothing is drawn.
        if (frame >= 0)
            renderer.DrawImageFrameQuad(m_Image, m_Corners, unsigned(frame), &m_Color);
    }
    if (m_Additive)
        renderer.PopBlendMode();
}

void CImageObject::Advance()
{
    m_AnimationTime += CTimeSystem::Instance().GetFrameDelta();
}

const FixedString& CImageObject::GetResourceName() const
{
    if (m_Image && m_Image->GetInfo())
        return m_Image->GetInfo()->m_Id;
    return EmptyKey();
}

void CImageObject::SetPosition(float x, float y)
{
    // Compares with the last accepted position, so slow movement is delayed but not lost: from
    // 10.0, a call with 10.06 is ignored and one with 10.12 is taken.
    if (std::fabs(x - m_Placement.position.x) < 0.1f && std::fabs(y - m_Placement.position.y) < 0.1f)
        return;
    m_Placement.position = {x, y};
    m_Dirty = true;
}

void CImageObject::SetQuad(const float corners[8])
{
    bool same = true;
    for (int i = 0; i < 4; ++i)
    {
        same = same && std::fabs(corners[2 * i] - m_Placement.corners[i].x) < 0.1f &&
               std::fabs(corners[2 * i + 1] - m_Placement.corners[i].y) < 0.1f;
    }
    // One coordinate that is off by 0.1 or more is enough to replace all four corners.
    if (same)
        return;
    for (int i = 0; i < 4; ++i)
        m_Placement.corners[i] = {corners[2 * i], corners[2 * i + 1]};
    m_Dirty = true;
}

// Returns the corners as they were set, before position, angle and flip are applied.
void CImageObject::GetQuad(float corners[8]) const
{
    for (int i = 0; i < 4; ++i)
    {
        corners[2 * i] = m_Placement.corners[i].x;
        corners[2 * i + 1] = m_Placement.corners[i].y;
    }
}

void CImageObject::ResetQuad()
{
    if (m_Image)
        SetNaturalQuad();
}

void CImageObject::SetAngle(float radians)
{
    if (std::fabs(radians - m_Placement.angle) > 0.001f)
    {
        m_Placement.angle = radians;
        m_Dirty = true;
    }
}

void CImageObject::SetFlags(std::uint32_t flags)
{
    // The whole word is kept, though Draw looks only at bits 1 and 2.
    if (flags != m_Flip)
        m_Dirty = true;
    m_Flip = flags;
}

bool CImageObject::Load(const ObjectDeclaration& declaration, LoadPathHelper& paths)
{
    // The declaration must be of the image type, as its type part is read as ImagePart. An image
    // that is not found does not fail the load here; the result is the base class's.
    FindImage(declaration.TypePart<ImagePart>().image.c_str());
    return CClipObject::Load(declaration, paths);
}

void CImageObject::Play()
{
    CClipObject::Play();
    // Restarts an animated image from its beginning.
    m_AnimationTime = 0;
}

std::unique_ptr<CClipObject> CImageObject::Clone() const
{
    // The copy refers to the same image and carries on from the same animation time and placement.
    return std::make_unique<CImageObject>(*this);
}
} // namespace hx::misc::anim
