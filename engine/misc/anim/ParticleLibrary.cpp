/*
 * Builds and serves one image of particle descriptions: eight header bytes, then fixed-size
 * records sorted by name. Load tries the packed cache first and, if that is missing or fails
 * Validate, parses the XML sources and builds the same layout in memory, so lookups work alike on
 * both. XML attributes reach the newest description through parser callbacks that share an
 * XmlState. Once the count and record pointer are set, an index is built over the names, and Find
 * answers from it. Loading again or releasing ends the life of the image, and with it that of the
 * record pointers handed out earlier.
 */
#include "engine/misc/anim/ParticleLibrary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/misc/NameLookups.h"
#include "engine/misc/XmlReader.h"

namespace hx::misc::anim
{
namespace
{
constexpr const char* kCachePath = "properties/particles.bindump";
constexpr const WChar* kSingleXmlPath = u"properties/particle.xml";
constexpr const WChar* kXmlPattern = u"properties/particles/*.xml";
constexpr const char* kLogCategory = "particle";
// Where the record's two keys sit (pinned in ParticleDescription.h).
constexpr std::size_t kIdOffset = 0;
constexpr std::size_t kTexIdOffset = 288;

// Assembles the value byte by byte, lowest first, so neither the alignment of the address nor the
// byte order of the machine matters. The bytes 50 41 52 01 (hex) give 0x01524150, the magic.
std::uint32_t ReadU32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

void WriteU32(unsigned char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// What the parser callbacks share while one document is read. The description list and file name
// are borrowed from the caller and must outlive the parse; current tells whether attributes now
// arriving belong to the last description in the list.
struct XmlState
{
    const char* fileName = "";
    std::vector<ParticleDescription>* descriptions = nullptr;
    bool current = false;
};

bool Is(std::string_view text, const char* expected)
{
    return text == expected;
}

void ReportNotANumber(const XmlState& state, std::string_view key, std::string_view text)
{
    // Neither view needs to end in a zero, so both are printed with an explicit length.
    CLog::Instance().Write(kLogCategory, kLogWarning, "%s: %.*s is not a number: \"%.*s\"", state.fileName,
                           int(key.size()), key.data(), int(text.size()), text.data());
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads up to count blank-separated floats into out; the rest keep their values. A value that is
// not a finite number is a content error: logged, that value 0, reading stops.
void ReadFloats(const XmlState& state, std::string_view key, const std::string& text, float* out, int count)
{
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i)
    {
        while (IsBlank(*at))
        {
            ++at;
        }
        if (*at == 0)
        {
            return;
        }
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        // strtod would also take "inf", "nan" and hexadecimal forms, none of which content means.
        const bool plain =
            std::isdigit(static_cast<unsigned char>(*at)) || *at == '-' || *at == '+' || *at == '.';
        // The bound lies just below the largest float (about 3.4e38), so the narrowing cast
        // further down cannot overflow to infinity.
        if (end == at || !plain || !std::isfinite(value) || std::fabs(value) > 3.0e38)
        {
            ReportNotANumber(state, key, text);
            out[i] = 0.0f;
            return;
        }
        // Values are stored as they are read, so an error later in the text leaves the earlier
        // ones in place: "1 x 3" gives 1, then 0, and the third slot keeps what it held.
        out[i] = static_cast<float>(value);
        at = end;
    }
}

float ReadFloat(const XmlState& state, std::string_view key, const std::string& text)
{
    // Blank text leaves this start value, so an attribute that is present but empty reads as 0
    // without a warning.
    float value = 0.0f;
    ReadFloats(state, key, text, &value, 1);
    return value;
}

// A decimal integer, as the 32 bits it gives: signed values and unsigned ones up to 2^32 - 1 are
// both taken (colours are written either way).
std::uint32_t ReadBits(const XmlState& state, std::string_view key, const std::string& text)
{
    const char* at = text.c_str();
    while (IsBlank(*at))
    {
        ++at;
    }
    if (*at == 0)
    {
        return 0;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE from
    // an earlier call would reject a good number.
    errno = 0;
    const long long value = std::strtoll(at, &end, 10);
    if (end == at || errno == ERANGE || value < -2147483648LL || value > 4294967295LL)
    {
        ReportNotANumber(state, key, text);
        return 0;
    }
    // The conversion wraps modulo 2^32, so "-1" and "4294967295" both give 0xFFFFFFFF, and ReadInt
    // turns either into -1.
    return static_cast<std::uint32_t>(value);
}

std::int32_t ReadInt(const XmlState& state, std::string_view key, const std::string& text)
{
    return static_cast<std::int32_t>(ReadBits(state, key, text));
}

Color16 ReadColor(const XmlState& state, std::string_view key, const std::string& text)
{
    return Color16::FromArgb(ReadBits(state, key, text));
}

void SetKey(NameKey& key, const std::string& text)
{
    // The hash is computed from the text, so it has to be renewed after the text is set; Validate
    // and the name index both depend on keys whose hash fits.
    key.Set(text.c_str());
    key.UpdateHash();
}

void OnElementStart(void* user, XmlStackEntry* stack, int depth)
{
    XmlState& state = *static_cast<XmlState*>(user);
    // Set anew for every element, so the attributes of a child or sibling with another name are
    // ignored rather than written into the last particle.
    state.current = Is(std::string_view(stack[depth].name, stack[depth].nameLength), "particle");
    if (state.current)
    {
        // The list may reallocate when it grows, so this reference is used only here; OnAttribute
        // asks for back() each time.
        ParticleDescription& added = state.descriptions->emplace_back();
        // Every key of a built image carries its hash, the empty ones too.
        added.m_Id.UpdateHash();
        added.m_TexId.UpdateHash();
    }
}

// Stores one attribute in the description. The plain floats are looked up in a table of member
// pointers and the other kinds go through the chain below it; a key found in neither is ignored
// without a message.
void SetField(const XmlState& state, ParticleDescription& d, std::string_view key, const std::string& text)
{
    struct FloatField
    {
        const char* name;
        float ParticleDescription::*field;
    };
    // These strings are the attribute names as the XML spells them, so "emiter_angle" must keep
    // its single t or existing content would no longer match.
    static const FloatField kFloats[] = {
        {"direction", &ParticleDescription::m_Direction},
        {"spread", &ParticleDescription::m_Spread},
        {"start_speed_max", &ParticleDescription::m_StartSpeedMax},
        {"start_speed_min", &ParticleDescription::m_StartSpeedMin},
        {"rad_acc_max", &ParticleDescription::m_RadialAccMax},
        {"rad_acc_min", &ParticleDescription::m_RadialAccMin},
        {"tang_acc_max", &ParticleDescription::m_TangentialAccMax},
        {"tang_acc_min", &ParticleDescription::m_TangentialAccMin},
        {"grav_max", &ParticleDescription::m_GravityMax},
        {"grav_min", &ParticleDescription::m_GravityMin},
        {"wind_max", &ParticleDescription::m_WindMax},
        {"wind_min", &ParticleDescription::m_WindMin},
        {"life_time_max", &ParticleDescription::m_LifeTimeMax},
        {"life_time_min", &ParticleDescription::m_LifeTimeMin},
        {"emission", &ParticleDescription::m_Emission},
        {"system_life_time", &ParticleDescription::m_SystemLifeTime},
        {"wind_direction", &ParticleDescription::m_WindDirection},
        {"emiter_angle", &ParticleDescription::m_EmitterAngle},
    };
    for (const FloatField& f : kFloats)
    {
        if (Is(key, f.name))
        {
            d.*f.field = ReadFloat(state, key, text);
            return;
        }
    }
    if (Is(key, "id"))
        SetKey(d.m_Id, text);
    else if (Is(key, "tex_id"))
        SetKey(d.m_TexId, text);
    else if (Is(key, "pos"))
    {
        // Starting from the present values lets a short list change only its leading members: "12"
        // sets the x position and leaves y alone.
        float xy[2] = {d.m_PosX, d.m_PosY};
        ReadFloats(state, key, text, xy, 2);
        d.m_PosX = xy[0];
        d.m_PosY = xy[1];
    }
    else if (Is(key, "emiter_size"))
    {
        float wh[2] = {d.m_EmitterWidth, d.m_EmitterHeight};
        ReadFloats(state, key, text, wh, 2);
        d.m_EmitterWidth = wh[0];
        d.m_EmitterHeight = wh[1];
    }
    else if (Is(key, "spin") || Is(key, "size"))
    {
        ParticleCurve& curve = Is(key, "spin") ? d.m_Spin : d.m_Size;
        // The order here is the order of the numbers in the attribute: start, middle, end, spread,
        // random. With "1 0.5" only start and middle change.
        float values[5] = {curve.start, curve.middle, curve.end, curve.spread, curve.random};
        ReadFloats(state, key, text, values, 5);
        curve = ParticleCurve{values[0], values[1], values[2], values[3], values[4]};
    }
    else if (Is(key, "max_life_particles"))
        d.m_MaxLifeParticles = ReadInt(state, key, text);
    else if (Is(key, "flags"))
        d.m_Flags = ReadBits(state, key, text);
    else if (Is(key, "emiter_type"))
        d.m_EmitterType = ReadInt(state, key, text);
    else if (Is(key, "start_color"))
        d.m_StartColor = ReadColor(state, key, text);
    else if (Is(key, "mid_color"))
        d.m_MidColor = ReadColor(state, key, text);
    else if (Is(key, "end_color"))
        d.m_EndColor = ReadColor(state, key, text);
    else if (Is(key, "var_color"))
        d.m_VarColor = ReadColor(state, key, text);
    else if (Is(key, "base_var_color"))
        d.m_BaseVarColor = ReadColor(state, key, text);
}

void OnAttribute(void* user, XmlStackEntry*, int, XmlSpan name, XmlSpan value, bool)
{
    XmlState& state = *static_cast<XmlState*>(user);
    if (!state.current)
    {
        return;
    }
    // The span carries a length and no promised terminator, while the number readers walk up to a
    // zero byte, so the value is copied into a string first. A value of 300 characters keeps its
    // first 255.
    const std::string text(value.data, std::min(value.length, CParticleLibrary::kMaxValueLength));
    SetField(state, state.descriptions->back(), std::string_view(name.data, name.length), text);
}

// Makes a printable file name for log messages; each unit outside ASCII becomes a question mark,
// so the result is not meant for opening the file.
std::string Narrow(const WString& wide)
{
    std::string out;
    for (WChar c : wide)
    {
        out.push_back(c < 0x80 ? char(c) : '?');
    }
    return out;
}
} // namespace

CParticleLibrary& CParticleLibrary::Instance()
{
    static CParticleLibrary* library = new CParticleLibrary(); // never destroyed: emitters outlive statics
    return *library;
}

CParticleLibrary::~CParticleLibrary()
{
    Release();
}

void CParticleLibrary::Release()
{
    // Only a view goes back to the pack file system. An image held in m_Owned is freed by the
    // reset below, and m_Mapped tells the two apart.
    if (m_Mapped && m_Image != nullptr)
    {
        CPackFileSystem::Instance().UnmapFile(m_Image);
    }
    m_Index.Clear();
    m_Owned.reset();
    m_Image = nullptr;
    m_Size = 0;
    m_Records = nullptr;
    m_Count = 0;
    m_Mapped = false;
}

bool CParticleLibrary::Load()
{
    // The old image goes before the new one is looked for, so record pointers obtained from Find
    // or Search must not be kept across a reload.
    Release();
    std::size_t size = 0;
    CPackFileSystem& files = CPackFileSystem::Instance();
    const unsigned char* cache = files.MapFile(kCachePath, size);
    if (cache != nullptr)
    {
        if (UseCache(cache, size))
        {
            return true;
        }
        // The magic is read before the view is returned, because the message needs its top byte as
        // the format version. A file shorter than four bytes is reported as version 0.
        const std::uint32_t magic = size >= 4 ? ReadU32(cache) : 0;
        files.UnmapFile(cache);
        ShowMessageBox("Error",
                       "'properties/particles.bindump' has wrong format version or is corrupted.\nSupported "
                       "format: %i, format in bindump: %i",
                       int(kVersion), int(magic >> 24));
    }
    LoadXmlSources();
    return true;
}

// On true the library has taken over the view, either keeping it until Release or having copied
// and returned it. On false nothing was changed and the caller still has to unmap it.
bool CParticleLibrary::UseCache(const unsigned char* data, std::size_t size)
{
    if (!Validate(data, size))
    {
        return false;
    }
    if (reinterpret_cast<std::uintptr_t>(data) % alignof(ParticleDescription) != 0)
    {
        // Records are read as floats: a view at an odd address is copied rather than used in place.
        UseBuilt(std::vector<unsigned char>(data, data + size));
        // The view may go only after UseBuilt has copied it. UseBuilt leaves m_Mapped false, so
        // Release will not unmap it a second time.
        CPackFileSystem::Instance().UnmapFile(data);
        return true;
    }
    m_Image = data;
    m_Size = size;
    m_Mapped = true;
    m_Count = ReadU32(data + 4);
    m_Records = reinterpret_cast<const ParticleDescription*>(data + kHeaderSize);
    BuildIndex();
    return true;
}

void CParticleLibrary::UseBuilt(const std::vector<unsigned char>& image)
{
    // Rounds up to whole words, since a copied cache may have trailing bytes: 393 bytes need (393
    // + 3) / 4 = 99 words. Allocating words gives the records the alignment a byte vector does not
    // promise.
    const std::size_t words = (image.size() + 3) / 4;
    m_Owned = std::make_unique<std::uint32_t[]>(words);
    std::memcpy(m_Owned.get(), image.data(), image.size());
    m_Image = reinterpret_cast<const unsigned char*>(m_Owned.get());
    m_Size = image.size();
    m_Mapped = false;
    m_Count = ReadU32(m_Image + 4);
    m_Records = reinterpret_cast<const ParticleDescription*>(m_Image + kHeaderSize);
    BuildIndex();
}

void CParticleLibrary::BuildIndex()
{
    // Both callbacks read m_Records, and Search reads m_Count too, so these must be set before
    // this call. Resolving names through Search makes the index choose the same record as the
    // bisection when names repeat.
    m_Index.Build(
        m_Count, [this](std::uint32_t i) -> const FixedString& { return m_Records[i].m_Id; },
        [this](const FixedString& name)
        {
            const ParticleDescription* found = Search(name);
            return found ? std::uint32_t(found - m_Records) : CNameIndex::kNone;
        });
}

void CParticleLibrary::LoadXmlSources()
{
    std::vector<WString> paths;
    // The single file takes precedence: when it is there, the files in the directory are not read
    // at all.
    if (CheckFileAccessW(kSingleXmlPath, 0) == 0)
    {
        paths.emplace_back(kSingleXmlPath);
    }
    else
    {
        ListFiles(paths, kXmlPattern);
    }
    std::vector<ParticleDescription> descriptions;
    for (const WString& path : paths)
    {
        std::size_t size = 0;
        const unsigned char* text = MapWholeFileW(path, size);
        if (text == nullptr)
        {
            continue;
        }
        // The parse state keeps a bare pointer to this text, so the string has to live until
        // ParseXml returns.
        const std::string name = Narrow(path);
        ParseXml(reinterpret_cast<const char*>(text), size, name.c_str(), descriptions);
        UnmapWholeFile(text);
    }
    // Reached even when no source was read; the image is then just a header with count 0.
    UseBuilt(BuildImage(std::move(descriptions)));
}

bool CParticleLibrary::Validate(const unsigned char* data, std::size_t size)
{
    if (data == nullptr || size < kHeaderSize || ReadU32(data) != kMagic)
    {
        return false;
    }
    const std::uint32_t count = ReadU32(data + 4);
    // Dividing the size avoids multiplying a count taken from the file, which could overflow. With
    // two records, sizes from 776 to 1159 bytes pass, as (1159 - 8) / 384 is still 2.
    if ((size - kHeaderSize) / kRecordSize != count)
    {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const unsigned char* record = data + kHeaderSize + std::size_t(i) * kRecordSize;
        // Keys have byte alignment, so they can be read where the file puts them.
        const auto& id = *reinterpret_cast<const NameKey*>(record + kIdOffset);
        const auto& texture = *reinterpret_cast<const NameKey*>(record + kTexIdOffset);
        if (!id.IsWellFormedNarrow(NameKey::kCapacity, true) ||
            !texture.IsWellFormedNarrow(NameKey::kCapacity, true))
        {
            return false;
        }
        // Find bisects: out of order, names that are there would not be found.
        if (i > 0)
        {
            const auto& before = *reinterpret_cast<const NameKey*>(record - kRecordSize + kIdOffset);
            // Equal neighbours pass, so duplicate names are allowed. The earlier key was checked
            // in the previous round, so comparing it here is in order.
            if (before.Compare(id) > 0)
            {
                return false;
            }
        }
    }
    return true;
}

bool CParticleLibrary::ParseXml(const char* text, std::size_t size, const char* fileName,
                                std::vector<ParticleDescription>& descriptions)
{
    XmlState state;
    state.fileName = fileName;
    state.descriptions = &descriptions;
    // The list may already hold particles from other documents; the difference from this count is
    // what the warning reports for this one.
    const std::size_t before = descriptions.size();
    const bool whole =
        hx::ParseXml(text, size, &state, &OnElementStart, &OnAttribute, nullptr, nullptr, nullptr);
    if (!whole)
    {
        CLog::Instance().Write(kLogCategory, kLogWarning, "%s: read up to an error; %zu particles before it",
                               fileName, descriptions.size() - before);
    }
    return whole;
}

std::vector<unsigned char> CParticleLibrary::BuildImage(std::vector<ParticleDescription> descriptions)
{
    // The order must come from the same Compare that Search and Validate use. Being stable, the
    // sort keeps descriptions of equal name in the order they were read.
    std::stable_sort(descriptions.begin(), descriptions.end(),
                     [](const ParticleDescription& a, const ParticleDescription& b)
                     { return a.m_Id.Compare(b.m_Id) < 0; });
    std::vector<unsigned char> image(kHeaderSize + descriptions.size() * kRecordSize);
    WriteU32(image.data(), kMagic);
    WriteU32(image.data() + 4, std::uint32_t(descriptions.size()));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!descriptions.empty())
    {
        std::memcpy(image.data() + kHeaderSize, static_cast<const void*>(descriptions.data()),
                    descriptions.size() * kRecordSize);
    }
    return image;
}

const ParticleDescription* CParticleLibrary::Find(const FixedString& name) const
{
    // The lookup is reported before the search, so names that are not found are reported as well.
    names::ReportLookup(names::Kind::Particle,
                        {reinterpret_cast<const char*>(name.TextBytes()), name.Length()});
    const std::uint32_t found = m_Index.Find(name);
    return found == CNameIndex::kNone ? nullptr : &m_Records[found];
}

const ParticleDescription* CParticleLibrary::Search(const FixedString& name) const
{
    if (m_Count == 0)
    {
        return nullptr;
    }
    std::int64_t lo = 0;
    // Signed, because hi drops to -1 when the name sorts before the first record; an unsigned
    // value would wrap and the loop would run on.
    std::int64_t hi = std::int64_t(m_Count) - 1;
    while (lo <= hi)
    {
        const std::int64_t mid = (lo + hi) / 2;
        const ParticleDescription& record = m_Records[mid];
        // Stops at the first match it meets, which with duplicates need not be the first in order:
        // for A, A, B the first middle is 1, so A gives the second record.
        if (record.m_Id.Equals(name))
        {
            return &record;
        }
        if (record.m_Id.Compare(name) <= 0)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid - 1;
        }
    }
    if (lo < std::int64_t(m_Count) && m_Records[lo].m_Id.Equals(name))
    {
        return &m_Records[lo];
    }
    return nullptr;
}

const ParticleDescription* CParticleLibrary::Find(const char* name) const
{
    if (name == nullptr)
    {
        return nullptr;
    }
    NameKey key(name);
    // Find goes through a hash index, so the key needs its hash before it is passed on.
    key.UpdateHash();
    return Find(key);
}
} // namespace hx::misc::anim
