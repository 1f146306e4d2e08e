/*
 * Hides a scene object, at once or after lowering its fade frame by frame. The constructor settles
 * the cases that need no time and finishes there, so Update only has a running fade to deal with.
 */
#include "qe/scripts/HideCommand.h"

#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"

namespace qe::scripts
{
CHideCommand::CHideCommand(const NamedCommandRecord& record, CScene* scene, void* context)
    : CCommandBase(scene, context)
{
    if (record.pairCount != 1 && record.pairCount != 2)
    {
        Finish();
        return;
    }
    float fade = -1.0f;
    if (record.pairCount == 2)
    {
        fade = ReadFloat(record.Pair(1).value);
        m_FadeLength = TruncateMs(fade);
        m_TimeLeft = m_FadeLength;
    }
    m_Target = FindObject(record.Pair(0).value.View());
    if (m_Target == nullptr || (m_Target->GetState() & CSceneObject::kHidden) != 0)
    {
        Finish();
        return;
    }
    // Written so that NaN and the -1 of a missing length hide at once. A length of 0.5 passes,
    // truncates to 0 and hides on the first Update.
    if (!(fade > 0.0f))
    {
        m_Target->SetFade(CSceneObject::kNoFade);
        m_Target->SetState(m_Target->GetState() | CSceneObject::kHidden);
        Finish();
        return;
    }
    m_Target->SetFade(1.0f);
}

void CHideCommand::Update()
{
    if (IsFinished())
        return;
    m_TimeLeft = CountDown(m_TimeLeft);
    if (m_TimeLeft == 0)
    {
        m_Target->SetFade(CSceneObject::kNoFade);
        m_Target->SetState(m_Target->GetState() | CSceneObject::kHidden);
        Finish();
        return;
    }
    // With 400 of 1000 ms left the fade is 0.4. The length cannot be 0 here, since no time left
    // returned above.
    m_Target->SetFade(float(m_TimeLeft) / float(m_FadeLength));
}
} // namespace qe::scripts
