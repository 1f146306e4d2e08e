/*
 * Holds one process-wide factory in a function-local static; each request for a player consults
 * it, so installing an empty one brings null back.
 */
#include "engine/platform/flash/FlashPlayer.h"

#include <utility>

namespace hx::platform
{
namespace
{
FlashPlayerFactory& Factory()
{
    static FlashPlayerFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<CFlashPlayer> CreateFlashPlayer()
{
    const FlashPlayerFactory& factory = Factory();
    return factory ? factory() : nullptr;
}

void SetFlashPlayerFactory(FlashPlayerFactory factory)
{
    Factory() = std::move(factory);
}
} // namespace hx::platform
