#pragma once

#include "engine/misc/Color16.h"
#include "qe/SceneObject.h"

#include <cstdint>
#include <memory>

namespace hx::graphics
{
class CVideo;
}

namespace qe
{
struct VideoPayload;

// A video playing in the scene, opaque or translucent through its paired alpha video. The player
// exists only while the video plays; the play-on-open bit says whether the scene's next opening
// starts it again from the beginning.
class CVideoObject : public CSceneObject
{
public:
    enum Flags : std::uint16_t
    {
        kTranslucent = 1,
        kPlayOnOpen = 2,
        kMirrorH = 4,
        kMirrorV = 8,
    };
    // Saved in the state word beside the state bits.
    static constexpr std::uint32_t kSavedPlayOnOpen = 1u << 30;

    explicit CVideoObject(CScene* scene);
    ~CVideoObject() override;

    void LoadFromRecord(const ObjectRecord* record);

    // Opens a fresh player from the start; a looping video also marks itself to play on open.
    void Play();
    void Restart(int unused);
    void Stop();
    // The scene closes with its videos stopped: only a looping video plays again at the next open.
    void CloseForScene();
    void ResumeOnOpen();
    bool IsLooping() const;
    std::uint32_t GetLength() const;
    std::uint32_t GetPlayTime() const;
    // The colour as its two stored words (red and green, then blue and alpha).
    void SetColor(std::uint32_t redGreen, std::uint32_t blueAlpha);

    bool HasPlayer() const { return m_Player != nullptr; }
    std::uint16_t GetFlags() const { return m_Flags; }
    hx::Color16 GetColor() const { return m_Color; }

    void Update() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    int GetType() const override { return kTypeVideo; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override;
    hx::FloatPoint GetPosition() const override { return {m_X, m_Y}; }
    hx::FloatPoint GetSize() const override { return {m_Width, m_Height}; }
    void SetSize(float width, float height) override;
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;
    void Draw(hx::CRenderer& renderer) override;

private:
    CVideoObject(const CVideoObject& other);

    std::unique_ptr<hx::graphics::CVideo> m_Player;
    std::uint16_t m_Flags = 0;
    const VideoPayload* m_Payload = nullptr;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Angle = 0.0f;
    hx::Color16 m_Color;
};
} // namespace qe
