#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/misc/WideChar.h"

// A name key: an 8-byte header of four little-endian u16 fields (length, capacity, hash, spare)
// followed by the text and one terminator. The same bytes live in memory and inside cache files and
// pack directories, which are used in place, so this layout is a file format. Every operation is
// written once and takes the character width (1 narrow, 2 wide); TFixedString supplies it.
//
// The header is kept as bytes: pooled keys are packed back to back at odd addresses, and keys in
// mapped files sit wherever the file puts them, so nothing here may assume u16 alignment.

namespace hx
{
class FixedString
{
public:
    static constexpr std::size_t kHeaderSize = 8;

    FixedString(const FixedString&) = delete; // a bare header copy would lose the text
    FixedString& operator=(const FixedString&) = delete;

    std::uint16_t Length() const { return Field(0); }
    std::uint16_t Capacity() const { return Field(2); }
    // 0 = not computed yet; a computed hash is never 0.
    std::uint16_t CachedHash() const { return Field(4); }
    std::uint16_t Spare() const { return Field(6); }

    unsigned char* TextBytes() { return reinterpret_cast<unsigned char*>(this) + kHeaderSize; }
    const unsigned char* TextBytes() const
    {
        return reinterpret_cast<const unsigned char*>(this) + kHeaderSize;
    }
    // Whole key in bytes as laid out: header plus capacity characters.
    std::size_t ByteSize(int width) const { return kHeaderSize + std::size_t(Capacity()) * width; }

    // Text writers. A text longer than capacity - 1 characters is cut there and a log line says so;
    // they return false in that case.
    bool Assign(int width, const void* text);
    bool AssignText(int width, const void* text, std::size_t count);
    bool AppendText(int width, const void* text);
    bool AppendKey(int width, const FixedString& other);
    void Clear(int width);
    void ClearWide() { Clear(2); }

    // Hash of a byte range read as little-endian u16 units (odd counts pair the last byte with 0).
    static std::uint16_t ComputeHash(const void* bytes, std::size_t byteCount);
    // Hashes length x width text bytes, stores the result and returns it.
    std::uint16_t UpdateHash(int width);
    // The stored hash, or the computed one when none is stored; writes nothing.
    std::uint16_t HashOrCompute(int width) const;
    // Whether a narrow key read from a file holds together: the expected capacity, a length within
    // it, the terminator right after the text and none inside it, and its own hash (or none, when
    // allowed: readers compute a missing one). The caller has checked that its bytes are there.
    bool IsWellFormedNarrow(std::uint16_t capacity, bool allowMissingHash) const;

    // Equality of every name lookup. This form caches missing hashes in both keys.
    bool Equals(int width, FixedString& other);
    // For keys that must not be written (read-only mappings): missing hashes are computed, not kept.
    bool Equals(int width, const FixedString& other) const;

    // -1, 0 or 1 by unsigned code units, a prefix ordering first.
    int Compare(int width, const FixedString& other) const;
    int CompareText(int width, const void* text) const;
    // Index (in characters) of the first occurrence of text at or after start, or -1.
    int Find(int width, const void* text, int start) const;

    // Assign for narrow text, in line when it fits: keys are built from texts all the time, and the
    // calls and the general path cost more than the copy. Same result as Assign(1, text).
    bool AssignNarrow(const char* text)
    {
        const std::size_t count = text != nullptr ? std::strlen(text) : 0;
        return AssignNarrowText(text, count);
    }
    bool AssignNarrowText(const char* text, std::size_t count)
    {
        if (count >= Capacity())
            return AssignText(1, text, count); // cut, logged
        unsigned char* dst = TextBytes();
        MoveBytes(dst, reinterpret_cast<const unsigned char*>(text), count);
        dst[count] = 0;
        SetLengthField(std::uint16_t(count));
        SetCachedHash(0);
        return true;
    }

    // For code that lays out keys itself (the string pool, file writers).
    void SetCapacity(std::uint16_t capacity) { SetField(2, capacity); }
    void SetCachedHash(std::uint16_t hash) { SetField(4, hash); }
    void SetLengthField(std::uint16_t length) { SetField(0, length); }
    void SetSpare(std::uint16_t spare) { SetField(6, spare); }

