/*
 * Draws an image, or a region of it, into a rectangle through the renderer, with its own
 * transform, scale, colour and flags. The image decides whether a timer is needed: Reset and
 * SetImage create or restart one for animated images, and drawing turns its elapsed time into a
 * frame. The timer belongs to one sprite and goes back to CTimeSystem, while the image pointer is
 * merely shared. Draw and DrawAt both end in DrawWith.
 */
#include "engine/graphics/Sprite.h"

#include "engine/core/TimeSystem.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"

#include <algorithm>
#include <cmath>

namespace hx
{

CSprite::CSprite(CImage* image) : m_Image(image)
{
    Reset();
}

CSprite::CSprite(const CSprite& other)
{
    *this = other;
}

CSprite& CSprite::operator=(const CSprite& other)
{
    // Self-assignment has to stop here, since DestroyTimer would destroy the very timer that is
    // cloned next.
    if (this == &other)
        return *this;
    DestroyTimer();
    // Cloning gives each copy its own timer, so destroying one sprite leaves the other's animation
    // running. Without a source timer, m_Timer stays null from DestroyTimer.
    if (other.m_Timer)
        m_Timer = other.m_Timer->Clone();
    m_Image = other.m_Image;
    m_Rect = other.m_Rect;
    m_SourceRect = other.m_SourceRect ? std::make_unique<PixelRect>(*other.m_SourceRect) : nullptr;
    m_Transform = other.m_Transform;
    m_Scale = other.m_Scale;
    m_Color = other.m_Color;
    m_Flags = other.m_Flags;
    return *this;
}

CSprite::~CSprite()
{
    DestroyTimer();
}

void CSprite::DestroyTimer()
{
    if (m_Timer)
        CTimeSystem::Instance().DestroyTimer(m_Timer);
    m_Timer = nullptr;
}

void CSprite::StartTimer()
{
    // An existing timer is rewound in place, so pointers obtained from GetTimer stay valid across
    // a Reset.
    if (m_Timer)
    {
        m_Timer->m_Elapsed = 0;
        m_Timer->m_Speed = 1;
    }
    else
    {
        m_Timer = CTimeSystem::Instance().CreateTimer(nullptr);
    }
}

bool CSprite::IsAnimated() const
{
    return m_Image && m_Image->GetDelayCount() > 1;
}

void CSprite::ConstructByName(const NameKey& name)
{
    m_Image = CTextureManager::Instance().GetImage(name.c_str());
    Reset();
}

void CSprite::Reset()
{
    if (IsAnimated())
        StartTimer();
    else
        DestroyTimer();
    // Without an image the timer is already gone, but rectangle, transform, scale, colour and
    // flags keep their values.
    if (!m_Image)
        return;
    SetIdentityMatrix(m_Transform);
    m_Color = Color16{};
    m_Scale = 1.f;
    m_Rect = FloatRect{0, 0, float(m_Image->GetWidth()), float(m_Image->GetHeight())};
    m_Flags = 0;
}

void CSprite::SetImageByName(const NameKey& name, bool reset)
{
    SetImage(CTextureManager::Instance().GetImage(name.c_str()), reset);
}

void CSprite::SetImage(CImage* image, bool reset)
{
    m_Image = image;
    // Without a reset, a running timer carries on, so the new animation starts at the time already
    // elapsed.
    if (reset)
        Reset();
    else if (IsAnimated() && !m_Timer)
        m_Timer = CTimeSystem::Instance().CreateTimer(nullptr);
}

void CSprite::SetRect(float x, float y, float width, float height)
{
    if (m_Image)
    {
        if (width == 0)
            width = m_Image->GetWidth();
        if (height == 0)
            height = m_Image->GetHeight();
    }
    m_Rect = FloatRect{x, y, width, height};
}

void CSprite::SetSourceRect(int x, int y, int width, int height)
{
    // Animated images take their region from the current frame; a region stored earlier is left as
    // it is.
    if (m_Image && m_Image->GetDelayCount() >= 2)
        return;
    if (width == -1 || height == -1)
    {
        m_SourceRect.reset();
        return;
    }
    m_SourceRect =
        std::make_unique<PixelRect>(PixelRect{int16_t(x), int16_t(y), int16_t(width), int16_t(height)});
}

PixelRect CSprite::GetSourceRect() const
{
    if (m_SourceRect)
        return *m_SourceRect;
    const UVRect uv = m_Image ? m_Image->GetFirstFrameUV() : UVRect{};
    const CTexture* texture = m_Image ? m_Image->GetTexture() : nullptr;
    const float tw = texture ? float(texture->GetWidth()) : 0.f;
    const float th = texture ? float(texture->GetHeight()) : 0.f;
    // Frame coordinates from content may reach outside the texture; keep the results convertible.
    const auto texels = [](float value) { return int16_t(std::clamp(value, -32768.f, 32767.f)); };
    // Scales 0..1 coordinates to texels: left 0.25 and right 0.5 on a 256-wide texture give x 64
    // and width 64.
    return PixelRect{texels(uv.left * tw), texels(uv.top * th), texels((uv.right - uv.left) * tw),
                     texels((uv.bottom - uv.top) * th)};
}

void CSprite::GetImageSize(int& width, int& height) const
{
    width = m_Image ? m_Image->GetWidth() : 0;
    height = m_Image ? m_Image->GetHeight() : 0;
}

int CSprite::GetCurrentFrame() const
{
    if (!IsAnimated())
        return -1;
    return m_Image->GetFrameIndex(m_Timer ? m_Timer->m_Elapsed : 0);
}

void CSprite::Draw(CRenderer& renderer)
{
    DrawWith(renderer, m_Rect, m_Transform);
}

void CSprite::DrawAt(CRenderer& renderer, const FloatRect& rect)
{
    DrawWith(renderer, rect, m_Transform);
}

void CSprite::DrawWith(CRenderer& renderer, const FloatRect& rect, const Matrix3x3& transform)
{
    if (!m_Image)
        return;
    // Scale changes the size only: {10, 20, 100, 50} at scale 2 becomes {10, 20, 200, 100}. Empty
    // results return before PushTransform, keeping push and pop paired.
    FloatRect dst{rect.x, rect.y, rect.width * m_Scale, rect.height * m_Scale};
    if (dst.width == 0 || dst.height == 0)
        return;
    renderer.PushTransform();
    renderer.MultiplyTransform(transform);
    // Snapping follows scaling and cuts toward zero, so 10.7 becomes 10; the transform itself is
    // not rounded.
    if (m_Flags & kSpriteSnap)
        dst = FloatRect{std::trunc(dst.x), std::trunc(dst.y), std::trunc(dst.width), std::trunc(dst.height)};
    const bool tiled = (m_Flags & kSpriteTiled) != 0;
    // A stored source region takes precedence over the animation frame.
    if (m_SourceRect)
    {
        if (tiled)
            renderer.DrawImagePartTiled(m_Image, dst, *m_SourceRect, &m_Color);
        else
            renderer.DrawImagePart(m_Image, dst, *m_SourceRect, &m_Color);
    }
    else
    {
        UVRect uv;
        if (IsAnimated())
        {
            const int frame = m_Image->GetFrameIndex(m_Timer ? m_Timer->m_Elapsed : 0);
            // A negative index falls back to frame 0, as the unsigned cast would turn it into a
            // huge one.
            uv = m_Image->GetFrameUV(frame < 0 ? 0u : unsigned(frame));
        }
        else
        {
            uv = m_Image->GetFirstFrameUV();
        }
        if (tiled)
            renderer.DrawImageTiled(m_Image, dst, uv, &m_Color);
        else
            renderer.DrawImageUV(m_Image, dst, uv, &m_Color);
    }
    renderer.PopTransform();
}

} // namespace hx
