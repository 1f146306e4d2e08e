#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/misc/FixedString.h"
#include "engine/misc/NameIndex.h"
#include "engine/misc/anim/ParticleDescription.h"

namespace hx::misc::anim
{
// Every particle-system description of the game, sorted by name, in the layout of
// "properties/particles.bindump": the magic, a record count, the 384-byte records. The image is the
// cache used in place (a view of the pack file system) or one built in memory from the XML sources
// "properties/particle.xml", else every "properties/particles/*.xml". Emitters copy a description by
// name when they load. Main thread only.
class CParticleLibrary
{
public:
    static constexpr std::uint32_t kMagic = 0x01524150; // "PAR" and version 1 in the top byte
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kRecordSize = sizeof(ParticleDescription);
    // Longer attribute values are cut here.
    static constexpr std::size_t kMaxValueLength = 255;

    // Created empty on first use, never destroyed.
    static CParticleLibrary& Instance();

    CParticleLibrary() = default;
    ~CParticleLibrary();
    CParticleLibrary(const CParticleLibrary&) = delete;
    CParticleLibrary& operator=(const CParticleLibrary&) = delete;

    // (Re)loads the descriptions. A cache that does not hold together is reported by a message box
    // and the XML sources are read instead; missing sources give an empty library. Always true.
    bool Load();
    // Frees an owned image or returns the view; the library is empty afterwards.
    void Release();

    // The description of that name or null (with duplicates, the one Search finds), through a hash
    // index built when the image is taken.
    const ParticleDescription* Find(const FixedString& name) const;
    // Binary search of the sorted records: the reference Find keeps to.
    const ParticleDescription* Search(const FixedString& name) const;
    const ParticleDescription* Find(const char* name) const;

    std::uint32_t GetCount() const { return m_Count; }
    const ParticleDescription* GetRecords() const { return m_Records; }
    const unsigned char* GetImage() const { return m_Image; }
    std::size_t GetSize() const { return m_Size; }
    bool OwnsImage() const { return m_Owned != nullptr; }

    // A cache image that can be used as it is: the magic, a count that matches the size (fewer than
    // 384 bytes may trail), in every record two keys within their capacity, terminated, with the
    // right hash or none, and the records in the order of their names.
    static bool Validate(const unsigned char* data, std::size_t size);
    // Appends the descriptions of one XML document; false when the document could not be read to
    // its end (what came before the fault is kept and the reason logged).
    static bool ParseXml(const char* text, std::size_t size, const char* fileName,
                         std::vector<ParticleDescription>& descriptions);
    // The cache image of these descriptions, sorted by name (stable).
    static std::vector<unsigned char> BuildImage(std::vector<ParticleDescription> descriptions);

private:
    bool UseCache(const unsigned char* data, std::size_t size);
    void UseBuilt(const std::vector<unsigned char>& image);
    // Takes a checked image (a view or the owned copy): its count, its records, the index.
    void UseImage(const unsigned char* image, std::size_t size);
    void LoadXmlSources();
    void BuildIndex();

    const unsigned char* m_Image = nullptr;
    std::size_t m_Size = 0;
    const ParticleDescription* m_Records = nullptr;
    std::uint32_t m_Count = 0;
    std::unique_ptr<std::uint32_t[]> m_Owned; // the image when built here (4-byte aligned)
    bool m_Mapped = false;                    // the image is a view of the pack file system
    CNameIndex m_Index;
};
} // namespace hx::misc::anim
