#pragma once

#include <memory>

namespace qe
{
class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CScene;
class CVideoObject;

// One harmless object of each kind, owned by the level, that failed typed lookups hand out so
// their callers can go on without a check. The objects are bound to a scene but in no draw list:
// they are never drawn, updated or saved. Main thread only.
class CPlaceholderObjects
{
public:
    CPlaceholderObjects();
    ~CPlaceholderObjects();
    CPlaceholderObjects(const CPlaceholderObjects&) = delete;
    CPlaceholderObjects& operator=(const CPlaceholderObjects&) = delete;

    // New empty objects (no record: empty id, guid 0) bound to scene, in place of any held.
    void Create(CScene& scene);
    void Clear();

    // Null until created.
    CImageObject* GetImage() const { return m_Image.get(); }
    CClipObject* GetClip() const { return m_Clip.get(); }
    CVideoObject* GetVideo() const { return m_Video.get(); }
    CAreaObject* GetArea() const { return m_Area.get(); }
    CGroupObject* GetGroup() const { return m_Group.get(); }

private:
    std::unique_ptr<CImageObject> m_Image;
    std::unique_ptr<CClipObject> m_Clip;
    std::unique_ptr<CVideoObject> m_Video;
    std::unique_ptr<CAreaObject> m_Area;
    std::unique_ptr<CGroupObject> m_Group;
};
} // namespace qe
