#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/NameIndex.h"
#include "engine/misc/anim/ClipFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hx::misc::anim
{
// Every clip declaration of the game in one read-only image: the mapped cache
// "properties/clips.bindump" used in place, or the same bytes built from the clip XML. Clip
// instances point into it for the whole run, so nothing in it changes once loaded. Main thread only.
class CClipLibrary
{
public:
    static constexpr const char* kCachePath = "properties/clips.bindump";

    // Created empty on first use, never destroyed.
    static CClipLibrary& Instance();

    CClipLibrary() = default;
    ~CClipLibrary();
    CClipLibrary(const CClipLibrary&) = delete;
    CClipLibrary& operator=(const CClipLibrary&) = delete;

    // Drops the image held, then maps the cache through the pack file system; a cache that fails
    // the whole-file check is reported in a message box and the XML sources under the working
    // folder are used instead, as they are when there is no cache. Always true.
    bool Load();
    // The declaration of that name, or null (also while nothing is loaded), as SearchClip finds it,
    // through a hash index built when the image is taken.
    const ClipDeclaration* FindClip(const FixedString& name) const;
    const ClipDeclaration* FindClip(const char* name) const;
    // Binary search of the sorted directory: the reference FindClip keeps to.
    const ClipDeclaration* SearchClip(const FixedString& name) const;

    // Takes an image built elsewhere (tests, tools); false, holding nothing, when it fails the check.
    bool AdoptImage(std::vector<std::uint8_t> image);
    void Clear();

    const std::uint8_t* GetImage() const { return m_Image; }
    std::size_t GetImageSize() const { return m_Size; }
    bool IsOwned() const { return m_Owned; }
    std::uint32_t GetClipCount() const { return m_Count; }

    // The whole-image check: magic, count, a sorted directory of well-formed names, and every
    // declaration and object inside the bytes with sizes that match their counts and every name
    // within its capacity. reason says what failed.
    static bool ValidateImage(const std::uint8_t* data, std::size_t size, std::string* reason = nullptr);

private:
    // Reads the count of the image just taken and indexes its directory.
    void BuildIndex();
    std::uint32_t SearchEntry(const FixedString& name) const;
    const ClipDirectoryEntry* Entries() const;
    const ClipDeclaration* DeclarationOf(const ClipDirectoryEntry& entry) const;

    const std::uint8_t* m_Image = nullptr;
    std::size_t m_Size = 0;
    std::uint32_t m_Count = 0; // clips in the directory
    bool m_Owned = false;
    std::vector<std::uint8_t> m_Storage; // the image when owned
    const void* m_View = nullptr;        // the pack file system's view when not owned
    CNameIndex m_Index;                  // name -> directory entry
    // Each entry's declaration offset, dense: a hit then reads no directory entry, which sits a name
    // key apart from the next and would cost a cache miss of its own.
    std::vector<std::uint32_t> m_Offsets;
};
} // namespace hx::misc::anim
