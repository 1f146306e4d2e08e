#pragma once

#include "engine/misc/FixedString.h"

#include <string_view>

namespace hx::core
{
// One declared resource of a declarations file: an id and whatever its element's attributes say.
// The declaration file reader hands each attribute to ParseAttribute and calls OnAttributesDone once
// the element's attributes are read.
class Declaration
{
public:
    Declaration() = default;
    Declaration(const Declaration&) = default;
    Declaration& operator=(const Declaration&) = default;
    virtual ~Declaration() = default;

    // name matches ignoring case; unknown names are ignored.
    virtual void ParseAttribute(std::string_view name, std::string_view value) = 0;
    virtual void OnAttributesDone() = 0;

    // The interned id (never freed), or null before an "id" attribute was read.
    const FixedString* GetId() const { return m_Id; }

protected:
    const FixedString* m_Id = nullptr;
};

// An interned narrow key of the text (cut at the standard key's capacity with a log line).
const FixedString* InternName(std::string_view text);
// ASCII case-insensitive equality of attribute and element names.
bool NameEqualsIgnoringCase(std::string_view a, std::string_view b);
} // namespace hx::core
