#pragma once

#include "engine/misc/Color16.h"
#include "qe/SceneObject.h"

namespace hx
{
class CImage;
class CTimerGroup;
} // namespace hx

namespace qe
{

// A picture of the scene: a declared image, animated or not, centred on its position, stretched
// to its size, turned and mirrored, modulated by its colour. Hit by its opaque pixels: the
// opacity-mask table when it holds masks, else the texture's CPU copy.
class CImageObject : public CSceneObject
{
public:
    // Turns smaller than this (just under half a degree) draw and hit-test as unturned.
    static constexpr float kAngleEpsilon = 0.008726389f;

    explicit CImageObject(CScene* scene) : CSceneObject(scene) {}

    // Outside the angle band that counts as unturned.
    static bool IsTurned(float angle);

    // The image record: state, place, size, angle, colour, image and flips.
    void LoadFromRecord(const ObjectRecord* record);

    void Update() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    int GetType() const override { return kTypeImage; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override;
    hx::FloatPoint GetPosition() const override { return {m_X, m_Y}; }
    hx::FloatPoint GetSize() const override { return {m_Width, m_Height}; }
    void SetSize(float width, float height) override;
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    void Draw(hx::CRenderer& renderer) override;

    hx::Color16 GetColor() const { return m_Color; }
    void SetColor(const hx::Color16& color) { m_Color = color; }
    // The frame sequence's length at the animation speed; 0 without an image.
    int GetAnimationDuration() const;
    void ResetAnimation() { m_AnimationTime = 0; }

    // The clock the animation runs on: the level's own timer group (null: the engine clock).
    void SetTimerGroup(const hx::CTimerGroup* group) { m_TimerGroup = group; }
    // One animation step of frameMs milliseconds; Update takes them from the timer group.
    void Advance(std::int32_t frameMs);

    // The image shown, whether hidden or not; null when there is none.
    const hx::CImage* GetImageHandle() const { return m_Image; }
    void SetImage(hx::CImage* image) { m_Image = image; }
    std::uint8_t GetFlip() const { return m_Flip; }
    void SetFlip(std::uint8_t flip) { m_Flip = flip; }
    std::int32_t GetAnimationTime() const { return m_AnimationTime; }
    float GetAnimationSpeed() const { return m_AnimationSpeed; }
    void SetAnimationSpeed(float speed) { m_AnimationSpeed = speed; }
    bool IsAnimationStopped() const { return m_AnimationStopped != 0; }
    void SetAnimationStopped(bool stopped) { m_AnimationStopped = stopped ? 1 : 0; }

private:
    CImageObject(const CImageObject&) = default;
    int CurrentFrame() const;

    hx::CImage* m_Image = nullptr;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Angle = 0.0f;
    hx::Color16 m_Color;
    std::uint8_t m_Flip = 0;
    std::int32_t m_AnimationTime = 0;
    float m_AnimationSpeed = 1.0f;
    std::uint8_t m_AnimationStopped = 0;
    const hx::CTimerGroup* m_TimerGroup = nullptr;
};

// Whether a point of the image's frame is opaque: the opacity-mask table when it holds masks, else
// the CPU copy of the texture (made on first need). Shared with the clip pixel test.
bool IsImagePixelOpaque(const hx::CImage& image, float u, float v, int frame);

struct StoredColor;
// A record's colour as the renderer takes it.
hx::Color16 ToColor16(const StoredColor& stored);

} // namespace qe
