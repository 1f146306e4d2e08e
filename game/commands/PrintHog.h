#pragma once

#include "qe/scripts/CommandBase.h"

#include <cstdint>

namespace qe
{
struct NamedCommandRecord;
}

namespace hx::game
{
// "print_hog" (text id): a new target; the notepad records it at once, and the task line shows it
// and announces it one frame later.
class CPrintHog : public qe::scripts::CCommandBase
{
public:
    CPrintHog(const qe::NamedCommandRecord& record, qe::CScene* scene, void* context);

    // The first update shows the task and ends the command.
    void Update() override;

private:
    std::int32_t m_TextId = -1;
};
} // namespace hx::game
