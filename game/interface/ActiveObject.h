#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FixedString.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
// The scene object the player carries on the pointer, drawn under it in its form (the object
// itself, or a group's "__inv" child), and whether taking it hid it in its scene (so dropping it
// shows it again). The game window passes its path with every scene click. Main thread only.
class CActiveObject
{
public:
    // Drops whatever is held; with hide the object is hidden in its scene until it is dropped. An
    // image or clip form is held; any other form hides (when asked) but holds nothing. A group form
    // without an "__inv" child shows the content author a message box and changes nothing.
    void Take(qe::CSceneObject* object, qe::CSceneObject* form, bool hide);
    void TakeObject(qe::CSceneObject* object, bool hide) { Take(object, object, hide); }
    // The object that was held, or null; an object its take hid is shown again.
    qe::CSceneObject* Release();
    // Forgets the object without showing it again, when it is the held one.
    bool RemoveIfHeld(const qe::CSceneObject* object);

    qe::CSceneObject* GetObject() const { return m_Object; }
    bool IsEmpty() const { return m_Object == nullptr; }
    // "scene/object" of the held object, empty when none.
    NameKey GetName() const;

    qe::CSceneObject* GetForm() const { return m_Form; }

    // Advances a held clip.
    void Update();
    // The form under the pointer: an image at its own size centred on it, a clip moved onto it.
    void Render(CRenderer& renderer);

    // Two 96-byte paths (object, form); both empty unless a hiding take is held.
    void SaveState(qe::CStateWriter& writer) const;
    // False when the held path names nothing in the level. A held object comes back to its scene:
    // the load never leaves an item on the pointer.
    bool LoadState(qe::CStateReader& reader, qe::CLevel& level);

private:
    qe::CSceneObject* m_Object = nullptr; // not owned: the level's
    qe::CSceneObject* m_Form = nullptr;
    float m_Scale = 1.0f;
    bool m_HidInScene = false;
};
} // namespace hx::game
