#pragma once

#include "engine/misc/anim/ClipObject.h"
#include "engine/misc/anim/ParticleEmitter.h"

namespace hx::misc::anim
{
// The clip object that shows a particle system. Its key points place the system (position, quad,
// angle, colour, flips) and their control flags start (bit 0), restart (bit 1) and stop and clear
// (bit 2) the emission. With fixed emission the emitter itself moves through the world, so emitted
// particles stay behind, and the quad scales the emission area and rate; without it the whole
// drawing follows the object. Scale mode makes the quad scale the particles (with fixed emission)
// or the whole drawing (without).
class CParticleObject : public CClipObject
{
public:
    // Below this the emission area counts as this big wherever the quad is derived from it.
    static constexpr float kMinimumBaseSize = 50.0f;
    // Pre-runs go in steps of this many ms.
    static constexpr std::int32_t kPreRunStep = 20;
    static constexpr std::uint32_t kControlStart = 0x1;
    static constexpr std::uint32_t kControlRestart = 0x2;
    static constexpr std::uint32_t kControlStop = 0x4;

    // The system of the named description (clip instances pass ""), on a timer of its own in the
    // engine clock's root group.
    explicit CParticleObject(const char* descriptionName = "");
    CParticleObject(const CParticleObject& other) = default;

    void Draw(CRenderer& renderer) override;
    void Advance() override;
    const FixedString& GetResourceName() const override;
    FloatPoint GetPosition() const override { return m_Position; }
    void SetPosition(float x, float y) override;
    void SetQuad(const float corners[8]) override;
    void GetQuad(float corners[8]) const override;
    void ResetQuad() override;
    void SetAngle(float radians) override;
    float GetAngle() const override { return m_Angle; }
    void SetColor(const Color16& color) override { m_Color = color; }
    Color16 GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Emitter.SetAdditive(additive); }
    bool GetAdditive() const override { return m_Emitter.IsAdditive(); }
    std::uint32_t GetFlags() const override { return m_Flip; }
    void SetFlags(std::uint32_t flags) override { m_Flip = flags; }
    std::uint32_t GetControlFlags() const override { return m_ControlFlags; }
    void SetControlFlags(std::uint32_t flags) override;
    void RefreshResources() override;
    bool Load(const ObjectDeclaration& declaration, LoadPathHelper& paths) override;
    void Play() override;
    const char* GetTypeName() const override { return "particle"; }
    std::unique_ptr<CClipObject> Clone() const override;

    // Resets the emitter, loads the named description (when not empty), pre-runs it and takes its
    // emission rate and area as the base values.
    void LoadDescription(const char* name);

    CParticleEmitter& GetEmitter() { return m_Emitter; }
    const CParticleEmitter& GetEmitter() const { return m_Emitter; }
    std::int32_t GetPreRunTime() const { return m_PreRunTime; }
    void SetPreRunTime(std::int32_t ms) { m_PreRunTime = ms; }
    bool IsFixedEmission() const { return m_FixedEmission; }
    void SetFixedEmission(bool fixed) { m_FixedEmission = fixed; }
    bool IsScaleMode() const { return m_ScaleMode; }
    void SetScaleMode(bool scale) { m_ScaleMode = scale; }
    FloatPoint GetScale() const { return {m_ScaleX, m_ScaleY}; }

private:
    void PreRun();
    float BaseWidth() const;
    float BaseHeight() const;
    bool WaitsForStartKey() const;
    void RefreshPlacement();

    CParticleEmitter m_Emitter;
    float m_Angle = 0.0f;
    Color16 m_Color;
    std::int32_t m_PreRunTime = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_BaseWidth = 0.0f;
    float m_BaseHeight = 0.0f;
    float m_BaseEmission = 0.0f;
    std::uint32_t m_Flip = 0;
    std::uint32_t m_ControlFlags = 0;
    FloatPoint m_Position{0.0f, 0.0f};
    bool m_ScaleMode = false;
    bool m_FixedEmission = true;
};
} // namespace hx::misc::anim
