/*
 * Draws, animates and hit-tests a single picture, and supplies the opaque-pixel test and the
 * colour conversion that clips use too. The position is the centre: drawing applies mirror, turn
 * and move to a rectangle around the origin, and hit-testing undoes those steps in reverse to
 * reach a pixel of the image. Update moves m_AnimationTime on, from which Draw and HitTest pick
 * the frame. The image is held as a plain pointer, so clones share it.
 */
#include "qe/ImageObject.h"

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureAlphaMap.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/Matrix3x3.h"
#include "qe/SceneDataFormat.h"

#include <cmath>

namespace qe
{
hx::Color16 ToColor16(const StoredColor& stored)
{
    return {std::int16_t(stored.red), std::int16_t(stored.green), std::int16_t(stored.blue),
            std::int16_t(stored.alpha)};
}

// The limits themselves count as turned. The angle is not reduced first: 0.005 is unturned, but a
// full turn of about 6.28 counts as turned.
bool CImageObject::IsTurned(float angle)
{
    return angle != 0.0f && (angle <= -kAngleEpsilon || angle >= kAngleEpsilon);
}

bool IsImagePixelOpaque(const hx::CImage& image, float u, float v, int frame)
{
    // Out-of-frame points (also the one column a mirror moves past the edge) are never opaque.
    if (!(u >= 0.0f && v >= 0.0f && u < float(image.GetWidth()) && v < float(image.GetHeight())))
        return false;
    // The check above keeps these casts in range, since negative, too large and NaN values have
    // been refused.
    const unsigned x = unsigned(u);
    const unsigned y = unsigned(v);
    hx::CTextureAlphaMap& masks = hx::CTextureAlphaMap::Instance();
    // Once loaded, the mask table decides alone and the texture is not looked at.
    if (masks.IsLoaded())
        return masks.HitTest(image, int(x), int(y));
    const std::uint32_t* pixel = image.GetPixel(x, y, frame);
    if (!pixel && image.GetTexture() && !image.GetTexture()->GetPixels())
    {
        // Made once, on first need; it belongs to the shared texture, not to this handle.
        hx::CImage& shared = const_cast<hx::CImage&>(image);
        shared.AllocatePixels();
        shared.ReadPixels();
        pixel = image.GetPixel(x, y, frame);
    }
    // Alpha is the top byte and anything above 0 counts: 0x01FFFFFF is opaque, 0x00FFFFFF is not.
    // If there is still no pixel after the read, it is a miss.
    return pixel && (*pixel >> 24) != 0;
}

void CImageObject::LoadFromRecord(const ObjectRecord* record)
{
    SetRecord(record);
    const ImagePayload& p = record->GetPayload<ImagePayload>();
    m_X = p.offset.x;
    m_Y = p.offset.y;
    m_Width = p.size.x;
    m_Height = p.size.y;
    m_Angle = p.angle;
    m_Color = ToColor16(p.color);
    m_Image = hx::CTextureManager::Instance().GetImage(p.imageId.c_str());
    // Both mirrors share one byte, 3 meaning both; Draw and HitTest test the same bits.
    m_Flip = std::uint8_t((p.flipH ? 1 : 0) | (p.flipV ? 2 : 0));
}

std::unique_ptr<CSceneObject> CImageObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CImageObject(*this));
}

void CImageObject::SetPosition(float x, float y)
{
    m_X = x;
    m_Y = y;
}

void CImageObject::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
}

void CImageObject::Update()
{
    const hx::CTimerGroup* group = m_TimerGroup ? m_TimerGroup : hx::CTimeSystem::Instance().GetRootGroup();
    Advance(group ? group->Delta() : 0);
}

// The cast drops the fraction at each step, so 15 ms at speed 0.5 adds 7. Images with at most one
// delay, and stopped ones, keep their time.
void CImageObject::Advance(std::int32_t frameMs)
{
    if (m_Image && m_Image->GetDelayCount() > 1 && !m_AnimationStopped)
        m_AnimationTime += std::int32_t(float(frameMs) * m_AnimationSpeed);
}

// A total of 1000 at speed 2 gives 500. The speed must not be 0.
int CImageObject::GetAnimationDuration() const
{
    if (!m_Image || !m_Image->GetInfo())
        return 0;
    return int(float(m_Image->GetInfo()->m_TotalDuration) / m_AnimationSpeed);
}

// Needs an image, which Draw makes sure of; -1 stands for one with at most one delay.
int CImageObject::CurrentFrame() const
{
    return m_Image->GetDelayCount() > 1 ? m_Image->GetFrameIndex(m_AnimationTime) : -1;
}

void CImageObject::Draw(hx::CRenderer& renderer)
{
    if (!m_Image)
        return;
    const unsigned frame = unsigned(CurrentFrame());
    if (m_Flip == 0 && !IsTurned(m_Angle))
    {
        // The plain case needs no matrix: a centre at 100 and a width of 40 put the left edge at
        // 80.
        renderer.DrawImageFrame(m_Image, {m_X - m_Width / 2, m_Y - m_Height / 2, m_Width, m_Height}, frame,
                                &m_Color);
        return;
    }
    // Scale (the mirrors) first, then the turn, then the move to the centre.
    hx::Matrix3x3 scale;
    hx::Matrix3x3 turn;
    hx::Matrix3x3 move;
    hx::Matrix3x3::Scale(scale, (m_Flip & 1) ? -1.0f : 1.0f, (m_Flip & 2) ? -1.0f : 1.0f);
    hx::Matrix3x3::Rotation(turn, m_Angle);
    hx::Matrix3x3::Translation(move, m_X, m_Y);
    scale.MultiplyInPlace(turn).MultiplyInPlace(move);
    renderer.PushTransform();
    renderer.MultiplyTransform(scale);
    // Centred on the origin, so that the mirror and the turn pivot on the middle of the picture.
    renderer.DrawImageFrame(m_Image, {-m_Width / 2, -m_Height / 2, m_Width, m_Height}, frame, &m_Color);
    // Must pair with the push, or later drawing would inherit this transform.
    renderer.PopTransform();
}

bool CImageObject::HitTest(std::int32_t x, std::int32_t y)
{
    if (!m_Image)
        return false;
    float dx = float(x) - m_X;
    float dy = float(y) - m_Y;
    if (IsTurned(m_Angle))
    {
        const float c = std::cos(-m_Angle);
        const float s = std::sin(-m_Angle);
        const float rx = dx * c - dy * s;
        dy = dy * c + dx * s;
        dx = rx;
    }
    float u = m_Width / 2 + dx;
    float v = m_Height / 2 + dy;
    const float fw = float(m_Image->GetWidth());
    const float fh = float(m_Image->GetHeight());
    // Compared as truncated floats: sizes come from content and may be anything.
    if (std::trunc(m_Width) != fw || std::trunc(m_Height) != fh)
    {
        // Scales from shown to image size: a 64 wide image shown 128 wide takes u from 96 to 48. A
        // shown size of 0 gives infinity or NaN, which the check below refuses.
        u = fw / m_Width * u;
        v = fh / m_Height * v;
    }
    if (!(u >= 0.0f && v >= 0.0f && u < fw && v < fh))
        return false;
    // The point is mirrored in place of the picture: in an image 64 wide, u 10 becomes 54.
    if (m_Flip & 2)
        v = fh - v;
    if (m_Flip & 1)
        u = fw - u;
    return IsImagePixelOpaque(*m_Image, u, v, m_Image->GetFrameIndex(m_AnimationTime));
}

} // namespace qe
