#pragma once

#include "engine/graphics/FontDeclaration.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/imagelib/FileViewSource.h"

#include <cstddef>
#include <list>
#include <string_view>
#include <vector>

namespace hx
{
// The resource declarations of the game: a named set of font declarations and child sets, each in
// file order. The application owns the root set. Copied by value (deep).
class CDeclarationSet
{
public:
    CDeclarationSet() = default;

    // Reads a declarations file through files; a missing file is ignored silently. With a group name
    // the declarations go into the child set of that name (appended when absent).
    void LoadFile(misc::imagelib::CFileViewSource& files, std::string_view path,
                  const char* groupName = nullptr);
    // Reads a declarations document: a root element of any name, "group" and "font" elements inside
    // it or inside groups (names ignoring case); everything else is skipped with its content. A font
    // id already declared in the same document is logged and its second declaration dropped.
    // False for a document the XML reader refuses: the elements read whole before the fault stay, a
    // font element it cut off does not.
    bool Parse(const char* text, std::size_t size);

    void SetName(const FixedString* name) { m_Name = name; }
    const FixedString* GetName() const { return m_Name; }
    std::list<CDeclarationSet>& GetChildren() { return m_Children; }
    const std::list<CDeclarationSet>& GetChildren() const { return m_Children; }
    std::vector<core::FontDeclaration>& GetFonts() { return m_Fonts; }
    const std::vector<core::FontDeclaration>& GetFonts() const { return m_Fonts; }
    // The direct child of that name, or null.
    CDeclarationSet* FindChild(std::string_view name);

private:
    const FixedString* m_Name = nullptr; // interned
    // A list, so that sets being filled keep their place while siblings are appended.
    std::list<CDeclarationSet> m_Children;
    std::vector<core::FontDeclaration> m_Fonts;
};
} // namespace hx
