#pragma once

#include "qe/SceneObject.h"

#include <memory>
#include <vector>

namespace qe
{
class CAreaObject;
class CClipObject;
class CImageObject;

// Objects moved, drawn, hit and saved as one. The group owns its children; operations pass to
// them in order, and the getters answer with the first child's values.
class CGroupObject : public CSceneObject
{
public:
    explicit CGroupObject(CScene* scene) : CSceneObject(scene) {}
    ~CGroupObject() override;

    // Builds the children from the records after the group's payload through the scene's factory;
    // a record the factory cannot make is left out.
    void LoadFromRecord(const ObjectRecord* record);

    const std::vector<std::unique_ptr<CSceneObject>>& GetChildren() const { return m_Children; }
    std::uint32_t GetCount() const { return std::uint32_t(m_Children.size()); }
    // The first direct child with the id; null when none, with no message.
    CSceneObject* FindChild(const hx::NameKey& id) const;
    // The direct child of the kind; otherwise the "Error" box naming this group, and the level's
    // placeholder of the kind.
    CAreaObject* GetArea(const hx::NameKey& id) const;
    CClipObject* GetClip(const hx::NameKey& id) const;
    CImageObject* GetImage(const hx::NameKey& id) const;

    void Update() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    int GetType() const override { return kTypeGroup; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override;
    hx::FloatPoint GetPosition() const override;
    hx::FloatPoint GetSize() const override;
    void SetSize(float width, float height) override;
    float GetAngle() const override;
    void SetAngle(float radians) override;
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;
    void Draw(hx::CRenderer& renderer) override;

private:
    CGroupObject(const CGroupObject& other);
    CSceneObject* FindTyped(const hx::NameKey& id, int type, const char* typeName) const;

    std::vector<std::unique_ptr<CSceneObject>> m_Children;
};
} // namespace qe
