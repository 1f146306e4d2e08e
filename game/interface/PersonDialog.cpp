#include "game/interface/PersonDialog.h"

namespace hx::game
{
bool CPersonDialog::Start(std::int32_t number)
{
    if (number < 0 || number >= kDialogCount)
    {
        return false;
    }
    m_Number = number;
    m_State = 0;
    return true;
}

void CPersonDialog::Update()
{
    if (m_State != kStateEnded)
    {
        m_State = kStateEnded;
    }
}
} // namespace hx::game
