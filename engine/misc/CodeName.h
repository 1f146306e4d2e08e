#pragma once

#include "engine/misc/NameLookups.h"
#include "engine/misc/NamesTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The names the code loads, checked against the names table when the code is compiled. Every
// helper that loads a picture, font, sound, clip, particle description, film or text by a name
// fixed in code takes one of these types, and a name can only be made from a text the table
// lists: `Image("gui_cursors_pointer")` compiles, a name missing from the table stops the
// compile at that line (in NotInTheNamesTable). The content build checks the table against the
// content, so a name the code loads can never be missing from a built game. Names that come
// from the content's own files (a scene's pictures, a script's sounds) are no such names: they
// go to the engine's lookups as they are. Compile-time only; no state.
namespace hx::names
{
// Never defined: reached only while compiling a name the table does not list, which makes the
// compiler stop there and name this function.
void NotInTheNamesTable();

constexpr bool Listed(Kind kind, std::string_view name)
{
    for (const Entry& entry : kTable)
        if (entry.kind == kind && name == entry.name)
            return true;
    return false;
}

// The decimal text of an id, as the table writes the ids of texts.
struct IdText
{
    char digits[12] = {};
    constexpr explicit IdText(std::int32_t id)
    {
        char reversed[12] = {};
        std::size_t count = 0;
        const bool negative = id < 0;
        std::int64_t value = negative ? -std::int64_t(id) : std::int64_t(id);
        do
        {
            reversed[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        std::size_t at = 0;
        if (negative)
            digits[at++] = '-';
        while (count > 0)
            digits[at++] = reversed[--count];
    }
    constexpr std::string_view View() const { return digits; }
};

template <Kind K> class Family;
template <Kind K> class Name;
template <Kind K> Name<K> Find(std::string_view text);
// Defined by the tests alone (tests/engine/misc/TestNames.h), for the names of their own fixtures.
struct TestNames;

// A name of one kind that the table lists.
template <Kind K> class Name
{
public:
    consteval Name(const char* text) : m_Text(text)
    {
        if (!Listed(K, text))
            NotInTheNamesTable();
    }
    // No name, where a table of the code leaves one out.
    constexpr Name() = default;
    consteval Name(std::nullptr_t) {}
    constexpr bool IsEmpty() const { return m_Text == nullptr; }
    // "" when empty.
    constexpr const char* c_str() const { return m_Text != nullptr ? m_Text : ""; }
    constexpr std::string_view View() const { return c_str(); }

private:
    template <Kind> friend class Family;
    template <Kind Of> friend Name<Of> Find(std::string_view text);
    friend struct TestNames;
    struct FromTable
    {
    };
    constexpr Name(FromTable, const char* text) : m_Text(text) {}

    const char* m_Text = nullptr;
};

using Image = Name<Kind::Image>;
using Font = Name<Kind::Font>;
using Sound = Name<Kind::Sound>;
using Clip = Name<Kind::Clip>;
using Particle = Name<Kind::Particle>;
using File = Name<Kind::File>;

// A text of the string table by an id the table lists; kNone stands for "no text".
class StringId
{
public:
    static constexpr std::int32_t kNone = -1;

    constexpr StringId() = default;
    consteval StringId(std::int32_t id) : m_Id(id)
    {
        if (id != kNone && !Listed(Kind::String, IdText(id).View()))
            NotInTheNamesTable();
    }
    constexpr std::int32_t Get() const { return m_Id; }
    constexpr bool IsNone() const { return m_Id == kNone; }

private:
    template <Kind> friend class Family;
    friend struct TestNames;
    struct FromTable
    {
    };
    constexpr StringId(FromTable, std::int32_t id) : m_Id(id) {}

    std::int32_t m_Id = kNone;
};

// Names the code loads by number (page 1, page 2, ...): that many entries of the table in a row
// from the first, all of the kind. Out-of-range numbers give the last one.
template <Kind K> class Family
{
public:
    consteval Family(const char* first, std::size_t count) : Family(std::string_view(first), count) {}
    // The texts of the ids firstId, firstId + 1, ...: the table lists them so, in a row.
    consteval Family(std::int32_t firstId, std::size_t count) requires(K == Kind::String)
        : Family(IdText(firstId).View(), count)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (ParseId(kTable[m_First + i].name) != firstId + std::int32_t(i))
                NotInTheNamesTable();
    }
    constexpr std::size_t size() const { return m_Count; }

    constexpr auto operator[](std::size_t i) const
    {
        const Entry& entry = kTable[m_First + (i < m_Count ? i : m_Count - 1)];
        if constexpr (K == Kind::String)
            return StringId(StringId::FromTable{}, ParseId(entry.name));
        else
            return Name<K>(typename Name<K>::FromTable{}, entry.name);
    }

private:
    consteval Family(std::string_view first, std::size_t count) : m_Count(count)
    {
        const std::size_t size = sizeof(kTable) / sizeof(kTable[0]);
        std::size_t at = 0;
        while (at < size && !(kTable[at].kind == K && first == kTable[at].name))
            ++at;
        if (count == 0 || at + count > size)
            NotInTheNamesTable();
        for (std::size_t i = at; i < at + count; ++i)
            if (kTable[i].kind != K)
                NotInTheNamesTable();
        m_First = at;
    }
    static constexpr std::int32_t ParseId(std::string_view text)
    {
        std::int32_t value = 0;
        for (const char c : text)
            value = value * 10 + (c - '0');
        return value;
    }

    std::size_t m_First = 0;
    std::size_t m_Count = 0;
};

// A name the code puts together as it runs (a prefix and a number): the table's entry, or no name
// when the table lacks it, which is then reported as looked up (so the sample tests name it) and
// never loaded.
template <Kind K> Name<K> Find(std::string_view text)
{
    for (const Entry& entry : kTable)
        if (entry.kind == K && text == entry.name)
            return Name<K>(typename Name<K>::FromTable{}, entry.name);
    ReportLookup(K, text);
    return {};
}

using StringFamily = Family<Kind::String>;
using ImageFamily = Family<Kind::Image>;
} // namespace hx::names
