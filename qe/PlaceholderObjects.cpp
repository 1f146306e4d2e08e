/*
 * Makes and drops one object of each placeholder kind, all bound to the same scene.
 */
#include "qe/PlaceholderObjects.h"

#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/VideoObject.h"

namespace qe
{
// Defined here, where the object classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete one.
CPlaceholderObjects::CPlaceholderObjects() = default;
CPlaceholderObjects::~CPlaceholderObjects() = default;

void CPlaceholderObjects::Create(CScene& scene)
{
    m_Image = std::make_unique<CImageObject>(&scene);
    m_Clip = std::make_unique<CClipObject>(&scene);
    m_Video = std::make_unique<CVideoObject>(&scene);
    m_Area = std::make_unique<CAreaObject>(&scene);
    m_Group = std::make_unique<CGroupObject>(&scene);
}

void CPlaceholderObjects::Clear()
{
    m_Image.reset();
    m_Clip.reset();
    m_Video.reset();
    m_Area.reset();
    m_Group.reset();
}
} // namespace qe
