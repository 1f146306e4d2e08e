#pragma once

// The smallest command and scene object the block tests need: a command that lasts a given number
// of frames, and an object that is nothing but its id.

#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"
#include "qe/scripts/Command.h"

#include <memory>

namespace qe::scripts::test
{
// Runs for the frames it was given; 0 finishes at creation.
class CProbeCommand : public ICommand
{
public:
    explicit CProbeCommand(int frames) : m_Left(frames) {}
    void Update() override { --m_Left; }
    bool IsFinished() const override { return m_Left <= 0; }

private:
    int m_Left;
};

class CObjectWithId : public CSceneObject
{
public:
    explicit CObjectWithId(const char* id) : CSceneObject(nullptr)
    {
        m_Record.id.Set(id);
        m_Record.id.UpdateHash();
        SetRecord(&m_Record);
    }
    explicit CObjectWithId(const hx::NameKey& id) : CSceneObject(nullptr)
    {
        m_Record.id = id;
        SetRecord(&m_Record);
    }
    void Update() override {}
    bool HitTest(std::int32_t, std::int32_t) override { return false; }
    int GetType() const override { return kTypeArea; }
    std::unique_ptr<CSceneObject> Clone() const override { return nullptr; }
    void SetPosition(float, float) override {}
    hx::FloatPoint GetPosition() const override { return {}; }
    hx::FloatPoint GetSize() const override { return {}; }
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0; }
    void SetAngle(float) override {}
    void Draw(hx::CRenderer&) override {}

private:
    ObjectRecord m_Record{};
};
} // namespace qe::scripts::test
