#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/anim/ClipObject.h"
#include "engine/misc/anim/PathObject.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace hx
{
class CRenderer;
}

namespace hx::misc::anim
{
struct ClipDeclaration;

// A runnable copy of one clip declaration: its objects in declaration order and its paths, with
// the instance's own position, size, rotation, flips, colour, blending and mute switch. Held by
// value by whoever shows a clip; the owner calls Update once a frame and Render from its draw.
//
// Paths are animated with the instance like every other object, in clip coordinates and before
// the objects, so a follower sees the curve of the same frame. A clip that contains itself,
// directly or through other clips, is refused where the loop closes. Main thread only.
class CClipInstance : public CClipObject::LoadPathHelper
{
public:
    CClipInstance() = default;
    // Objects and paths are copied; the copies follow the copied paths.
    CClipInstance(const CClipInstance& other);
    CClipInstance& operator=(const CClipInstance&) = delete;
    ~CClipInstance() override;

    void Clear();
    // False when no clip of that name is declared (or it would contain itself); the previous objects
    // are gone either way. With reset the instance takes the declared size and neutral settings.
    bool Load(const FixedString& name, bool reset);
    bool Load(const char* name, bool reset);

    void Play();
    void Pause();
    void Stop();
    void StopSounds();
    void SetMuted(bool muted);
    void SetTime(std::int32_t ms);
    void ApplyTime(std::int32_t ms);
    void Update();
    // Draws every object clipped to the declared rectangle placed by the instance.
    void Render(CRenderer& renderer);

    void SetPosition(float x, float y);
    void SetSize(float width, float height);
    void SetRotation(float radians);
    void SetColor(const Color16& color) { m_Color = color; }
    void SetAdditive(bool additive) { m_Additive = additive; }
    void RefreshResources();

    FloatPoint GetPosition() const { return m_Position; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    float GetRotation() const { return m_Rotation; }
    Color16 GetColor() const { return m_Color; }
    bool GetAdditive() const { return m_Additive; }
    bool IsMuted() const { return m_Muted; }
    bool IsAbsolute() const { return m_Absolute; }
    std::uint32_t GetFlip() const { return m_Flip; }
    // Flip bits are read and written directly.
    std::uint32_t& Flip() { return m_Flip; }
    const FixedString& GetName() const;
    const ClipDeclaration* GetDeclaration() const { return m_Declaration; }

    const std::vector<std::unique_ptr<CClipObject>>& Objects() const { return m_Objects; }
    const std::deque<CPathObject>& Paths() const { return m_Paths; }
    std::deque<CPathObject>& Paths() { return m_Paths; }

    CPathObject* FindPath(const FixedString& name) override;
    ClipTransform GetTransform() const;

    // The object for a declared type, not loaded yet; null for kinds this build does not create.
    static std::unique_ptr<CClipObject> CreateObject(std::uint32_t type);

private:
    CPathObject* FindCopiedPath(const CPathObject* source);
    void ScaleObject(CClipObject& object, float rx, float ry);

    std::vector<std::unique_ptr<CClipObject>> m_Objects;
    // A deque never moves its elements, and followers keep pointers to the paths.
    std::deque<CPathObject> m_Paths;
    float m_RectX = 0.0f;
    float m_RectY = 0.0f;
    float m_RectW = 0.0f;
    float m_RectH = 0.0f;
    const ClipDeclaration* m_Declaration = nullptr;
    FloatPoint m_Position;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Rotation = 0.0f;
    Color16 m_Color;
    std::uint32_t m_Flip = 0;
    bool m_Additive = false;
    bool m_Muted = false;
    bool m_Absolute = false;
};
} // namespace hx::misc::anim
