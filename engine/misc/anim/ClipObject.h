#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ClipTransform.h"
#include "engine/misc/anim/ObjectPlacement.h"

#include <cstdint>
#include <memory>

namespace hx
{
class CRenderer;
class CTimer;
class CTimerGroup;
} // namespace hx

namespace hx::misc::anim
{
class CPathObject;
class IKeyPointListener;

// The base of every animated object of a clip instance. It owns the object's clock (a timer of its
// own, or an offset against the engine clock), the play state, the loop settings and the key walk:
// from the time since the last evaluation it finds the keys reached, applies them, starts their
// sounds, tells the listener, and interpolates between keys. Keys are read in place from the clip
// declaration unless the object took a private copy. Subclasses supply the visual part. Main thread
// only.
//
// The walk keeps every key at its own time: a first key at 300 ms arrives at 300 ms, and a looping
// cycle lasts from the first key to the last (twice that in ping-pong). A cycle of zero length (all
// keys at one time) does not loop.
class CClipObject
{
public:
    // Finds a path object of the owning instance by its declared id; null when there is none.
    class LoadPathHelper
    {
    public:
        virtual ~LoadPathHelper() = default;
        virtual CPathObject* FindPath(const FixedString& name) = 0;
    };

    enum State : std::uint8_t
    {
        kRunning = 0,
        kPaused = 1,
        kStopped = 2,
    };

    // With a group the object runs on a timer of it; without, on the engine clock from now.
    explicit CClipObject(CTimerGroup* group = nullptr);
    // Keys stay shared unless the source owns a copy; the timer is cloned; sounds are not copied.
    CClipObject(const CClipObject& other);
    CClipObject& operator=(const CClipObject&) = delete;
    virtual ~CClipObject();

    virtual void Draw(CRenderer& renderer) = 0;
    virtual void Advance() {}
    virtual const FixedString& GetResourceName() const;
    virtual FloatPoint GetPosition() const = 0;
    // Four corner offsets (x0 y0 .. x3 y3) relative to the position, in the unrotated frame.
    virtual void SetQuad(const float corners[8]) = 0;
    virtual void GetQuad(float corners[8]) const = 0;
    virtual void ResetQuad() = 0;
    virtual void SetAngle(float radians) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetColor(const Color16& color) = 0;
    virtual Color16 GetColor() const = 0;
    virtual void SetAdditive(bool additive) = 0;
    virtual bool GetAdditive() const = 0;
    virtual std::uint32_t GetFlags() const = 0;
    virtual void SetFlags(std::uint32_t flags) = 0;
    virtual void AddFlags(std::uint32_t flags) { SetFlags(GetFlags() | flags); }
    virtual void RemoveFlags(std::uint32_t flags) { SetFlags(GetFlags() & ~flags); }
    virtual std::uint32_t GetControlFlags() const = 0;
    virtual void SetControlFlags(std::uint32_t flags) = 0;
    virtual void AddControlFlags(std::uint32_t flags) { SetControlFlags(GetControlFlags() | flags); }
    virtual void RemoveControlFlags(std::uint32_t flags) { SetControlFlags(GetControlFlags() & ~flags); }
    virtual void Reserved(std::uint32_t) {}
    virtual void SetPath(CPathObject* path) { m_Path = path; }
    virtual ObjectPlacement GetPlacement() const;
    virtual bool HitTest(FloatPoint point) const;
    virtual void RefreshResources() {}
    virtual bool Load(const ObjectDeclaration& declaration, LoadPathHelper& paths);
    virtual const char* GetTypeName() const = 0;
    virtual std::unique_ptr<CClipObject> Clone() const = 0;
    virtual void SetMuted(bool muted);
    virtual void StopSounds();
    virtual void SetTime(std::int32_t ms, bool apply, const ClipTransform& transform);
    virtual void ApplyTime(std::int32_t ms, bool apply, const ClipTransform& transform);
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual void SetPosition(float x, float y) = 0;

    // Evaluates when the object has keys and its time moved since the last evaluation.
    void Update(const ClipTransform& transform);
    // SetPosition, snapped to the nearest point of the attached path when the declaration says so.
    void MoveTo(float x, float y);
    // When the walk's first cycle ends: the last key's time in the forward and wrap modes.
    std::int32_t GetDuration() const;
    void MakeKeysOwned();

    CPathObject* GetPath() const { return m_Path; }
    const ObjectDeclaration* GetDeclaration() const { return m_Declaration; }
    State GetState() const { return State(m_State); }
    std::int32_t GetCurrentTime() const;
    std::int32_t GetLastEvaluatedTime() const { return m_LastTime; }
    int GetKeyCount() const { return m_Declaration ? m_Declaration->keyCount : 0; }
    const KeyPoint* GetKeys() const { return m_Keys; }
    // The private copy; null until MakeKeysOwned.
    KeyPoint* GetOwnedKeys() { return m_OwnedKeys.get(); }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsMuted() const { return m_Muted; }
    std::uint32_t GetUserFlags() const { return m_UserFlags; }
    std::uint8_t GetLoopMode() const { return m_LoopMode; }
    std::uint8_t GetDirection() const { return m_Direction; }
    void SetListener(IKeyPointListener* listener) { m_Listener = listener; }
    const CTimer* GetTimer() const { return m_Timer; }

protected:
    void SetCurrentTime(std::int32_t ms);

private:
    void Evaluate(const ClipTransform& x);
    void EvaluateStopped(const ClipTransform& x, std::int64_t t);
    void Walk(const ClipTransform& x, std::int64_t t, std::int64_t last);
    void ApplyState(const KeyPoint& state, const ClipTransform& x);
    void Interpolate(const KeyPoint& a, const KeyPoint& b, float e, const ClipTransform& x);
    float InterpolatePathParameter(float ka, float kb, float e) const;
    void FirePoints(std::int32_t k, std::int64_t elapsed);
    void StartSound(const NameKey& name, std::int64_t elapsed);
    void ForEachSound(bool (*action)(int handle, bool flag), bool flag);
    void EnsureTimer();

    CPathObject* m_Path = nullptr;
    const ObjectDeclaration* m_Declaration = nullptr;
    std::uint32_t m_UserFlags = 0;
    bool m_Muted = false;
    bool m_Visible = true;
    bool m_OwnsKeys = false;
    std::uint8_t m_State = kStopped;
    std::uint8_t m_LoopMode = 0;
    std::uint8_t m_Direction = 0;
    std::int32_t m_LastTime = -1;
    const KeyPoint* m_Keys = nullptr;
    std::unique_ptr<KeyPoint[]> m_OwnedKeys;
    const KeyPoint* m_SegmentA = nullptr;
    const KeyPoint* m_SegmentB = nullptr;
    KeyPoint m_Interpolated;
    CTimer* m_Timer = nullptr;
    std::int32_t m_StartOffset = 0;
    IKeyPointListener* m_Listener = nullptr;
};
} // namespace hx::misc::anim
