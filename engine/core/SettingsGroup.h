#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hx
{
class CSettingsRefCountedConstString;
}

namespace hx::core
{
// One node of a configuration or GUI description tree: the element's name, its attributes as
// sorted text pairs and its child elements as child groups. Lookups never fail loudly: a miss yields
// the shared empty group, the empty text or the empty key, and the OrNull variants yield null for
// code that must tell a miss apart. Numbers are stored as text; a value that is not a number reads
// as 0 with a log line naming the file and the key. Main thread only.
class CSettingsGroup
{
public:
    // A lookup key: an existing FixedString, or a text made into one (cut at 87 characters).
    class Key
    {
    public:
        Key(const FixedString& key) : m_Key(&key) {}
        Key(const char* text) : m_Own(text), m_Key(&m_Own) {}
        Key(std::string_view text) : m_Own(text), m_Key(&m_Own) {}
        Key(const std::string& text) : Key(std::string_view(text)) {}
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;
        const FixedString& Get() const { return *m_Key; }

    private:
        NameKey m_Own;
        const FixedString* m_Key;
    };

    struct Attribute
    {
        const FixedString* key;
        CSettingsRefCountedConstString* value;
    };

    CSettingsGroup();
    explicit CSettingsGroup(const Key& name);
    ~CSettingsGroup();
    CSettingsGroup(const CSettingsGroup&) = delete;
    CSettingsGroup& operator=(const CSettingsGroup&) = delete;

    // The shared fallbacks of every miss.
    static const CSettingsGroup& Empty();
    static const std::string& EmptyText();
    static const FixedString& EmptyKey();

    // Releases attributes and children, for roots held by value.
    void Destruct();

    // Appends child (which takes this group as its parent); a non-empty name also records it among
    // the named children.
    void AddChild(std::shared_ptr<CSettingsGroup> child, const Key& name);
    // Adds the pair and keeps the attributes sorted; a key already present is added again.
    void AddAttribute(const Key& key, std::string_view value);
    // Makes target a deep copy of this group (names, named children and attribute values shared).
    void CloneInto(CSettingsGroup& target) const;

    const FixedString& GetName() const { return *m_Name; }
    CSettingsGroup* GetParent() const { return m_Parent; }
    // The file this group was read from, for messages; empty for groups built in code.
    const std::string& GetSourceFile() const;
    void SetSourceFile(std::shared_ptr<const std::string> file) { m_SourceFile = std::move(file); }

    const Attribute* FindAttribute(const Key& key) const;
    bool HasAttribute(const Key& key) const { return FindAttribute(key) != nullptr; }
    const std::string& GetAttribute(const Key& key) const;
    std::string GetString(const Key& key) const { return GetAttribute(key); }
    // The value as wide text (the ANSI code page, UTF-8 here).
    WString GetWString(const Key& key) const;
    // The value as a decimal number: 0 when absent or empty, 0 with a log line when malformed.
    float GetAttributeFloat(const Key& key) const;
    int GetAttributeInt(const Key& key) const;
    int GetAttributeCount() const { return static_cast<int>(m_Attributes.size()); }
    // The key at index of the sorted attributes; the empty key when out of range.
    const FixedString& GetAttributeName(int index) const;

    // Searches visit children in order; recursive searches go depth first, into each child before
    // its next sibling.
    const CSettingsGroup& FindChild(const Key& name, bool recursive = false) const;
    const CSettingsGroup* FindChildOrNull(const Key& name, bool recursive = false) const;
    // The first child of that name whose attribute equals value exactly.
    const CSettingsGroup& FindChildByAttribute(const Key& name, const Key& attribute, std::string_view value,
                                               bool recursive = false) const;
    const CSettingsGroup* FindChildByAttributeOrNull(const Key& name, const Key& attribute,
                                                     std::string_view value, bool recursive = false) const;
    // By the name given through a named_object element.
    const CSettingsGroup& FindNamedChild(const Key& name, bool recursive = false) const;
    const CSettingsGroup* FindNamedChildOrNull(const Key& name, bool recursive = false) const;
    const CSettingsGroup& GetFirstChild() const;
    const CSettingsGroup* GetFirstChildOrNull() const;
    // The next child of the parent; null for the last one, for a root and for an unnamed group.
    const CSettingsGroup* GetNextSibling() const;
    // Children with that name; all children for the empty key.
    int CountChildren(const Key& name) const;

private:
    struct NamedChild
    {
        const FixedString* name;
        std::shared_ptr<CSettingsGroup> child;
    };
    template <typename Match> const CSettingsGroup* Search(const Match& match, bool recursive) const;
    const CSettingsGroup* SearchNamed(const FixedString& name, std::uint16_t hash, bool recursive) const;
    bool ParseNumber(const Key& key, double& out) const;

    const FixedString* m_Name;
    CSettingsGroup* m_Parent = nullptr;
    std::size_t m_IndexInParent = 0;
    std::vector<std::shared_ptr<CSettingsGroup>> m_Children;
    std::vector<NamedChild> m_NamedChildren;
    std::vector<Attribute> m_Attributes;
    std::shared_ptr<const std::string> m_SourceFile;
};
} // namespace hx::core
