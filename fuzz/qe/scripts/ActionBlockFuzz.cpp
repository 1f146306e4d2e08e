// Action blocks built from a script cache that passed validation, driven through every click kind,
// direct runs, resets and a load of the saved byte taken from the same input. The level's busy
// count must never drop below zero and must return to zero once every tree has run out.
#include "qe/SceneDataFormat.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
class CFrames : public qe::scripts::ICommand
{
public:
    explicit CFrames(int frames) : m_Left(frames) {}
    void Update() override { --m_Left; }
    bool IsFinished() const override { return m_Left <= 0; }

private:
    int m_Left;
};

// Stands for the clicked object: only its id matters to a block.
class CNamedObject : public qe::CSceneObject
{
public:
    explicit CNamedObject(const hx::NameKey& id) : CSceneObject(nullptr)
    {
        m_Record.id = id;
        SetRecord(&m_Record);
    }
    void Update() override {}
    bool HitTest(std::int32_t, std::int32_t) override { return false; }
    int GetType() const override { return kTypeArea; }
    std::unique_ptr<qe::CSceneObject> Clone() const override { return nullptr; }
    void SetPosition(float, float) override {}
    hx::FloatPoint GetPosition() const override { return {}; }
    hx::FloatPoint GetSize() const override { return {}; }
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0; }
    void SetAngle(float) override {}
    void Draw(hx::CRenderer&) override {}

private:
    qe::ObjectRecord m_Record{};
};

class CHost : public qe::scripts::IBlockHost
{
public:
    void CommandStarted() override { ++pending; }
    void CommandFinished() override
    {
        if (--pending < 0)
            std::abort();
    }
    void SetActionActive(const qe::scripts::CActionBlock&, bool) override {}
    qe::CScene* GetScene() const override { return nullptr; }
    qe::CSceneObject* FindObject(const hx::NameKey&) const override { return nullptr; }
    std::unique_ptr<qe::scripts::ICommand> CreateTree(const qe::CommandRecord& tree, void*) override
    {
        // Some trees name no command, some finish at once, some run for a frame or two.
        const std::uint32_t choice = tree.size % 4;
        if (choice == 3)
            return nullptr;
        return std::make_unique<CFrames>(int(choice));
    }

    int pending = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> image(data, data + size);
    if (!qe::ValidateScriptImage(image.data(), image.size(), nullptr))
        return 0;
    CHost host;
    std::vector<std::unique_ptr<qe::scripts::CActionBlock>> blocks;
    std::vector<std::unique_ptr<CNamedObject>> objects;
    for (const qe::ScriptLevelRecord* level = qe::FirstScriptLevel(image.data(), image.size());
         level != nullptr; level = qe::NextScriptLevel(image.data(), image.size(), level))
        for (const qe::SceneScriptRecord* script = qe::FirstSceneScript(*level); script != nullptr;
             script = qe::NextSceneScript(*level, script))
        {
            const qe::BlockRecord* block = script->FirstBlock(qe::BlockKind::Action);
            for (std::uint32_t i = 0; i < script->actionCount; ++i, block = block->NextBlock())
            {
                const auto& record = reinterpret_cast<const qe::ActionBlockRecord&>(*block);
                blocks.push_back(std::make_unique<qe::scripts::CActionBlock>(record, host, nullptr));
                objects.push_back(std::make_unique<CNamedObject>(record.object));
            }
        }
    // Each block waits on the next one, so completions travel along the chain.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
    {
        auto outputs = std::make_unique<qe::scripts::CBlockBase*[]>(1);
        outputs[0] = blocks[i + 1].get();
        blocks[i]->SetOutputs(std::move(outputs), 1);
    }
    qe::CStateReader state(data, std::uint32_t(size));
    for (auto& block : blocks)
    {
        block->LoadState(state);
        block->Refresh();
    }
    const char* const items[] = {"", "coin", "lamp"};
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (const char* item : items)
        {
            qe::scripts::CActionBlock& block = *blocks[i];
            for (const qe::CSceneObject* object : {static_cast<const qe::CSceneObject*>(objects[i].get()),
                                                   static_cast<const qe::CSceneObject*>(nullptr)})
            {
                block.ClickIncorrect(object, item);
                block.ClickWithItem(object, item);
                block.ClickCorrect(object, item);
                block.ClickCorrect(object, block.GetActiveObject().c_str());
                block.Update();
            }
        }
    for (auto& block : blocks)
    {
        block->Block();
        block->Unblock();
        block->Execute();
        block->Reset();
        block->Execute();
    }
    for (int frame = 0; frame < 3; ++frame)
        for (auto& block : blocks)
            block->Update();
    if (host.pending != 0)
        std::abort();
    return 0;
}
