/*
 * Provides the sound declarations as one memory image, a magic number and a record count followed
 * by fixed-size records, which callers read in place. Load maps the binary cache and keeps it only
 * if it validates; otherwise it parses the XML and builds the same layout in memory, so the
 * accessors work alike for both sources. The XML callbacks share one XmlState: a start tag appends
 * a record, attributes fill it and the end tag gives it its group's flags. Both loading paths
 * release the previous image first.
 */
#include "engine/sound/SoundDeclarationTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/misc/ByteReader.h"
#include "engine/misc/XmlReader.h"
#include "engine/sound/SoundFiles.h"

namespace hx::sound
{
namespace
{
constexpr const char* kCachePath = "properties/sounds.bindump";
constexpr const char* kXmlPath = "properties/sounds.xml";
constexpr size_t kRecordSize = sizeof(SoundDeclaration);
constexpr size_t kMaxValueLength = 1023;

struct XmlState
{
    const char* fileName = "";
    std::vector<uint8_t>* records = nullptr;
    // Index of the open sound's record, -1 between sounds. An index survives the vector's growth,
    // where a pointer into it would not.
    long current = -1;
    // Flags of the open groups, innermost last.
    std::vector<uint32_t> groups;
};

bool NameIs(XmlSpan name, const char* expected)
{
    return std::string_view(name.data, name.length) == expected;
}

bool NameIs(const XmlStackEntry& entry, const char* expected)
{
    return std::string_view(entry.name, entry.nameLength) == expected;
}

std::string ValueText(XmlSpan value)
{
    // Longer values are cut: no declared text comes near this limit.
    return std::string(value.data, std::min(value.length, kMaxValueLength));
}

// Valid only while current is not negative. The reference must not be kept across a start tag,
// which may move the records.
SoundDeclaration& Current(XmlState& state)
{
    return *reinterpret_cast<SoundDeclaration*>(state.records->data() + size_t(state.current) * kRecordSize);
}

// Takes the leading number and ignores what follows it: "0.5x" gives 0.5. Text without a number,
// or one that overflows to infinity such as "1e999", logs a warning and gives 0.
float ReadFloat(const XmlState& state, const char* key, const std::string& text)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n')
        ++begin;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value) || std::isalpha(static_cast<unsigned char>(*begin)))
    {
        CLog::Instance().Write("sound", kLogWarning, "%s: %s is not a number: \"%s\"", state.fileName, key,
                               text.c_str());
        return 0.0f;
    }
    return static_cast<float>(value);
}

// Decimal only, and parsing stops at the first other character, so "12.7" gives 12. Values out of
// range are clamped rather than wrapped: "3000000000" gives 2147483647.
int32_t ReadInt(const XmlState& state, const char* key, const std::string& text)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n')
        ++begin;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin)
    {
        CLog::Instance().Write("sound", kLogWarning, "%s: %s is not a number: \"%s\"", state.fileName, key,
                               text.c_str());
        return 0;
    }
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void OnElementStart(void* user, XmlStackEntry* stack, int depth)
{
    XmlState& state = *static_cast<XmlState*>(user);
    if (NameIs(stack[depth], "sound"))
    {
        // Zeroed bytes, then the keys declared: the bytes behind each terminator stay 0.
        const size_t offset = state.records->size();
        state.records->resize(offset + kRecordSize, 0);
        // Attributes missing from the XML keep the struct's defaults; a sound without a
        // concurrency limit therefore gets 0, which means it never plays.
        auto* record = new (state.records->data() + offset) SoundDeclaration();
        // Absent keys carry the empty text's hash too: every key of a built image is hashed.
        record->file.UpdateHash();
        record->id.UpdateHash();
        record->group.UpdateHash();
        state.current = long(offset / kRecordSize);
    }
    else if (NameIs(stack[depth], "sound_group"))
    {
        // A nested group starts from 0 and inherits nothing from the group around it.
        state.groups.push_back(0);
    }
}

// The open record decides where a value goes, not the element's name: inside a sound it goes to
// that record, elsewhere only "flags" counts, for the innermost group. Other names are ignored.
void OnAttribute(void* user, XmlStackEntry*, int, XmlSpan name, XmlSpan value, bool)
{
    XmlState& state = *static_cast<XmlState*>(user);
    const std::string text = ValueText(value);
    if (state.current < 0)
    {
        // A substring search, so the word is found among other flags in the same text. The 1
        // equals kGroupLoadOnDemand.
        if (NameIs(name, "flags") && !state.groups.empty())
            state.groups.back() = text.find("load_on_demand") != std::string::npos ? 1u : 0u;
        return;
    }
    SoundDeclaration& record = Current(state);
    if (NameIs(name, "file"))
    {
        // Brings the path to the form the record promises: "Sfx\Boom.OGG" becomes "sfx/boom.ogg".
        // The hash is updated afterwards, so that it covers the final text.
        std::string path = text;
        for (char& c : path)
            c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        record.file.Set(path.c_str());
        record.file.UpdateHash();
    }
    else if (NameIs(name, "id"))
    {
        record.id.Set(text.c_str());
        record.id.UpdateHash();
    }
    else if (NameIs(name, "group_template"))
    {
        record.group.Set(text.c_str());
        record.group.UpdateHash();
    }
    else if (NameIs(name, "balance"))
        record.balance = ReadFloat(state, "balance", text);
    else if (NameIs(name, "volume"))
        record.volume = ReadFloat(state, "volume", text);
    else if (NameIs(name, "concurrent_sound_play_delay"))
        record.delay = ReadFloat(state, "concurrent_sound_play_delay", text);
    else if (NameIs(name, "speed"))
        record.speed = ReadFloat(state, "speed", text);
    else if (NameIs(name, "priority"))
        record.priority = ReadInt(state, "priority", text);
    else if (NameIs(name, "repeat"))
        record.repeat = ReadInt(state, "repeat", text);
    else if (NameIs(name, "max_concurrent_sound_play"))
        record.maxConcurrent = ReadInt(state, "max_concurrent_sound_play", text);
}

