#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hx::misc::anim
{
// Builds the clip image from clip XML: every Clip element becomes one declaration, a later clip of
// a name replaces an earlier one, and BuildImage lays them out sorted by name exactly as the cache
// file stores them. The engine and the content baker both build through here, so a baked cache is
// byte for byte what the engine builds at start-up.
//
// Misplaced content is refused, never written over other records: a key, sound or notification
// outside an object, a path point outside a path, children out of their order (points, keys,
// sounds, notifications), an object inside an object. Each refusal is a log line naming the file,
// and the element is skipped with everything inside it. A clip that outgrows the format (255
// records of a kind, the 256 KiB build area) is dropped whole after its message.
class ClipsLoader
{
public:
    static constexpr std::size_t kScratchSize = 262144;
    static constexpr std::size_t kValueSize = 1024;

    ClipsLoader();
    ~ClipsLoader();
    ClipsLoader(const ClipsLoader&) = delete;
    ClipsLoader& operator=(const ClipsLoader&) = delete;

    // Reads "properties/clips.xml" under root, or when that cannot be opened every "clips/*.xml"
    // under root except the groups and state files. root is "" for the working folder, else a
    // folder path ending in a separator.
    void LoadSources(const std::string& root);
    // One file mapped from disk; false when it cannot be mapped or is not a whole document.
    bool LoadFile(const std::string& path);
    // One document from memory (name is for the log); false when it is not a whole document.
    bool LoadText(const char* text, std::size_t size, const char* name);

    // The image: magic, count, sorted directory, declarations.
    std::vector<std::uint8_t> BuildImage() const;
    std::size_t ClipCount() const { return m_Clips.size(); }
    // Files that could not be mapped or parsed, and clips refused, since construction.
    int ErrorCount() const { return m_Errors; }

private:
    struct KeyLess
    {
        bool operator()(const NameKey& a, const NameKey& b) const { return a.Compare(b) < 0; }
    };

    static void OnStart(void* user, XmlStackEntry* stack, int depth);
    static void OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name, XmlSpan value,
                            bool utf8);
    static void OnEnd(void* user, XmlStackEntry* stack, int depth);

    void StartElement(const std::string& name, int depth);
    void EndElement(const std::string& name, int depth);
    void Attribute(const std::string& name, const char* value, bool onClip);
    void ClipAttribute(const std::string& name, const char* value);
    void KeyAttribute(const std::string& name, const char* value);
    void ObjectAttribute(const std::string& name, const char* value);
    void TypeAttribute(const std::string& name, const char* value);

    void BeginObject(std::uint32_t type, int depth);
    // Reserves size bytes at the clip's end; null (and the clip refused) when the area is full.
    std::uint8_t* Grow(std::uint32_t size);
    void Skip(int depth, const char* why, const std::string& element);
    void Refuse(const char* message);
    void StoreClip();

    std::map<NameKey, std::vector<std::uint8_t>, KeyLess> m_Clips;
    std::vector<std::uint8_t> m_Scratch;
    std::string m_File;
    bool m_InClip = false;
    bool m_ClipRefused = false;
    int m_SkipDepth = -1;
    int m_ObjectDepth = -1;
    // Offsets into the scratch area; -1 for none.
    long m_Object = -1;
    long m_Key = -1;
    long m_Sound = -1;
    long m_KeyId = -1;
    long m_PathPoint = -1;
    int m_Errors = 0;
};
} // namespace hx::misc::anim
