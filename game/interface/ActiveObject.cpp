/*
 * Carries one scene object on the pointer: Take records the object and the form to draw, Update
 * and Render work on that form, and Release or RemoveIfHeld lets go. Object and form are set and
 * cleared together, so an empty hand has neither. The hidden flag remembers whether the take hid
 * the object, which decides both whether Release shows it again and whether it is saved.
 */
#include "game/interface/ActiveObject.h"

#include "engine/core/CursorManager.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "game/interface/HudAssets.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Level.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
using hud::SavedKey;

void CActiveObject::Take(qe::CSceneObject* object, qe::CSceneObject* form, bool hide)
{
    if (object == nullptr || form == nullptr)
    {
        return;
    }
    if (form->GetType() == qe::CSceneObject::kTypeGroup)
    {
        qe::CSceneObject* inventoryForm = static_cast<qe::CGroupObject*>(form)->FindChild(NameKey("__inv"));
        if (inventoryForm == nullptr)
        {
            ShowMessageBox("Error", "Group '%s' doesn't contain __inv child.", form->GetId().c_str());
            return;
        }
        // The child stands in for the group from here on and must itself pass the image-or-clip
        // check below.
        form = inventoryForm;
    }
    // This comes after the checks that change nothing and before the hiding. Taking the held
    // object again therefore shows it first and then hides it; the other way round, the release
    // would undo the new hiding.
    Release();
    if (hide)
    {
        object->SetState(object->GetState() | qe::CSceneObject::kHidden);
    }
    if (form->GetType() != qe::CSceneObject::kTypeImage && form->GetType() != qe::CSceneObject::kTypeClip)
    {
        // Only pictures can follow the pointer; the hidden object stays hidden, as the script asked.
        CLog::Instance().Write("game", kLogWarning, "object '%s' cannot be carried on the pointer",
                               object->GetId().c_str());
        return;
    }
    m_HidInScene = hide;
    m_Form = form;
    m_Object = object;
}

void CActiveObject::Update()
{
    if (m_Form != nullptr && m_Form->GetType() == qe::CSceneObject::kTypeClip)
    {
        static_cast<qe::CClipObject*>(m_Form)->GetClip().Update();
    }
}

void CActiveObject::Render(CRenderer& renderer)
{
    if (m_Object == nullptr || m_Form == nullptr)
    {
        return;
    }
    const gui::WidgetPoint pointer = CCursorManager::Instance().GetPosition();
    const float x = float(pointer.x);
    const float y = float(pointer.y);
    if (m_Form->GetType() == qe::CSceneObject::kTypeClip)
    {
        misc::anim::CClipInstance& clip = static_cast<qe::CClipObject*>(m_Form)->GetClip();
        // The clip belongs to the scene, so its position is borrowed for this one draw and put
        // back. Without that it would stay in the scene wherever the pointer last was.
        const FloatPoint kept = clip.GetPosition();
        clip.SetPosition(x, y);
        clip.Render(renderer);
        clip.SetPosition(kept.x, kept.y);
        return;
    }
    const CImage* image = static_cast<qe::CImageObject*>(m_Form)->GetImageHandle();
    if (image == nullptr)
    {
        return;
    }
    const Color16 white{255, 255, 255, 255};
    const float w = float(image->GetWidth()) * m_Scale;
    const float h = float(image->GetHeight()) * m_Scale;
    renderer.DrawImageFrame(image, FloatRect{x - w / 2.0f, y - h / 2.0f, w, h}, 0, &white);
}

qe::CSceneObject* CActiveObject::Release()
{
    qe::CSceneObject* held = m_Object;
    if (held != nullptr && m_HidInScene)
    {
        // Clears the hidden bit alone and leaves the object's other state flags as they are.
        held->SetState(held->GetState() & ~std::uint16_t(qe::CSceneObject::kHidden));
    }
    m_Object = nullptr;
    m_Form = nullptr;
    m_HidInScene = false;
    return held;
}

bool CActiveObject::RemoveIfHeld(const qe::CSceneObject* object)
{
    // Objects are matched by path, not by address. The hidden bit is left untouched, so an object
    // hidden by its take stays hidden in its scene.
    if (m_Object == nullptr || object == nullptr || !m_Object->GetPath().Equals(object->GetPath()))
    {
        return false;
    }
    m_Object = nullptr;
    m_Form = nullptr;
    m_HidInScene = false;
    return true;
}

NameKey CActiveObject::GetName() const
{
    return m_Object != nullptr ? m_Object->GetPath() : NameKey();
}

void CActiveObject::SaveState(qe::CStateWriter& writer) const
{
    // An object taken without hiding never left its scene, so there is nothing to put back after a
    // load. Two strings are written either way, which keeps the layout the same for the reader.
    const bool kept = m_Object != nullptr && m_HidInScene;
    writer.WriteString(SavedKey(kept ? m_Object->GetPath().View() : std::string_view()));
    writer.WriteString(SavedKey(kept && m_Form != nullptr ? m_Form->GetPath().View() : std::string_view()));
}

bool CActiveObject::LoadState(qe::CStateReader& reader, qe::CLevel& level)
{
    const NameKey objectPath(reader.ReadString()->View());
    const NameKey formPath(reader.ReadString()->View());
    if (reader.HasFailed())
    {
        return false;
    }
    // Both paths have been read by now, so the reader stands past this block even when nothing was
    // held.
    if (objectPath.Empty())
    {
        return true;
    }
    qe::CSceneObject* object = level.FindObjectByPath(objectPath);
    if (object == nullptr)
    {
        return false;
    }
    qe::CSceneObject* form = formPath.Empty() ? nullptr : level.FindObjectByPath(formPath);
    // Take first drops what was held before the load. With a form that can be carried, the Release
    // that follows clears the hidden bit again, leaving the object visible and the pointer empty.
    Take(object, form != nullptr ? form : object, true);
    Release();
    return true;
}
} // namespace hx::game
