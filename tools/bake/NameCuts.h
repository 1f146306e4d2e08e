#pragma once

#include "tools/bake/BakeModule.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hx::bake
{
// An XML attribute the engine stores into a fixed-capacity name key: on which element (null for
// any), which attribute, and the key's capacity (it holds capacity - 1 bytes and the terminator).
struct NameField
{
    const char* element;
    const char* attribute;
    std::uint16_t capacity;
};

// Reports, as a warning, every attribute of the document that the engine will cut when it stores
// it into its key: "<module>: warning: <file>: <element> <attribute>="<value>" is cut at capacity
// <n> (<bytes> bytes)". Only reports: the cut itself is the engine's, so the cache still matches
// what the engine builds. Matching of names is exact, or ignoring ASCII case where the engine's
// reader ignores it. Returns the number of cuts; a document that does not parse reports nothing.
std::size_t ReportNameCuts(const BakeContext& context, const char* module, const std::string& file,
                           const std::vector<unsigned char>& xml, const std::vector<NameField>& fields,
                           bool ignoreCase);
} // namespace hx::bake
