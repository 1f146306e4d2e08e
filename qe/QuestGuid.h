#pragma once

#include <cstdint>
#include <string_view>

namespace qe
{

// Guid texts in the quest source pack six bits per character, the first character lowest; the
// eleventh keeps only four bits and later characters add nothing, so every text fits 64 bits.
std::uint64_t DecodeGuid(std::string_view text);

} // namespace qe
