/*
 * Creates the quest data on first use and shares it afterwards.
 */
#include "game/SceneData.h"

#include "qe/QuestData.h"

namespace hx::game
{
qe::CQuestData& GetSceneData()
{
    static qe::CQuestData* data = new qe::CQuestData();
    return *data;
}
} // namespace hx::game