void OnElementEnd(void* user, XmlStackEntry* stack, int depth)
{
    XmlState& state = *static_cast<XmlState*>(user);
    if (NameIs(stack[depth], "sound"))
    {
        if (state.current >= 0)
            Current(state).groupFlags = state.groups.empty() ? 0u : state.groups.back();
        // Sends the attributes that follow back to the group branch of OnAttribute.
        state.current = -1;
    }
    else if (NameIs(stack[depth], "sound_group"))
    {
        if (!state.groups.empty())
            state.groups.pop_back();
    }
}
} // namespace

SoundDeclarationTable::~SoundDeclarationTable()
{
    Release();
}

void SoundDeclarationTable::Release()
{
    // Only a mapped image goes back to CSoundFiles; an owned one points into m_built, which frees
    // its own memory.
    if (m_image != nullptr && !m_owned)
        CSoundFiles::Unmap(m_image);
    m_image = nullptr;
    m_size = 0;
    m_owned = false;
    m_built.clear();
    m_built.shrink_to_fit();
}

bool SoundDeclarationTable::Validate(const uint8_t* data, size_t size)
{
    CByteReader reader(data, size);
    const uint32_t magic = reader.ReadU32();
    const uint32_t count = reader.ReadU32();
    const auto* records = reader.TakeRecords<SoundDeclaration>(count);
    // One check covers all the reads above, and it must come before the loop touches a record. The
    // size has to match exactly: two records need 8 + 2 * 352 = 712 bytes.
    if (reader.HasFailed() || magic != kMagic || reader.GetRemaining() != 0)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const SoundDeclaration& record = records[i];
        // The texts are checked once here, because GetRecord hands records out without looking at
        // them.
        if (!record.file.IsWellFormedNarrow(120, true) || !record.id.IsWellFormedNarrow(88, true) ||
            !record.group.IsWellFormedNarrow(88, true))
            return false;
    }
    return true;
}

// A missing cache falls through to the XML silently, an invalid one with a logged error. Fails
// only when the XML cannot be mapped either.
bool SoundDeclarationTable::Load()
{
    Release();
    size_t size = 0;
    const uint8_t* cache = CSoundFiles::Map(kCachePath, size);
    if (cache != nullptr)
    {
        if (Validate(cache, size))
        {
            // The mapping is kept, since records are read straight from it; Release returns it.
            m_image = cache;
            m_size = size;
            m_owned = false;
            return true;
        }
        CSoundFiles::Unmap(cache);
        CLog::Instance().Write("sound", kLogError, "%s is invalid; reading %s instead", kCachePath, kXmlPath);
    }
    const uint8_t* xml = CSoundFiles::Map(kXmlPath, size);
    if (xml == nullptr)
        return false;
    const bool built = BuildFromXml(reinterpret_cast<const char*>(xml), size, kXmlPath);
    // The built image holds copies of all values, so the XML text is no longer needed.
    CSoundFiles::Unmap(xml);
    return built;
}

// Returns true even if parsing stops early: the sounds declared up to the error are kept, and
// whole tells the caller whether the text was read to its end.
bool SoundDeclarationTable::BuildFromXml(const char* text, size_t size, const char* fileName, bool* whole)
{
    Release();
    std::vector<uint8_t> records;
    XmlState state;
    state.fileName = fileName;
    state.records = &records;
    const bool complete =
        ParseXml(text, size, &state, &OnElementStart, &OnAttribute, nullptr, &OnElementEnd, nullptr);
    if (whole != nullptr)
        *whole = complete;
    if (!complete)
        CLog::Instance().Write("sound", kLogWarning, "%s: read up to an error; %zu sounds declared before it",
                               fileName, records.size() / kRecordSize);

    m_built.assign(kHeaderSize, 0);
    StoreLittle32(m_built.data(), kMagic);
    StoreLittle32(m_built.data() + 4, static_cast<uint32_t>(records.size() / kRecordSize));
    m_built.insert(m_built.end(), records.begin(), records.end());
    // Taken only after the last insert, which may move the vector's storage.
    m_image = m_built.data();
    m_size = m_built.size();
    m_owned = true;
    return true;
}

std::uint32_t SoundDeclarationTable::GetCount() const
{
    CByteReader reader(m_image, m_size);
    reader.Skip(4); // the magic
    return reader.ReadU32();
}

// Does no range check: an image must be loaded and index must be below GetCount. Index 2 lies 704
// bytes behind the header. The reference is valid until the next Release, Load or BuildFromXml.
const SoundDeclaration& SoundDeclarationTable::GetRecord(std::uint32_t index) const
{
    return *reinterpret_cast<const SoundDeclaration*>(m_image + kHeaderSize + size_t(index) * kRecordSize);
}
} // namespace hx::sound