    // Reads character i of the text (no bounds check beyond the caller's).
    std::uint16_t UnitAt(int width, std::size_t i) const;

protected:
    explicit FixedString(std::uint16_t capacity)
    {
        std::memset(m_Header, 0, sizeof(m_Header));
        SetCapacity(capacity);
    }
    ~FixedString() = default;

private:
    std::uint16_t Field(int offset) const
    {
        return std::uint16_t(m_Header[offset] | (m_Header[offset + 1] << 8));
    }
    void SetField(int offset, std::uint16_t value)
    {
        m_Header[offset] = std::uint8_t(value & 0xFF);
        m_Header[offset + 1] = std::uint8_t(value >> 8);
    }
    bool StoreText(int width, std::size_t at, const void* text, std::size_t count);
    // memmove for the short runs names are: every block is read before any is written, so a text
    // taken from the key itself comes out whole.
    static void MoveBytes(unsigned char* dst, const unsigned char* src, std::size_t count)
    {
        if (count >= 16 && count <= 48)
        {
            unsigned char first[16], middle[16], last[16];
            const std::size_t half = (count - 16) / 2;
            std::memcpy(first, src, 16);
            std::memcpy(middle, src + half, 16);
            std::memcpy(last, src + count - 16, 16);
            std::memcpy(dst, first, 16);
            std::memcpy(dst + half, middle, 16);
            std::memcpy(dst + count - 16, last, 16);
        }
        else if (count >= 8 && count < 16)
        {
            std::uint64_t first, last;
            std::memcpy(&first, src, 8);
            std::memcpy(&last, src + count - 8, 8);
            std::memcpy(dst, &first, 8);
            std::memcpy(dst + count - 8, &last, 8);
        }
        else if (count > 0)
            std::memmove(dst, src, count);
    }

    unsigned char m_Header[kHeaderSize];
};

// A key of a fixed capacity and character type: the typed face of FixedString.
template <typename Ch, std::uint16_t Cap> class alignas(sizeof(Ch)) TFixedString : public FixedString
{
    static_assert(sizeof(Ch) == 1 || sizeof(Ch) == 2, "keys hold 8-bit or 16-bit characters");
    static_assert(Cap >= 1, "the terminator needs room");

public:
    static constexpr int kWidth = int(sizeof(Ch));
    static constexpr std::uint16_t kCapacity = Cap;

    TFixedString() : FixedString(Cap) { FixedString::Clear(kWidth); }
    TFixedString(const Ch* text) : FixedString(Cap) { Set(text); }
    TFixedString(std::basic_string_view<Ch> text) : FixedString(Cap) { Set(text); }
    // Copies every byte, so the cached hash travels with the text.
    TFixedString(const TFixedString& other) : FixedString(Cap) { CopyConstruct(other); }
    TFixedString& operator=(const TFixedString& other)
    {
        CopyConstruct(other);
        return *this;
    }

    void CopyConstruct(const TFixedString& other)
    {
        if (this != &other)
        {
            std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(*this));
        }
    }

    using FixedString::Clear;
    using FixedString::Compare;
    using FixedString::CompareText;
    using FixedString::Equals;
    using FixedString::Find;
    using FixedString::UpdateHash;

    bool Set(const Ch* text)
    {
        if constexpr (kWidth == 1)
            return AssignNarrow(text);
        else
            return Assign(kWidth, text);
    }
    bool Set(std::basic_string_view<Ch> text)
    {
        if constexpr (kWidth == 1)
            return AssignNarrowText(text.data(), text.size());
        else
            return AssignText(kWidth, text.data(), text.size());
    }
    bool Append(const Ch* text) { return AppendText(kWidth, text); }
    bool Append(const FixedString& other) { return AppendKey(kWidth, other); }
    void Clear() { FixedString::Clear(kWidth); }
    std::uint16_t UpdateHash() { return FixedString::UpdateHash(kWidth); }
    bool Equals(FixedString& other) { return FixedString::Equals(kWidth, other); }
    bool Equals(const FixedString& other) const { return FixedString::Equals(kWidth, other); }
    int Compare(const FixedString& other) const { return FixedString::Compare(kWidth, other); }
    int CompareText(const Ch* text) const { return FixedString::CompareText(kWidth, text); }
    int Find(const Ch* text, int start = 0) const { return FixedString::Find(kWidth, text, start); }

    const Ch* c_str() const { return m_Text; }
    std::basic_string_view<Ch> View() const { return {m_Text, Length()}; }
    bool Empty() const { return Length() == 0; }

private:
    // Zeroed before any text goes in: keys are written to cache files whole, and the bytes behind the
    // text must not be whatever the memory held (an optimiser drops a memset before a placement new).
    Ch m_Text[Cap] = {};
};

// The capacities in use. NameKey is the standard 96-byte key of every cache file.
using NameKey = TFixedString<char, 88>;
using PackNameKey = TFixedString<char, 112>;
using GroupNameKey = TFixedString<char, 24>;
using PathKey = TFixedString<WChar, 256>;
using ShortWideKey = TFixedString<WChar, 13>;
using WideTextKey = TFixedString<WChar, 512>;

static_assert(sizeof(FixedString) == 8);
static_assert(sizeof(NameKey) == 96, "the standard key is 96 bytes in every cache file");
static_assert(sizeof(PackNameKey) == 120);
static_assert(sizeof(GroupNameKey) == 32);
static_assert(sizeof(PathKey) == 8 + 512);
static_assert(sizeof(ShortWideKey) == 8 + 26);
static_assert(sizeof(WideTextKey) == 8 + 1024);
static_assert(alignof(NameKey) == 1 && alignof(PathKey) == 2);
} // namespace hx
