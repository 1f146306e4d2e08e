#pragma once

#include "engine/graphics/PixelRect.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/Matrix3x3.h"

#include <cstdint>
#include <memory>

namespace hx
{

class CImage;
class CRenderer;
class CTimer;

inline constexpr uint8_t kSpriteTiled = 0x1;
inline constexpr uint8_t kSpriteSnap = 0x2;

// The small drawable most things hold by value: an image handle, where to draw it, an optional
// source region, a transform, scale, colour and flags. An animated image (two or more delays) gets
// an engine timer whose elapsed time picks the frame when drawn. Main thread only.
class CSprite
{
public:
    explicit CSprite(CImage* image = nullptr);
    CSprite(const CSprite& other);
    CSprite& operator=(const CSprite& other);
    ~CSprite();

    // Looks the handle up in the texture manager (null when the name is unknown), then Reset.
    void ConstructByName(const NameKey& name);
    void Reset();
    void SetImageByName(const NameKey& name, bool reset);
    void SetImage(CImage* image, bool reset);
    // A width or height of 0 takes the image's.
    void SetRect(float x, float y, float width, float height);
    // Ignored for animated images; a width or height of -1 removes the source region.
    void SetSourceRect(int x, int y, int width, int height);
    // The stored source region, or frame 0's region in texels of the texture.
    PixelRect GetSourceRect() const;
    bool HasSourceRect() const { return bool(m_SourceRect); }
    // (0, 0) without an image.
    void GetImageSize(int& width, int& height) const;

    // With the own rectangle and transform; with another rectangle; with both given.
    void Draw(CRenderer& renderer);
    void DrawAt(CRenderer& renderer, const FloatRect& rect);
    void DrawWith(CRenderer& renderer, const FloatRect& rect, const Matrix3x3& transform);

    CTimer* GetTimer() const { return m_Timer; }
    CImage* GetImage() const { return m_Image; }
    const FloatRect& GetRect() const { return m_Rect; }
    Matrix3x3& Transform() { return m_Transform; }
    const Matrix3x3& GetTransform() const { return m_Transform; }
    float GetScale() const { return m_Scale; }
    void SetScale(float scale) { m_Scale = scale; }
    const Color16& GetColor() const { return m_Color; }
    void SetColor(const Color16& color) { m_Color = color; }
    uint8_t GetFlags() const { return m_Flags; }
    void SetFlags(uint8_t flags) { m_Flags = flags; }
    // The frame the timer selects now (-1: the first frame is drawn).
    int GetCurrentFrame() const;

private:
    void DestroyTimer();
    void StartTimer();
    bool IsAnimated() const;

    CTimer* m_Timer = nullptr; // the engine clock's, destroyed through it
    CImage* m_Image = nullptr;
    FloatRect m_Rect;
    std::unique_ptr<PixelRect> m_SourceRect;
    Matrix3x3 m_Transform;
    float m_Scale = 1.f;
    Color16 m_Color;
    uint8_t m_Flags = 0;
};

} // namespace hx
