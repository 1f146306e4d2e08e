/*
 * Lets a whole clip instance act as one object inside another clip. The base class walks the outer
 * keys and sets position, size and state, while play, time and sound calls are passed on to the
 * nested instance, which runs its own content.
 */
#include "engine/misc/anim/ClipViewObject.h"

#include "engine/misc/anim/ClipFormat.h"

#include <algorithm>
#include <cmath>

namespace hx::misc::anim
{
void CClipViewObject::Draw(CRenderer& renderer)
{
    if (IsVisible())
        m_Instance.Render(renderer);
}

void CClipViewObject::SetQuad(const float corners[8])
{
    // Only two opposite corners count, and the sign is dropped: x from 30 to -30 still gives a
    // width of 60.
    m_Instance.SetSize(std::fabs(corners[4] - corners[0]), std::fabs(corners[5] - corners[1]));
}

void CClipViewObject::GetQuad(float corners[8]) const
{
    const float hw = m_Instance.GetWidth() / 2;
    const float hh = m_Instance.GetHeight() / 2;
    // Ordering the halves keeps the first corner the smallest even if a size is negative.
    const float minX = std::min(-hw, hw), maxX = std::max(-hw, hw);
    const float minY = std::min(-hh, hh), maxY = std::max(-hh, hh);
    const float quad[8] = {minX, minY, maxX, minY, maxX, maxY, minX, maxY};
    std::copy(quad, quad + 8, corners);
}

void CClipViewObject::ResetQuad()
{
    const ClipDeclaration* nested = m_Instance.GetDeclaration();
    if (nested == nullptr)
        return;
    const float hw = nested->w / 2;
    const float hh = nested->h / 2;
    const float quad[8] = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
    SetQuad(quad);
}

bool CClipViewObject::Load(const ObjectDeclaration& declaration, LoadPathHelper& paths)
{
    m_Name = declaration.TypePart<NestedClipPart>().clip;
    // The instance is loaded before the base class, whose Load already calls SetQuad and so sets
    // the size of this instance.
    m_Instance.Load(m_Name, true);
    return CClipObject::Load(declaration, paths);
}

void CClipViewObject::SetMuted(bool muted)
{
    CClipObject::SetMuted(muted);
    m_Instance.SetMuted(muted);
}

void CClipViewObject::StopSounds()
{
    CClipObject::StopSounds();
    m_Instance.StopSounds();
}

void CClipViewObject::Play()
{
    CClipObject::Play();
    m_Instance.Play();
}

void CClipViewObject::Pause()
{
    // The base returns early for an object without keys, but the nested clip is paused all the
    // same.
    CClipObject::Pause();
    m_Instance.Pause();
}

void CClipViewObject::Stop()
{
    CClipObject::Stop();
    m_Instance.Stop();
}

void CClipViewObject::SetTime(std::int32_t ms, bool apply, const ClipTransform& transform)
{
    CClipObject::SetTime(ms, apply, transform);
    // The nested clip gets the same time in milliseconds, without the outer transform.
    m_Instance.SetTime(ms);
}

void CClipViewObject::ApplyTime(std::int32_t ms, bool apply, const ClipTransform& transform)
{
    CClipObject::ApplyTime(ms, apply, transform);
    m_Instance.ApplyTime(ms);
}

std::unique_ptr<CClipObject> CClipViewObject::Clone() const
{
    return std::make_unique<CClipViewObject>(*this);
}
} // namespace hx::misc::anim
