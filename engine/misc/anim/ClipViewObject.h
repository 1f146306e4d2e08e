/*
 * Wraps a CClipInstance so that a whole clip can stand among the ordinary objects of another clip.
 * Placement, colour, blending and flip calls go straight to m_Instance, which holds that state, so
 * there is no second copy here to keep in step. Advance updates the instance, while loading,
 * sound, playback and time calls are declared here and defined elsewhere.
 */
#pragma once

#include "engine/misc/anim/ClipInstance.h"
#include "engine/misc/anim/ClipObject.h"

namespace hx::misc::anim
{
// Another clip shown as a nested instance that moves, scales, turns and plays with this object.
class CClipViewObject : public CClipObject
{
public:
    CClipViewObject() = default;
    // Copies member by member, so CClipInstance's own copy constructor decides how much a copy
    // shares with its source.
    CClipViewObject(const CClipViewObject& other) = default;

    void Draw(CRenderer& renderer) override;
    void Advance() override { m_Instance.Update(); }
    const FixedString& GetResourceName() const override { return m_Name; }
    FloatPoint GetPosition() const override { return m_Instance.GetPosition(); }
    void SetPosition(float x, float y) override { m_Instance.SetPosition(x, y); }
    void SetQuad(const float corners[8]) override;
    void GetQuad(float corners[8]) const override;
    void ResetQuad() override;
    void SetAngle(float radians) override { m_Instance.SetRotation(radians); }
    float GetAngle() const override { return m_Instance.GetRotation(); }
    void SetColor(const Color16& color) override { m_Instance.SetColor(color); }
    Color16 GetColor() const override { return m_Instance.GetColor(); }
    void SetAdditive(bool additive) override { m_Instance.SetAdditive(additive); }
    bool GetAdditive() const override { return m_Instance.GetAdditive(); }
    std::uint32_t GetFlags() const override { return m_Instance.GetFlip(); }
    // Flip() gives write access to the instance's own flag word, so this replaces the whole word,
    // while AddFlags and RemoveFlags touch only the given bits.
    void SetFlags(std::uint32_t flags) override { m_Instance.Flip() = flags; }
    void AddFlags(std::uint32_t flags) override { m_Instance.Flip() |= flags; }
    void RemoveFlags(std::uint32_t flags) override { m_Instance.Flip() &= ~flags; }
    // Control flags are not kept for a nested clip: whatever SetControlFlags is given, this still
    // answers 0.
    std::uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(std::uint32_t) override {}
    void RefreshResources() override { m_Instance.RefreshResources(); }
    bool Load(const ObjectDeclaration& declaration, LoadPathHelper& paths) override;
    void SetMuted(bool muted) override;
    void StopSounds() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SetTime(std::int32_t ms, bool apply, const ClipTransform& transform) override;
    void ApplyTime(std::int32_t ms, bool apply, const ClipTransform& transform) override;
    const char* GetTypeName() const override { return "clip"; }
    std::unique_ptr<CClipObject> Clone() const override;

    const CClipInstance& Instance() const { return m_Instance; }

private:
    NameKey m_Name;
    CClipInstance m_Instance;
};
} // namespace hx::misc::anim
