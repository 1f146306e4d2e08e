#pragma once

// The scene script a block fuzz target's blocks run in: it counts the trees they start and end,
// trapping when the count drops below zero, and makes trees that last from no frame to two, or no
// tree at all, as the tree record's size says.

#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qe::scripts::fuzz
{
class CFuzzFrames : public ICommand
{
public:
    explicit CFuzzFrames(int frames) : m_Left(frames) {}
    void Update() override { --m_Left; }
    bool IsFinished() const override { return m_Left <= 0; }

private:
    int m_Left;
};

// Stands for a clicked object: only its id matters to a block.
class CFuzzNamedObject : public CSceneObject
{
public:
    explicit CFuzzNamedObject(const hx::NameKey& id) : CSceneObject(nullptr)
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

// Finds no object; a target whose blocks need objects overrides FindObject.
class CBlockFuzzHost : public IBlockHost
{
public:
    void CommandStarted() override { ++pending; }
    void CommandFinished() override
    {
        if (--pending < 0)
            std::abort();
    }
    void SetActionActive(const CActionBlock&, bool) override {}
    CScene* GetScene() const override { return nullptr; }
    CSceneObject* FindObject(const hx::NameKey&) const override { return nullptr; }
    std::unique_ptr<ICommand> CreateTree(const CommandRecord& tree, void*) override
    {
        const std::uint32_t choice = tree.size % 4;
        if (choice == 3)
            return nullptr;
        return std::make_unique<CFuzzFrames>(int(choice));
    }

    int pending = 0;
};
} // namespace qe::scripts::fuzz
