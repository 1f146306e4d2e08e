#pragma once

namespace qe
{
class CQuestData;
}

namespace hx::game
{
// The quest's scene data for the whole run: created empty on the first call and never destroyed;
// start-up loads it, the level flow creates the levels from it. Main thread only.
qe::CQuestData& GetSceneData();
} // namespace hx::game
