#pragma once

#include "engine/misc/anim/ClipInstance.h"
#include "qe/SceneObject.h"

namespace qe
{

// An animation clip of the scene, held as a running instance that carries the object's place,
// size, turn, colour and mirrors. A clip that is playing when it is first brought into its
// starting pose shows the end of its play-once animation; one that is not stays at time 0 until
// Play. Hit by its box, or with use_alpha by the opaque pixels of its visible images.
class CClipObject : public CSceneObject
{
public:
    enum Flags : std::uint8_t
    {
        kPixelHitTest = 1,
        kPlaying = 2,
        kPrepared = 4,
    };
    // Bit of the saved state word that carries the playing flag.
    static constexpr std::uint32_t kSavedPlayingBit = 1u << 30;

    explicit CClipObject(CScene* scene) : CSceneObject(scene) {}

    // The clip record: state, the named clip (reset), use_alpha, playing from animation bit 0,
    // then colour, place, size, turn and mirrors.
    void LoadFromRecord(const ObjectRecord* record);

    void Update() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    int GetType() const override { return kTypeClip; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Clip.SetPosition(x, y); }
    hx::FloatPoint GetPosition() const override { return m_Clip.GetPosition(); }
    hx::FloatPoint GetSize() const override { return {m_Clip.GetWidth(), m_Clip.GetHeight()}; }
    void SetSize(float width, float height) override { m_Clip.SetSize(width, height); }
    float GetAngle() const override { return m_Clip.GetRotation(); }
    void SetAngle(float radians) override { m_Clip.SetRotation(radians); }
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;
    void Draw(hx::CRenderer& renderer) override;

    hx::misc::anim::CClipInstance& GetClip() { return m_Clip; }
    const hx::misc::anim::CClipInstance& GetClip() const { return m_Clip; }
    // The longest play-once animation among the clip's objects; -1 when every object loops.
    std::int32_t GetDuration() const;
    // Poses the clip at that time; the pose is kept until the next Play.
    void SetTime(std::int32_t ms)
    {
        m_Clip.ApplyTime(ms);
        m_Pose = ms;
    }
    // The time the clip was last posed at, -1 when it has not been since it was made or played.
    std::int32_t GetPose() const { return m_Pose; }
    // Back to the first pose, as made.
    void ClearPose()
    {
        m_Clip.ApplyTime(0);
        m_Pose = -1;
    }
    bool IsPlaying() const { return (m_Flags & kPlaying) != 0; }
    // From the beginning, with its sounds.
    void Play();
    void SetColor(const hx::Color16& color) { m_Clip.SetColor(color); }
    std::uint8_t GetFlags() const { return m_Flags; }

    // Whether the point (in the clip's declared frame) lies on an opaque pixel of a visible image of
    // the instance, nested clips included.
    static bool HitTestPixels(const hx::misc::anim::CClipInstance& clip, hx::FloatPoint point);

private:
    CClipObject(const CClipObject&) = default;
    void PrepareIfNeeded();

    hx::misc::anim::CClipInstance m_Clip;
    std::uint8_t m_Flags = 0;
    std::int32_t m_Pose = -1;
};

} // namespace qe
