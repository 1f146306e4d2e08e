/*
 * Holds a tree of named groups with text attributes and answers lookups by key. Groups own their
 * children through shared pointers, while the way back to the parent is a pointer that does not
 * own. Names and keys are interned in the string pool, and attribute values are shared,
 * reference-counted strings. AddChild and AddAttribute build the tree; AddAttribute keeps the
 * attributes sorted, which FindAttribute relies on. The lookups come in pairs: one returns null on
 * a miss, the other the shared empty group, so calls can be chained without tests.
 */
#include "engine/core/SettingsGroup.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsRefCountedConstString.h"
#include "engine/misc/StringPool.h"
#include "engine/misc/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hx::core
{
namespace
{
// Groups, attributes and named children keep the returned pointer without ever freeing it, so the
// caller's key may go away after the call.
const FixedString* InternKey(const FixedString& key)
{
    // The pooled copy takes the hash along, so comparisons against it never have to write it.
    NameKey copy;
    copy.Set(std::string_view(reinterpret_cast<const char*>(key.TextBytes()), key.Length()));
    copy.UpdateHash();
    return CStringPool::Instance().Intern(copy);
}

// Length and hash sort out most mismatches cheaply; the full comparison decides, because different
// names can share a 16-bit hash. keyHash must be the hash of key, which callers compute once per
// search.
bool KeyMatches(const FixedString& stored, const FixedString& key, std::uint16_t keyHash)
{
    return stored.Length() == key.Length() && stored.HashOrCompute(1) == keyHash &&
           stored.Compare(1, key) == 0;
}

// Must order keys by the same comparison as the binary search in FindAttribute, or existing
// attributes would not be found.
bool ByKey(const CSettingsGroup::Attribute& a, const CSettingsGroup::Attribute& b)
{
    return a.key->Compare(1, *b.key) < 0;
}
} // namespace

CSettingsGroup::CSettingsGroup() : m_Name(&EmptyKey()) {}

CSettingsGroup::CSettingsGroup(const Key& name) : m_Name(InternKey(name.Get())) {}

CSettingsGroup::~CSettingsGroup()
{
    Destruct();
}

// Stands for a group that was not found. Its lookups miss in turn and its attributes read as empty
// text, so a chain of FindChild calls may end in GetAttribute even if the first step fails. It is
// shared by all callers and never destroyed, so references to it stay valid.
const CSettingsGroup& CSettingsGroup::Empty()
{
    static const CSettingsGroup* empty = new CSettingsGroup();
    return *empty;
}

const std::string& CSettingsGroup::EmptyText()
{
    static const std::string* empty = new std::string();
    return *empty;
}

const FixedString& CSettingsGroup::EmptyKey()
{
    static const FixedString* empty = InternKey(NameKey());
    return *empty;
}

void CSettingsGroup::Destruct()
{
    // The list is moved out first, so the group never holds an attribute whose reference has
    // already been given back.
    std::vector<Attribute> attributes;
    attributes.swap(m_Attributes);
    for (const Attribute& attribute : attributes)
        CSettingsRefCountedConstString::Release(attribute.value);
    m_NamedChildren.clear();
    // A child may outlive this group through another shared pointer, so its way back is cut. A
    // child that was added to another group later already points there and keeps that parent.
    for (const auto& child : m_Children)
        if (child->m_Parent == this)
            child->m_Parent = nullptr;
    m_Children.clear();
}

void CSettingsGroup::AddChild(std::shared_ptr<CSettingsGroup> child, const Key& name)
{
    if (child == nullptr)
        return;
    child->m_Parent = this;
    // The index is taken before the push, so it equals the position the child is about to get.
    // GetNextSibling uses it to avoid a search.
    child->m_IndexInParent = m_Children.size();
    // A named child is entered in both lists, and the name here is the one it was added under, not
    // the child's own. This entry copies the shared pointer, so it has to come before the move
    // below.
    if (name.Get().Length() != 0)
        m_NamedChildren.push_back({InternKey(name.Get()), child});
    m_Children.push_back(std::move(child));
}

void CSettingsGroup::AddAttribute(const Key& key, std::string_view value)
{
    CSettingsRefCountedConstString* pooled = CSettingsRefCountedConstString::Intern(value);
    // The reference belongs to the attribute entry; Destruct gives it back, or CloneInto when it
    // replaces the list.
    pooled->AddRef();
    m_Attributes.push_back({InternKey(key.Get()), pooled});
    // Sorting on each call keeps the group ready for lookups at any time. It also means that
    // attribute indexes follow key order, not the order of adding, and can shift with each new
    // attribute.
    std::sort(m_Attributes.begin(), m_Attributes.end(), &ByKey);
}

// Copies children deeply but shares the attribute values. The target's attributes are replaced,
// while children it already has stay and the copies are appended behind them.
void CSettingsGroup::CloneInto(CSettingsGroup& target) const
{
    target.m_Name = m_Name;
    target.m_SourceFile = m_SourceFile;
    for (const auto& child : m_Children)
    {
        auto copy = std::make_shared<CSettingsGroup>();
        child->CloneInto(*copy);
        // A child does not know the name it was added under, so the name is looked up by pointer
        // in the named list. A child without an entry there is added with the empty key, which
        // keeps it unnamed.
        const FixedString* name = &EmptyKey();
        for (const NamedChild& named : m_NamedChildren)
        {
            if (named.child == child)
            {
                name = named.name;
                break;
            }
        }
        target.AddChild(std::move(copy), *name);
    }
    for (const Attribute& attribute : target.m_Attributes)
        CSettingsRefCountedConstString::Release(attribute.value);
    // This copies only the pointers, so each value needs one more reference below. The source list
    // is already sorted, so no sort is needed.
    target.m_Attributes = m_Attributes;
    for (const Attribute& attribute : target.m_Attributes)
        attribute.value->AddRef();
}

const std::string& CSettingsGroup::GetSourceFile() const
{
    return m_SourceFile != nullptr ? *m_SourceFile : EmptyText();
}

// Binary search over the sorted keys. With a, c, e and the wanted key e, mid is 1 first; c sorts
// lower, so lo becomes 2 and e matches there. For d the search goes on to hi = 1 and ends with
// null.
const CSettingsGroup::Attribute* CSettingsGroup::FindAttribute(const Key& key) const
{
    const FixedString& wanted = key.Get();
    const std::uint16_t hash = wanted.HashOrCompute(1);
    // Signed on purpose: hi becomes -1 when the wanted key sorts before the first one, and the
    // loop must then end.
    std::ptrdiff_t lo = 0;
    const auto count = static_cast<std::ptrdiff_t>(m_Attributes.size());
    if (count >= 2)
    {
        std::ptrdiff_t hi = count - 1;
        while (lo <= hi)
        {
            const std::ptrdiff_t mid = (lo + hi) / 2;
            const Attribute& at = m_Attributes[static_cast<std::size_t>(mid)];
            if (KeyMatches(*at.key, wanted, hash))
                return &at;
            if (at.key->Compare(1, wanted) <= 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    }
    // Finds the key in a list of one attribute, for which the loop is skipped and lo is still 0.
    // The bound covers an empty list and a key that sorts behind the last one.
    if (lo < count && KeyMatches(*m_Attributes[static_cast<std::size_t>(lo)].key, wanted, hash))
        return &m_Attributes[static_cast<std::size_t>(lo)];
    return nullptr;
}

// A missing attribute and one with an empty value look the same here; use FindAttribute to tell
// them apart. The reference points into the shared value, so do not keep it beyond the attribute.
const std::string& CSettingsGroup::GetAttribute(const Key& key) const
{
    const Attribute* found = FindAttribute(key);
    return found != nullptr ? found->value->Text() : EmptyText();
}

WString CSettingsGroup::GetWString(const Key& key) const
{
    return AnsiToWide(GetAttribute(key));
}

bool CSettingsGroup::ParseNumber(const Key& key, double& out) const
{
    out = 0;
    const std::string& text = GetAttribute(key);
    // Missing or empty text counts as 0 and as success, so nothing is logged for it.
    if (text.empty())
        return true;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading plus, so one is skipped: "+5" reads as 5. A lone "+" is
    // left in place and fails, and so does "+-5", which would otherwise read as -5.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be used up, so "12px" is refused instead of read as 12. The isfinite
    // test is needed because from_chars accepts "inf" and "nan".
    if (error == std::errc() && stop == end && std::isfinite(value))
    {
        out = value;
        return true;
    }
    const std::string& file = GetSourceFile();
    CLog::Instance().Write("core", kLogError,
                           "%s: value \"%s\" of key \"%s\" in <%s> is not a number, 0 is used",
                           file.empty() ? "(settings built in code)" : file.c_str(), text.c_str(),
                           reinterpret_cast<const char*>(key.Get().TextBytes()),
                           reinterpret_cast<const char*>(m_Name->TextBytes()));
    return false;
}

float CSettingsGroup::GetAttributeFloat(const Key& key) const
{
    double value = 0;
    if (!ParseNumber(key, value))
        return 0.0f;
    // Converting a double beyond the float range is undefined, so it is clamped first: "1e39"
    // gives the largest float, about 3.4e38, and "-1e39" its negative.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

int CSettingsGroup::GetAttributeInt(const Key& key) const
{
    const std::string& text = GetAttribute(key);
    if (text.empty())
        return 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Read directly as an integer, not through ParseNumber: "2.5" stops at the point and gives 0
    // with a log line. A value too large for int also gives 0; it is not clamped as in
    // GetAttributeFloat.
    if (error == std::errc() && stop == end)
        return value;
    const std::string& file = GetSourceFile();
    CLog::Instance().Write("core", kLogError,
                           "%s: value \"%s\" of key \"%s\" in <%s> is not a whole number, 0 is used",
                           file.empty() ? "(settings built in code)" : file.c_str(), text.c_str(),
                           reinterpret_cast<const char*>(key.Get().TextBytes()),
                           reinterpret_cast<const char*>(m_Name->TextBytes()));
    return 0;
}

const FixedString& CSettingsGroup::GetAttributeName(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Attributes.size())
        return EmptyKey();
    return *m_Attributes[static_cast<std::size_t>(index)].key;
}

// Walks depth first in the order of adding: a child is tested before its own children, and its
// whole subtree before the next sibling. The group the search starts from is not tested itself.
template <typename Match>
const CSettingsGroup* CSettingsGroup::Search(const Match& match, bool recursive) const
{
    for (const auto& child : m_Children)
    {
        if (match(*child))
            return child.get();
        if (recursive)
            if (const CSettingsGroup* deeper = child->Search(match, true))
                return deeper;
    }
    return nullptr;
}

const CSettingsGroup& CSettingsGroup::FindChild(const Key& name, bool recursive) const
{
    const CSettingsGroup* found = FindChildOrNull(name, recursive);
    return found != nullptr ? *found : Empty();
}

const CSettingsGroup* CSettingsGroup::FindChildOrNull(const Key& name, bool recursive) const
{
    const FixedString& wanted = name.Get();
    // Computed once here, so a recursive search does not hash the wanted name again for each
    // group.
    const std::uint16_t hash = wanted.HashOrCompute(1);
    return Search([&](const CSettingsGroup& child) { return KeyMatches(*child.m_Name, wanted, hash); },
                  recursive);
}

const CSettingsGroup& CSettingsGroup::FindChildByAttribute(const Key& name, const Key& attribute,
                                                           std::string_view value, bool recursive) const
{
    const CSettingsGroup* found = FindChildByAttributeOrNull(name, attribute, value, recursive);
    return found != nullptr ? *found : Empty();
}

const CSettingsGroup* CSettingsGroup::FindChildByAttributeOrNull(const Key& name, const Key& attribute,
                                                                 std::string_view value, bool recursive) const
{
    const FixedString& wanted = name.Get();
    const std::uint16_t hash = wanted.HashOrCompute(1);
    return Search(
        [&](const CSettingsGroup& child)
        {
            if (!KeyMatches(*child.m_Name, wanted, hash))
                return false;
            // FindAttribute is used instead of GetAttribute so that a group without the attribute
            // does not match when the wanted value is empty.
            const Attribute* found = child.FindAttribute(attribute.Get());
            return found != nullptr && found->value->Text() == value;
        },
        recursive);
}

// Compares the names given to AddChild, not the groups' own names. The recursion goes down through
// named children only, so a named group below an unnamed child is not found from here.
const CSettingsGroup* CSettingsGroup::SearchNamed(const FixedString& name, std::uint16_t hash,
                                                  bool recursive) const
{
    for (const NamedChild& entry : m_NamedChildren)
    {
        if (KeyMatches(*entry.name, name, hash))
            return entry.child.get();
        if (recursive)
            if (const CSettingsGroup* deeper = entry.child->SearchNamed(name, hash, true))
                return deeper;
    }
    return nullptr;
}

const CSettingsGroup& CSettingsGroup::FindNamedChild(const Key& name, bool recursive) const
{
    const CSettingsGroup* found = FindNamedChildOrNull(name, recursive);
    return found != nullptr ? *found : Empty();
}

const CSettingsGroup* CSettingsGroup::FindNamedChildOrNull(const Key& name, bool recursive) const
{
    return SearchNamed(name.Get(), name.Get().HashOrCompute(1), recursive);
}

const CSettingsGroup& CSettingsGroup::GetFirstChild() const
{
    return m_Children.empty() ? Empty() : *m_Children.front();
}

const CSettingsGroup* CSettingsGroup::GetFirstChildOrNull() const
{
    return m_Children.empty() ? nullptr : m_Children.front().get();
}

const CSettingsGroup* CSettingsGroup::GetNextSibling() const
{
    // A group with an empty name ends the walk even if others follow it.
    if (m_Parent == nullptr || m_Name->Length() == 0)
        return nullptr;
    const auto& siblings = m_Parent->m_Children;
    std::size_t index = m_IndexInParent;
    if (index >= siblings.size() || siblings[index].get() != this)
    {
        // Added to this parent more than once, or to another parent later: find it again.
        index = 0;
        while (index < siblings.size() && siblings[index].get() != this)
            ++index;
    }
    // If the search above found nothing, index equals the number of siblings and the result is
    // null, as it is for the last child.
    return index + 1 < siblings.size() ? siblings[index + 1].get() : nullptr;
}

// Counts direct children only, by their own names; an empty name counts them all.
int CSettingsGroup::CountChildren(const Key& name) const
{
    const FixedString& wanted = name.Get();
    if (wanted.Length() == 0)
        return static_cast<int>(m_Children.size());
    const std::uint16_t hash = wanted.HashOrCompute(1);
    return static_cast<int>(std::count_if(m_Children.begin(), m_Children.end(),
                                          [&](const auto& child)
                                          { return KeyMatches(*child->m_Name, wanted, hash); }));
}
} // namespace hx::core
