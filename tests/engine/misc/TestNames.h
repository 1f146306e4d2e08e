#pragma once

#include "engine/misc/CodeName.h"

#include <cstdint>

// The names of a test's own fixtures (a picture it makes, a text id of its own string table),
// which the names table rightly does not list, for the helpers that take only the table's names.
namespace hx::names
{
struct TestNames
{
    template <Kind K> static constexpr Name<K> Of(const char* text)
    {
        return Name<K>(typename Name<K>::FromTable{}, text);
    }
    static constexpr StringId Text(std::int32_t id) { return StringId(StringId::FromTable{}, id); }
};
} // namespace hx::names

namespace hx::test
{
constexpr names::Image TestImage(const char* text)
{
    return names::TestNames::Of<names::Kind::Image>(text);
}
constexpr names::Particle TestParticle(const char* text)
{
    return names::TestNames::Of<names::Kind::Particle>(text);
}
constexpr names::StringId TestText(std::int32_t id)
{
    return names::TestNames::Text(id);
}
} // namespace hx::test
