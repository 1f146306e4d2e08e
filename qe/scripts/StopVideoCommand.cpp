/*
 * Does its whole job in the constructor, which finishes on every path, so Update has nothing left
 * to do.
 */
#include "qe/scripts/StopVideoCommand.h"

#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"
#include "qe/VideoObject.h"

namespace qe::scripts
{
CStopVideoCommand::CStopVideoCommand(const NamedCommandRecord& record, CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount == 1 && scene != nullptr)
    {
        CSceneObject* object = scene->FindObject(record.Pair(0).value);
        // static_cast checks nothing at run time, so the type must be tested first.
        if (object != nullptr && object->GetType() == CSceneObject::kTypeVideo)
            static_cast<CVideoObject*>(object)->Stop();
    }
    Finish();
}

void CStopVideoCommand::Update() {}
} // namespace qe::scripts
