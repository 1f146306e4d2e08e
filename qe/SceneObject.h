#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/FloatPoint.h"

#include <cstdint>
#include <memory>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CScene;
struct ObjectRecord;
class CStateReader;
class CStateWriter;

// Everything a scene shows or lets the player click. An object reads its record in place from the
// scene data (an object record: id, ctype, flags, guid, hint, kind, payload), keeps a 16-bit state
// word whose low bits suppress it (inactive, hidden, disabled) and a fade on its drawing alpha, and
// saves its guid and state word. Main thread only.
class CSceneObject
{
public:
    enum StateBits : std::uint16_t
    {
        kInactive = 1,
        kHidden = 2,
        kDisabled = 4,
    };
    enum Type : int
    {
        kTypeArea = 0,
        kTypeGroup = 1,
        kTypeImage = 2,
        kTypeClip = 3,
        kTypeVideo = 4,
    };
    static constexpr float kNoFade = -1.0f;
    // The guid and the state word.
    static constexpr std::uint32_t kBaseStateSize = 12;

    explicit CSceneObject(CScene* scene) : m_Scene(scene) {}
    virtual ~CSceneObject() = default;
    CSceneObject& operator=(const CSceneObject&) = delete;

    virtual void Update() = 0;
    // The point in scene coordinates.
    virtual bool HitTest(std::int32_t x, std::int32_t y) = 0;
    virtual int GetType() const = 0;
    virtual std::unique_ptr<CSceneObject> Clone() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual hx::FloatPoint GetPosition() const = 0;
    // Width and height.
    virtual hx::FloatPoint GetSize() const = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float radians) = 0;
    virtual void SaveState(CStateWriter& writer) const;
    // False, with the object unchanged, when the saved guid is not this object's or the state ends.
    virtual bool LoadState(CStateReader& reader);
    virtual bool OnClick(std::int32_t x, std::int32_t y);
    // Draws with the current render state; callers go through Render.
    virtual void Draw(hx::CRenderer& renderer) = 0;

    // Draws through Draw with the fade applied to the current colour's alpha.
    void Render(hx::CRenderer& renderer);
    // Takes the record and its object flags as the state word.
    void SetRecord(const ObjectRecord* record);

    // The record's id, or the empty key without a record.
    const hx::NameKey& GetId() const;
    // "scene id/object id"; a path past the key's capacity is cut to fit, with a log line.
    hx::NameKey GetPath() const;
    // The record's guid, 0 without a record.
    std::uint64_t GetGuid() const;
    const ObjectRecord* GetRecord() const { return m_Record; }
    CScene* GetScene() const { return m_Scene; }
    std::uint16_t GetState() const { return m_State; }
    void SetState(std::uint16_t state) { m_State = state; }
    float GetFade() const { return m_Fade; }
    void SetFade(float fade) { m_Fade = fade; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }

protected:
    CSceneObject(const CSceneObject&) = default;
    // Reads the saved guid and word; false (nothing changed) on a mismatch or a short state.
    bool ReadBaseState(CStateReader& reader, std::uint32_t& word) const;

private:
    std::uint16_t m_State = 0;
    float m_Fade = kNoFade;
    CScene* m_Scene;
    float m_Depth = 0.0f;
    const ObjectRecord* m_Record = nullptr;
};

} // namespace qe
