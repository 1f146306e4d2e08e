/*
 * Turns a declarations document into a tree of sets holding fonts. LoadFile maps the file, picks
 * this set or a named child as the target and passes the text to Parse, which runs the XML reader
 * with three callbacks sharing one DeclarationReader. OnStart creates the set or font for an
 * element, OnAttribute fills it in, and OnAttributesEnd keeps the font or drops it as a duplicate.
 * The set an element stands for travels down the XML stack in user1, which is how a child element
 * finds its parent.
 */
#include "engine/graphics/DeclarationSet.h"

#include "engine/core/Log.h"
#include "engine/misc/XmlReader.h"

#include <string>

namespace hx
{
namespace
{
constexpr std::uintptr_t kFontElement = 1;

// State shared by the callbacks during one Parse call. Since ids lives here, duplicates are looked
// for across all groups of one document, but not between two documents loaded into the same set.
struct DeclarationReader
{
    CDeclarationSet* target = nullptr;
    // The font being read: its set and its place there (-1: none).
    CDeclarationSet* fontSet = nullptr;
    // An index rather than a pointer, because appending to the font vector can move its elements.
    // It is set when a font element starts and goes back to -1 when its attributes end.
    long fontIndex = -1;
    // Ids declared so far in this document.
    std::vector<const FixedString*> ids;
};

std::string_view NameOf(const XmlStackEntry& entry)
{
    return {entry.name, entry.nameLength};
}

void OnStart(void* user, XmlStackEntry* stack, int depth)
{
    auto& reader = *static_cast<DeclarationReader*>(user);
    XmlStackEntry& entry = stack[depth];
    if (depth == 0)
    {
        entry.user1 = reader.target;
        return;
    }
    // Only elements directly inside the root or a group count.
    auto* parent = static_cast<CDeclarationSet*>(stack[depth - 1].user1);
    // Font elements and unknown elements are given no set in user1, so whatever is nested inside
    // them stops here.
    if (parent == nullptr)
        return;
    if (core::NameEqualsIgnoringCase(NameOf(entry), "group"))
    {
        // The address stays valid while later siblings are appended, because the children are kept
        // in a list.
        entry.user1 = &parent->GetChildren().emplace_back();
    }
    else if (core::NameEqualsIgnoringCase(NameOf(entry), "font"))
    {
        parent->GetFonts().emplace_back();
        reader.fontSet = parent;
        reader.fontIndex = long(parent->GetFonts().size()) - 1;
        entry.user3 = kFontElement;
    }
}

void OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name, XmlSpan value, bool)
{
    auto& reader = *static_cast<DeclarationReader*>(user);
    XmlStackEntry& entry = stack[depth];
    const std::string_view attribute(name.data, name.length);
    // The font test comes first, so a font's "id" goes to its declaration and not to a set's name.
    // The depth test below leaves the target set's name alone when the root element has an "id".
    if (entry.user3 == kFontElement && reader.fontIndex >= 0)
    {
        reader.fontSet->GetFonts()[std::size_t(reader.fontIndex)].ParseAttribute(attribute,
                                                                                 {value.data, value.length});
    }
    else if (depth > 0 && entry.user1 != nullptr && core::NameEqualsIgnoringCase(attribute, "id"))
    {
        static_cast<CDeclarationSet*>(entry.user1)->SetName(core::InternName({value.data, value.length}));
    }
}

void OnAttributesEnd(void* user, XmlStackEntry* stack, int depth)
{
    auto& reader = *static_cast<DeclarationReader*>(user);
    if (stack[depth].user3 != kFontElement || reader.fontIndex < 0)
        return;
    auto& fonts = reader.fontSet->GetFonts();
    core::FontDeclaration& font = fonts[std::size_t(reader.fontIndex)];
    font.OnAttributesDone();
    const FixedString* id = font.GetId();
    // A font without an id is recorded as null, so a second one without an id in the same document
    // counts as a duplicate and is dropped too.
    for (const FixedString* seen : reader.ids)
    {
        // Interned keys are unique per text, so equal ids are the same key.
        if (seen == id)
        {
            const std::string text =
                id != nullptr ? std::string(id->TextBytes(), id->TextBytes() + id->Length()) : "";
            CLog::Instance().Write("resdecl", kLogWarning, "Resource declaration \"%s\" already loaded.",
                                   text.c_str());
            fonts.erase(fonts.begin() + reader.fontIndex);
            reader.fontIndex = -1;
            return;
        }
    }
    reader.ids.push_back(id);
    reader.fontIndex = -1;
}
} // namespace

// A null groupName loads straight into this set. The view stays mapped until parsing is over,
// since the XML reader works on the mapped bytes, and it is released whether or not the document
// was accepted.
void CDeclarationSet::LoadFile(misc::imagelib::CFileViewSource& files, std::string_view path,
                               const char* groupName)
{
    misc::imagelib::FileView view;
    if (!files.MapFile(path, view))
        return;
    CDeclarationSet* target = this;
    if (groupName != nullptr)
    {
        target = FindChild(groupName);
        if (target == nullptr)
        {
            target = &m_Children.emplace_back();
            target->SetName(core::InternName(groupName));
        }
    }
    if (!target->Parse(reinterpret_cast<const char*>(view.m_Data), view.m_Size))
        CLog::Instance().Write("resdecl", kLogError, "Cannot read declarations file '%.*s'", int(path.size()),
                               path.data());
    files.UnmapFile(view);
}

bool CDeclarationSet::Parse(const char* text, std::size_t size)
{
    if (text == nullptr)
        return false;
    DeclarationReader reader;
    reader.target = this;
    if (ParseXml(text, size, &reader, &OnStart, &OnAttribute, &OnAttributesEnd, nullptr, nullptr))
        return true;
    // A document cut off inside a font element leaves a declaration never checked against the ids
    // before it: it could take the place of the first one. Only whole elements stay.
    if (reader.fontIndex >= 0)
    {
        // An index still at 0 or above means OnAttributesEnd did not run for the last font, so
        // that half-read entry is removed.
        auto& fonts = reader.fontSet->GetFonts();
        fonts.erase(fonts.begin() + reader.fontIndex);
    }
    return false;
}

// Compares the exact bytes, unlike element and attribute names, so "Menu" and "menu" are two sets.
// A child without a name does not match, and the first match in file order wins.
CDeclarationSet* CDeclarationSet::FindChild(std::string_view name)
{
    for (CDeclarationSet& child : m_Children)
    {
        const FixedString* key = child.GetName();
        if (key != nullptr &&
            std::string_view(reinterpret_cast<const char*>(key->TextBytes()), key->Length()) == name)
            return &child;
    }
    return nullptr;
}
} // namespace hx
