#include "engine/core/CursorManager.h"

namespace hx
{
CCursorManager& CCursorManager::Instance()
{
    static CCursorManager instance;
    return instance;
}
} // namespace hx
