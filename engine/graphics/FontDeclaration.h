#pragma once

#include "engine/graphics/Declaration.h"
#include "engine/misc/Color16.h"

#include <string>

namespace hx::core
{
// A "font" element of "properties/fonts.xml": id, texture image (a name of the resources table),
// description file and colour (opaque white by default).
class FontDeclaration : public Declaration
{
public:
    // "id" and "image" become interned keys, "file" a path with "\" turned into "/", "color" a
    // signed decimal whose bits are read as 0xAARRGGBB.
    void ParseAttribute(std::string_view name, std::string_view value) override;
    void OnAttributesDone() override {}

    const FixedString* GetImage() const { return m_Image; }
    const std::string& GetFile() const { return m_File; }
    const Color16& GetColor() const { return m_Color; }

private:
    const FixedString* m_Image = nullptr;
    std::string m_File;
    Color16 m_Color;
};
} // namespace hx::core
