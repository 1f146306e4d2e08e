/*
 * Turns clip XML into packed binary declarations. LoadSources or LoadFile maps a file and LoadText
 * runs ParseXml over it, whose callbacks feed StartElement, Attribute and EndElement. These build
 * one clip at a time in m_Scratch, with member offsets naming the open object and record, so
 * elements must arrive in document order. The closing Clip tag makes StoreClip copy the bytes into
 * m_Clips, which gathers clips over several loads until BuildImage writes them out.
 */
#include "engine/misc/anim/ClipsLoader.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/anim/ClipFormat.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace hx::misc::anim
{
namespace
{
constexpr const char* kLog = "anim";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Optional white space, optional sign, decimal digits up to the first other character; saturates.
std::int64_t ParseInteger(const char*& s)
{
    // Skipping white space first means a value with none of the expected digits simply yields 0.
    while (IsSpace(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    std::int64_t value = 0;
    while (*s >= '0' && *s <= '9')
    {
        // Digits stop counting once value reaches 2^40, which keeps it under about 1.1e13 and far
        // from overflowing 64 bits. The remaining digits are still consumed, so s ends after the
        // whole number.
        if (value < (std::int64_t(1) << 40))
            value = value * 10 + (*s - '0');
        ++s;
    }
    return negative ? -value : value;
}

// Clamps to the 32-bit range: "3000000000" gives 2147483647. Trailing text is ignored, so "12px"
// gives 12, and text without digits gives 0.
std::int32_t ToInt32(const char* value)
{
    const std::int64_t v = ParseInteger(value);
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

// Keeps the low 32 bits instead of clamping, so a colour may be written signed or unsigned:
// "-16777216" and "4278190080" both give 0xFF000000. ToInt32 would clamp the second form and lose
// its bits.
std::uint32_t ToUInt32Bits(const char* value)
{
    return std::uint32_t(std::uint64_t(ParseInteger(value)));
}

// A decimal number with optional fraction and exponent; false (s unmoved) when there is none.
bool ParseFloat(const char*& s, float& out)
{
    const char* p = s;
    while (IsSpace(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9')
        digits = (++p, true);
    if (*p == '.')
    {
        ++p;
        while (*p >= '0' && *p <= '9')
            digits = (++p, true);
    }
    // At least one digit is needed before or after the point: "5." and ".5" are numbers, "." and
    // "-" are not.
    if (!digits)
        return false;
    // An exponent counts only when a digit follows it. For "2e" the number is 2 and s stops at the
    // "e".
    if (*p == 'e' || *p == 'E')
    {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (*e >= '0' && *e <= '9')
        {
            while (*e >= '0' && *e <= '9')
                ++e;
            p = e;
        }
    }
    // strtof gets a terminated copy of just the characters matched above, so forms it would accept
    // by itself, such as "inf" or "0x10", are not read as such. At most 127 characters are passed
    // on.
    char buffer[128];
    const std::size_t length = std::min<std::size_t>(std::size_t(p - start), sizeof(buffer) - 1);
    std::memcpy(buffer, start, length);
    buffer[length] = 0;
    out = std::strtof(buffer, nullptr);
    s = p;
    return true;
}

// Gives 0 when the text holds no number, because ParseFloat leaves f untouched on failure.
float ToFloat(const char* value)
{
    float f = 0.0f;
    ParseFloat(value, f);
    return f;
}

// "%f %f ..." : fields that cannot be read keep their values.
void ToFloats(const char* value, float* fields, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // ParseFloat moves value past each number, so the next turn goes on from there. Only white
        // space may separate numbers: "10,20" sets the first field and stops at the comma.
        if (!ParseFloat(value, fields[i]))
            return;
    }
}

void ToPoint(const char* value, FloatPoint& point)
{
    // Starts from the present coordinates so that a value with only one number changes x and keeps
    // y.
    float xy[2] = {point.x, point.y};
    ToFloats(value, xy, 2);
    point = {xy[0], xy[1]};
}

// Exactly "true" counts; "1" and "True" both give 0.
std::uint8_t ToBool(const char* value)
{
    return std::strcmp(value, "true") == 0 ? 1 : 0;
}

// A path is an object only at depth 1. At other depths the tag is passed over, as unknown elements
// are.
bool IsObjectElement(const std::string& name, int depth)
{
    return name == "image" || name == "particle" || name == "clip" || name == "text" ||
           (name == "path" && depth == 1);
}

std::uint32_t ObjectTypeOf(const std::string& name)
{
    if (name == "path")
        return kObjectPath;
    if (name == "image")
        return kObjectImage;
    if (name == "particle")
        return kObjectParticle;
    if (name == "clip")
        return kObjectClip;
    // Anything else is taken as text, so callers must have checked the name with IsObjectElement
    // first.
    return kObjectText;
}

// Splits at the last backslash and matches case exactly. "data\clips\state.xml" is skipped, while
// "data\clips\menu\state.xml" is kept because its folder does not end in "clips\".
bool IsSkippedListing(const WString& path)
{
    const std::string narrow = WideToUtf8(path);
    const std::size_t slash = narrow.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : narrow.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? narrow : narrow.substr(slash + 1);
    const bool inClips = folder.size() >= 6 && folder.compare(folder.size() - 6, 6, "clips\\") == 0;
    return inClips && (name == "groups.xml" || name == "state.xml");
}
} // namespace

// The build area is allocated once at full size and not resized afterwards, so pointers into it
// stay valid while a clip grows.
ClipsLoader::ClipsLoader() : m_Scratch(kScratchSize, 0) {}

ClipsLoader::~ClipsLoader() = default;

void ClipsLoader::LoadSources(const std::string& root)
{
    const std::string main = root + "properties/clips.xml";
    std::size_t size = 0;
    // When the single main file can be mapped it is the only source, and the folder is not
    // searched, even if the document turns out to be broken.
    if (const unsigned char* view = MapWholeFileW(Utf8ToWide(main), size))
    {
        LoadText(reinterpret_cast<const char*>(view), size, main.c_str());
        // The view can go as soon as LoadText returns, since finished clips and the file name are
        // held as copies.
        UnmapWholeFile(view);
        CLog::Instance().Write(kLog, kLogDetail, "Loaded clip: '%s'", main.c_str());
        return;
    }
    std::vector<WString> files;
    ListFiles(files, Utf8ToWide(root + "clips/*.xml"));
    CLog::Instance().Write(kLog, kLogDetail, "Found %i clips", int(files.size()));
    // Files are read in listing order, which decides the winner when two of them define a clip of
    // the same name.
    for (const WString& file : files)
    {
        if (!IsSkippedListing(file))
            LoadFile(WideToUtf8(file));
    }
}

bool ClipsLoader::LoadFile(const std::string& path)
{
    std::size_t size = 0;
    const unsigned char* view = MapWholeFileW(Utf8ToWide(path), size);
    // Only the failed mapping is counted here; LoadText counts a broken document itself, so one
    // file does not add two errors for the same cause.
    if (view == nullptr)
    {
        CLog::Instance().Write(kLog, kLogError, "Can't load clip: '%s'", path.c_str());
        ++m_Errors;
        return false;
    }
    const bool whole = LoadText(reinterpret_cast<const char*>(view), size, path.c_str());
    UnmapWholeFile(view);
    CLog::Instance().Write(kLog, kLogDetail, "Loaded clip: '%s'", path.c_str());
    return whole;
}

bool ClipsLoader::LoadText(const char* text, std::size_t size, const char* name)
{
    m_File = name;
    // Clears what the previous document may have left open. m_Clips and m_Errors are kept, so
    // results add up over several calls.
    m_InClip = false;
    m_SkipDepth = -1;
    m_ObjectDepth = -1;
    m_Object = m_Key = m_Sound = m_KeyId = m_PathPoint = -1;
    const bool whole = ParseXml(text, size, this, &OnStart, &OnAttribute, nullptr, &OnEnd, nullptr);
    // Clips whose end tag was already handled stay in m_Clips even though the document as a whole
    // is reported as broken.
    if (!whole)
    {
        CLog::Instance().Write(kLog, kLogError, "clip file '%s' is not a whole document", name);
        ++m_Errors;
    }
    // Gives up a clip that was still open when the text ended; its bytes remain in m_Scratch until
    // the next Clip clears them.
    m_InClip = false;
    return whole;
}

// ParseXml hands back the loader as user. Names are taken with their length, as they point into
// the parser's data.
void ClipsLoader::OnStart(void* user, XmlStackEntry* stack, int depth)
{
    static_cast<ClipsLoader*>(user)->StartElement(std::string(stack[depth].name, stack[depth].nameLength),
                                                  depth);
}

void ClipsLoader::OnEnd(void* user, XmlStackEntry* stack, int depth)
{
    static_cast<ClipsLoader*>(user)->EndElement(std::string(stack[depth].name, stack[depth].nameLength),
                                                depth);
}

void ClipsLoader::OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name, XmlSpan value, bool)
{
    // At most kValueSize - 1 bytes of a value are read.
    char buffer[kValueSize];
    // The value comes as a pointer and a length, but the number and string helpers need a
    // terminating zero, hence the bounded copy.
    const std::size_t length = std::min(value.length, kValueSize - 1);
    std::memcpy(buffer, value.data, length);
    buffer[length] = 0;
    const XmlStackEntry& element = stack[depth];
    const bool onClip = element.nameLength == 4 && std::memcmp(element.name, "Clip", 4) == 0;
    static_cast<ClipsLoader*>(user)->Attribute(std::string(name.data, name.length), buffer, onClip);
}

// Leaves out one element and its children while the rest of the clip is still built. EndElement
// lifts the skip when it meets an end tag at the same depth. This does not raise m_Errors.
void ClipsLoader::Skip(int depth, const char* why, const std::string& element)
{
    CLog::Instance().Write(kLog, kLogError, "'%s': <%s> %s, skipped", m_File.c_str(), element.c_str(), why);
    m_SkipDepth = depth;
}

// Gives up the whole clip. Only the first refusal shows a message and counts as an error; after
// that the flag makes StartElement and Attribute ignore the rest of the clip.
void ClipsLoader::Refuse(const char* message)
{
    if (!m_ClipRefused)
    {
        ShowMessageText(message);
        ++m_Errors;
    }
    m_ClipRefused = true;
}

std::uint8_t* ClipsLoader::Grow(std::uint32_t size)
{
    // An object must be open here. The clip's size word covers only the header and the closed
    // objects, so the end of the data is that size plus the open object's own size.
    auto* object = reinterpret_cast<ObjectDeclaration*>(&m_Scratch[std::size_t(m_Object)]);
    std::uint32_t clipSize = 0;
    std::memcpy(&clipSize, m_Scratch.data(), 4);
    // Room must stay for the terminating zero word.
    if (std::size_t(clipSize) + object->size + size + 4 > kScratchSize)
    {
        CLog::Instance().Write(kLog, kLogError, "'%s': a clip outgrows %zu bytes and is dropped",
                               m_File.c_str(), kScratchSize);
        if (!m_ClipRefused)
            ++m_Errors;
        m_ClipRefused = true;
        return nullptr;
    }
    // New records go at the end of the open object, in bytes still zero from the start of the
    // clip. With a clip size of 262000 and an object of 40, a request for 100 just fits: 262144
    // with the last 4 bytes.
    std::uint8_t* at = reinterpret_cast<std::uint8_t*>(object) + object->size;
    object->size += size;
    return at;
}

void ClipsLoader::StartElement(const std::string& name, int depth)
{
    // Inside a skipped element nothing is examined, not even a Clip tag.
    if (m_SkipDepth >= 0)
        return;
    if (name == "Clip")
    {
        // Zeroing the whole area makes every attribute missing from the XML read as zero and
        // removes the bytes of the previous clip.
        std::memset(m_Scratch.data(), 0, kScratchSize);
        const std::uint32_t size = kClipHeaderSize;
        // The first word holds the clip's size so far and doubles as the offset of the next
        // object, so it starts just past the header.
        std::memcpy(m_Scratch.data(), &size, 4);
        new (m_Scratch.data() + 4) NameKey();
        m_InClip = true;
        m_ClipRefused = false;
        m_ObjectDepth = -1;
        m_Object = m_Key = m_Sound = m_KeyId = m_PathPoint = -1;
        return;
    }
    const bool object = IsObjectElement(name, depth);
    const bool record = name == "kp" || name == "sd" || name == "kpid" || name == "p";
    // Unknown elements are passed over without a skip, so known elements inside them are still
    // handled.
    if (!object && !record)
        return;
    // An element outside a Clip is logged, but one in a refused clip is skipped silently, as the
    // refusal has already been reported.
    if (!m_InClip || m_ClipRefused)
    {
        if (!m_InClip)
            Skip(depth, "outside a Clip", name);
        else
            m_SkipDepth = depth;
        return;
    }
    if (object)
    {
        // Objects lie one after another and the open one grows at its end, so a second object
        // started now would be written over it.
        if (m_Object >= 0)
            return Skip(depth, "inside another object", name);
        return BeginObject(ObjectTypeOf(name), depth);
    }
    if (m_Object < 0)
        return Skip(depth, "outside an object", name);
    auto* o = reinterpret_cast<ObjectDeclaration*>(&m_Scratch[std::size_t(m_Object)]);
    const long objectStart = m_Object;
    if (name == "p")
    {
        if (o->type != kObjectPath)
            return Skip(depth, "inside an object that is not a path", name);
        // Each kind of record forms one unbroken run, and Grow can only append. A point added
        // after a key would land behind the key and break the offsets worked out from the counts.
        if (o->keyCount || o->soundCount || o->keyIdCount)
            return Skip(depth, "after key, sound or notification points", name);
        auto& part = *reinterpret_cast<PathPart*>(reinterpret_cast<std::uint8_t*>(o) + kObjectCommonSize);
        // Tested before Grow, so that the object's size and its count always change together.
        if (part.pointCount == 255)
            return Refuse("ClipsLoader - path can't have more than 255 points, aborting");
        std::uint8_t* at = Grow(24);
        if (at == nullptr)
            return;
        ++part.pointCount;
        // Points use the address from Grow directly, while keys, sounds and notifications work out
        // theirs from the counts.
        m_PathPoint = long(at - m_Scratch.data());
        m_Key = m_Sound = m_KeyId = -1;
        return;
    }
    if (name == "kp")
    {
        if (o->soundCount || o->keyIdCount)
            return Skip(depth, "after sound or notification points", name);
        if (o->keyCount == 255)
            return Refuse("ClipsLoader - clip can't have more than 255 keypoints, aborting");
        if (Grow(72) == nullptr)
            return;
        // Computed before the count goes up, so it names the new record: with two keys present the
        // third starts 144 bytes after KeyStart(). The 72 here and in Grow must stay the same.
        m_Key = objectStart + long(o->KeyStart()) + 72L * o->keyCount;
        ++o->keyCount;
        // One record at most is current, because Attribute and KeyAttribute choose their target by
        // which offset is not -1.
        m_PathPoint = m_Sound = m_KeyId = -1;
        return;
    }
    if (name == "sd")
    {
        if (o->keyIdCount)
            return Skip(depth, "after notification points", name);
        if (o->soundCount == 255)
            return Refuse("ClipsLoader - clip can't have more than 255 soundpoints, aborting");
        if (Grow(100) == nullptr)
            return;
        // Sounds follow all the keys: with 2 keys and 1 sound present, the new one starts at 144 +
        // 100 = 244 bytes after KeyStart().
        m_Sound = objectStart + long(o->KeyStart()) + 72L * o->keyCount + 100L * o->soundCount;
        // The key is constructed in place over the raw bytes before KeyAttribute may call Set on
        // it.
        new (&m_Scratch[std::size_t(m_Sound) + 4]) NameKey();
        ++o->soundCount;
        m_PathPoint = m_Key = m_KeyId = -1;
        return;
    }
    // kpid
    if (o->keyIdCount == 255)
        return Refuse("ClipsLoader - clip can't have more than 255 keypoint notifications, aborting");
    if (Grow(100) == nullptr)
        return;
    // Notifications come last. With 2 keys, 1 sound and 1 notification present, the new one starts
    // 144 + 100 + 100 = 344 bytes after KeyStart().
    m_KeyId =
        objectStart + long(o->KeyStart()) + 72L * o->keyCount + 100L * o->soundCount + 100L * o->keyIdCount;
    new (&m_Scratch[std::size_t(m_KeyId) + 4]) NameKey();
    ++o->keyIdCount;
    m_PathPoint = m_Key = m_Sound = -1;
}

// Opens an object just past the closed ones. The clip's size word is left alone until EndElement
// closes the object, so an unfinished object is not yet part of the clip.
void ClipsLoader::BeginObject(std::uint32_t type, int depth)
{
    std::uint32_t clipSize = 0;
    std::memcpy(&clipSize, m_Scratch.data(), 4);
    const std::uint32_t fixed = FixedSizeOf(type);
    // Counts 4 more bytes than the object needs, so that StoreClip can always append its zero
    // word.
    if (std::size_t(clipSize) + fixed + 4 > kScratchSize)
    {
        CLog::Instance().Write(kLog, kLogError, "'%s': a clip outgrows %zu bytes and is dropped",
                               m_File.c_str(), kScratchSize);
        ++m_Errors;
        m_ClipRefused = true;
        m_SkipDepth = depth;
        return;
    }
    std::uint8_t* at = m_Scratch.data() + clipSize;
    // Attributes that are not given stay zero. That includes visible, so an object without "vis"
    // is stored with 0 there.
    std::memset(at, 0, fixed);
    auto* o = reinterpret_cast<ObjectDeclaration*>(at);
    o->size = fixed;
    o->type = type;
    new (&o->id) NameKey();
    o->c = Color16{};
    new (&o->path) NameKey();
    // Each key in the type's own part is constructed before TypeAttribute can set it. A path has
    // none there, so zeroed bytes are enough.
    switch (type)
    {
    case kObjectImage:
    case kObjectClip:
        new (at + kObjectCommonSize) NameKey();
        break;
    case kObjectParticle:
        new (at + kObjectCommonSize) NameKey();
        break;
    case kObjectText:
    {
        auto* text = reinterpret_cast<TextPart*>(at + kObjectCommonSize);
        new (&text->font) NameKey();
        new (&text->background) NameKey();
        text->backgroundColor = Color16{};
        new (&text->text) ClipTextKey();
        break;
    }
    default:
        break;
    }
    m_Object = long(clipSize);
    m_ObjectDepth = depth;
    m_Key = m_Sound = m_KeyId = m_PathPoint = -1;
}

void ClipsLoader::EndElement(const std::string& name, int depth)
{
    // Skipped children end at greater depths and are ignored. The end tag at the stored depth
    // belongs to the skipped element itself and resumes normal handling.
    if (m_SkipDepth >= 0)
    {
        if (depth == m_SkipDepth)
            m_SkipDepth = -1;
        return;
    }
    if (!m_InClip)
        return;
    // Dropping the offset makes later attributes fall back to the enclosing object.
    if (name == "kp")
        m_Key = -1;
    else if (name == "sd")
        m_Sound = -1;
    else if (name == "kpid")
        m_KeyId = -1;
    else if (name == "p")
        m_PathPoint = -1;
    else if (m_Object >= 0 && depth == m_ObjectDepth && IsObjectElement(name, depth))
    {
        // Closing commits the object: a clip size of 500 and an object of 300 give 800, which is
        // where the next object will start. Both name and depth are checked, so an end tag at
        // another level does not close it.
        const auto* o = reinterpret_cast<const ObjectDeclaration*>(&m_Scratch[std::size_t(m_Object)]);
        std::uint32_t clipSize = 0;
        std::memcpy(&clipSize, m_Scratch.data(), 4);
        clipSize += o->size;
        std::memcpy(m_Scratch.data(), &clipSize, 4);
        m_Object = -1;
        m_ObjectDepth = -1;
        m_Key = m_Sound = m_KeyId = m_PathPoint = -1;
    }
    else if (name == "Clip")
        StoreClip();
}

void ClipsLoader::StoreClip()
{
    m_InClip = false;
    // A refused clip, or one whose object was not closed, is dropped here, and an earlier clip of
    // that name stays in place.
    if (m_ClipRefused || m_Object >= 0)
    {
        m_ClipRefused = false;
        m_Object = -1;
        return;
    }
    std::uint32_t size = 0;
    std::memcpy(&size, m_Scratch.data(), 4);
    // The zero word marks the end of the objects and counts towards the size, so 800 bytes of clip
    // are stored as 804.
    std::memset(m_Scratch.data() + size, 0, 4);
    size += 4;
    std::memcpy(m_Scratch.data(), &size, 4);
    auto* clip = reinterpret_cast<ClipDeclaration*>(m_Scratch.data());
    // Brings the hash up to date before the name serves as map key and is copied with the bytes.
    clip->name.UpdateHash();
    // Copies only the used part of the area. Keys travel as plain bytes, so NameKey and
    // ClipTextKey must not hold pointers to memory of their own.
    m_Clips[clip->name] = std::vector<std::uint8_t>(m_Scratch.begin(), m_Scratch.begin() + size);
}

// Picks the target from the innermost level outwards. A record is tried before its object, because
// the object is still open while the record is, and names such as "id", "p" and "a" exist on both.
void ClipsLoader::Attribute(const std::string& name, const char* value, bool onClip)
{
    if (m_SkipDepth >= 0 || !m_InClip || m_ClipRefused)
        return;
    if (onClip)
        return ClipAttribute(name, value);
    if (m_Key >= 0 || m_Sound >= 0 || m_KeyId >= 0 || m_PathPoint >= 0)
        return KeyAttribute(name, value);
    if (m_Object >= 0)
        ObjectAttribute(name, value);
}

// Unknown names are ignored. "absolute_transform" can only set its bit; any value but "true"
// leaves the flags as they were.
void ClipsLoader::ClipAttribute(const std::string& name, const char* value)
{
    auto* clip = reinterpret_cast<ClipDeclaration*>(m_Scratch.data());
    if (name == "id")
        clip->name.Set(value);
    else if (name == "absolute_transform")
        clip->flags = ToBool(value) ? (clip->flags | kClipAbsoluteTransform) : clip->flags;
    else if (name == "x")
        clip->x = ToFloat(value);
    else if (name == "y")
        clip->y = ToFloat(value);
    else if (name == "w")
        clip->w = ToFloat(value);
    else if (name == "h")
        clip->h = ToFloat(value);
}

// Relies on Attribute having checked that a record is open. "fl" and "cf" go through the clamping
// ToInt32, so their top bit is reached only with negative numbers: "-2147483648" gives 0x80000000,
// while "2147483648" gives 0x7FFFFFFF.
void ClipsLoader::KeyAttribute(const std::string& name, const char* value)
{
    if (m_Key >= 0)
    {
        auto& key = *reinterpret_cast<KeyPoint*>(&m_Scratch[std::size_t(m_Key)]);
        if (name == "t")
            key.t = ToInt32(value);
        else if (name == "itpl")
            key.itpl = ToBool(value);
        else if (name == "p")
            ToPoint(value, key.p);
        else if (name == "k")
            key.k = ToFloat(value);
        else if (name == "py")
            ToFloats(value, key.py, 8);
        else if (name == "a")
            key.a = ToFloat(value);
        else if (name == "c")
            key.c = Color16::FromArgb(ToUInt32Bits(value));
        else if (name == "fl")
            key.fl = std::uint32_t(ToInt32(value));
        else if (name == "cf")
            key.cf = std::uint32_t(ToInt32(value));
        return;
    }
    if (m_Sound >= 0 || m_KeyId >= 0)
    {
        // Sound points and notifications share their layout.
        auto& point =
            *reinterpret_cast<SoundPoint*>(&m_Scratch[std::size_t(m_Sound >= 0 ? m_Sound : m_KeyId)]);
        if (name == "k")
            point.k = ToInt32(value);
        else if (name == "id")
            point.id.Set(value);
        return;
    }
    // Neither a key, a sound nor a notification is current, so the open record must be a path
    // point.
    auto& point = *reinterpret_cast<PathPoint*>(&m_Scratch[std::size_t(m_PathPoint)]);
    if (name == "p1")
        ToPoint(value, point.p1);
    else if (name == "p2")
        ToPoint(value, point.p2);
    else if (name == "a")
        ToPoint(value, point.a);
}

// Handles the names common to all objects and passes the others to TypeAttribute, so a type cannot
// give one of these names a meaning of its own.
void ClipsLoader::ObjectAttribute(const std::string& name, const char* value)
{
    auto& o = *reinterpret_cast<ObjectDeclaration*>(&m_Scratch[std::size_t(m_Object)]);
    if (name == "id")
        o.id.Set(value);
    else if (name == "p")
        ToPoint(value, o.p);
    else if (name == "py")
        ToFloats(value, o.py, 8);
    else if (name == "a")
        o.a = ToFloat(value);
    else if (name == "c")
        o.c = Color16::FromArgb(ToUInt32Bits(value));
    else if (name == "flip")
        o.flip = std::uint32_t(ToInt32(value));
    else if (name == "uflags")
        o.uflags = std::uint32_t(ToInt32(value));
    else if (name == "at")
        o.at = ToInt32(value);
    else if (name == "ad")
        o.ad = ToInt32(value);
    else if (name == "path")
        o.path.Set(value);
    else if (name == "snap")
        o.snap = ToBool(value);
    else if (name == "add_b")
        o.additive = ToBool(value);
    else if (name == "vis")
        o.visible = ToBool(value);
    else
        TypeAttribute(name, value);
}

void ClipsLoader::TypeAttribute(const std::string& name, const char* value)
{
    auto& o = *reinterpret_cast<ObjectDeclaration*>(&m_Scratch[std::size_t(m_Object)]);
    std::uint8_t* part = reinterpret_cast<std::uint8_t*>(&o) + kObjectCommonSize;
    // The type chosen in BeginObject decides how the bytes after the common part are read. A name
    // that belongs to another type is ignored without a message.
    switch (o.type)
    {
    case kObjectPath:
        // Unlike the other switches this one is numeric: "1" closes the path, while "true" has no
        // digits and gives 0.
        if (name == "closed")
            reinterpret_cast<PathPart*>(part)->closed = ToInt32(value) != 0 ? 1 : 0;
        break;
    case kObjectImage:
        if (name == "i_id")
            reinterpret_cast<ImagePart*>(part)->image.Set(value);
        break;
    case kObjectParticle:
    {
        auto* particle = reinterpret_cast<ParticlePart*>(part);
        if (name == "p_id")
            particle->description.Set(value);
        else if (name == "adv_time")
            particle->advTime = ToInt32(value);
        else if (name == "fix_emit")
            particle->fixEmit = ToBool(value);
        else if (name == "scale")
            particle->scale = ToBool(value);
        break;
    }
    case kObjectClip:
        if (name == "clip_id")
            reinterpret_cast<NestedClipPart*>(part)->clip.Set(value);
        break;
    case kObjectText:
    {
        // The shown text is converted from UTF-8 to the ANSI code page before it is stored; the
        // font and background names are stored as they come.
        auto* text = reinterpret_cast<TextPart*>(part);
        if (name == "ft")
            text->font.Set(value);
        else if (name == "tx_fl")
            text->flags = std::uint32_t(ToInt32(value));
        else if (name == "bnd")
            ToFloats(value, text->box, 4);
        else if (name == "bk")
            text->background.Set(value);
        else if (name == "bk_c")
            text->backgroundColor = Color16::FromArgb(ToUInt32Bits(value));
        else if (name == "ins")
            ToFloats(value, text->insets, 4);
        else if (name == "tx")
            text->text.Set(Utf8ToAnsi(value));
        break;
    }
    default:
        break;
    }
}

// Adds up the exact size first, so the buffer is allocated once and clips follow each other
// without gaps. With no clips the result is just the 8 bytes of magic and count.
std::vector<std::uint8_t> ClipsLoader::BuildImage() const
{
    std::size_t total = 8 + kDirectoryEntrySize * m_Clips.size();
    for (const auto& [name, bytes] : m_Clips)
        total += bytes.size();
    // The zero fill also gives a fixed value to bytes that no field writes, so equal clips produce
    // equal images.
    std::vector<std::uint8_t> image(total, 0);
    const std::uint32_t magic = kClipMagic;
    const std::uint32_t count = std::uint32_t(m_Clips.size());
    std::memcpy(image.data(), &magic, 4);
    std::memcpy(image.data() + 4, &count, 4);
    std::size_t entry = 8;
    std::size_t at = 8 + kDirectoryEntrySize * m_Clips.size();
    // The map runs in KeyLess order, which is what sorts the directory. Offsets count from the
    // start of the image: after a first clip of 300 bytes, the second one's offset is 300 higher.
    for (const auto& [name, bytes] : m_Clips)
    {
        auto* record = reinterpret_cast<ClipDirectoryEntry*>(image.data() + entry);
        new (&record->name) NameKey(name);
        record->name.UpdateHash();
        record->offset = std::uint32_t(at);
        std::memcpy(image.data() + at, bytes.data(), bytes.size());
        entry += kDirectoryEntrySize;
        at += bytes.size();
    }
    return image;
}
} // namespace hx::misc::anim
