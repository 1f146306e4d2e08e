#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/SoundDeclaration.h"

namespace hx::sound
{
// The sound table: "SNDS", a record count, then the records. Read from the cache
// "properties/sounds.bindump" in place, or built in memory from "properties/sounds.xml" when the
// cache is missing or does not hold together. The audio manager registers the records and the
// table is released. Main thread only.
class SoundDeclarationTable
{
public:
    static constexpr std::uint32_t kMagic = 0x53444E53; // "SNDS"
    static constexpr size_t kHeaderSize = 8;

    SoundDeclarationTable() = default;
    ~SoundDeclarationTable();
    SoundDeclarationTable(const SoundDeclarationTable&) = delete;
    SoundDeclarationTable& operator=(const SoundDeclarationTable&) = delete;

    // The cache when it is valid, else the XML source; false when neither can be read.
    bool Load();
    void Release();

    // A cache image that holds together: the size matches the count, every key is within its
    // capacity, terminated and carries its correct hash.
    static bool Validate(const uint8_t* data, size_t size);
    // Builds the image from the XML source's bytes. A malformed document keeps every sound begun
    // before the point where reading stopped (logged); the result is true. whole, when given,
    // tells whether the document was read to its end (the baker refuses a partial one).
    bool BuildFromXml(const char* text, size_t size, const char* fileName, bool* whole = nullptr);

    const uint8_t* GetImage() const { return m_image; }
    size_t GetSize() const { return m_size; }
    bool IsOwned() const { return m_owned; }
    std::uint32_t GetCount() const;
    const SoundDeclaration& GetRecord(std::uint32_t index) const;

private:
    const uint8_t* m_image = nullptr;
    size_t m_size = 0;
    bool m_owned = false;
    std::vector<uint8_t> m_built;
};
} // namespace hx::sound
