/*
 * Serves files out of one memory-mapped pack. The constructor maps and checks the image, builds a
 * name index with a dense table of offsets and sizes, and finds the range of entries for the
 * user's language. Lookups then pass through FindEntry, which turns separators where needed and
 * tries the language version before the plain name, and the entry number it gives selects the
 * location. Pointers handed out lead into the mapping and end with the pack. One process-wide
 * thread may read the pages ahead, and the destructor joins it before unmapping.
 */
#include "engine/core/GamePack.h"

#include "engine/core/Log.h"
#include "engine/mt/Thread.h"
#include "engine/platform/system/Files.h"

#include <atomic>
#include <cstring>
#include <functional>

namespace hx
{
namespace
{
constexpr std::size_t kWarmUpPageSize = 4096;

// One warm-up thread serves the process. The pack it reads waits for it before unmapping, so the
// thread never touches a released mapping.
struct WarmUpState
{
    // The thread reads base, size and stop without a lock. StartWarmUp therefore fills them before
    // starting it, and stop, the one that changes while it runs, is atomic.
    CThread thread;
    // Stays set once a start was tried, so a second pack never takes over these fields.
    bool requested = false;
    std::atomic<bool> stop{false};
    // The pack whose destructor has to join the thread; null when none has to.
    const CGamePack* pack = nullptr;
    const unsigned char* base = nullptr;
    std::size_t size = 0;
};

WarmUpState& WarmUp()
{
    // Never deleted, so a pack destroyed during static destruction can still look here for its
    // thread.
    static WarmUpState* state = new WarmUpState();
    return *state;
}

void PackWarmUpThread(void* argument)
{
    const auto& state = *static_cast<const WarmUpState*>(argument);
    // Volatile keeps the reads from being optimised away, as their result is not used.
    volatile unsigned char sink = 0;
    // One byte per step is enough to bring its page in. Testing stop at each step keeps the
    // destructor's wait to about one page read.
    for (std::size_t at = 0; at < state.size && !state.stop; at += kWarmUpPageSize)
        sink = static_cast<unsigned char>(sink + state.base[at]);
}

const PackEntry* EntriesOf(const unsigned char* base)
{
    // The directory follows the header directly. The cast relies on an image that CheckPackImage
    // has accepted.
    return reinterpret_cast<const PackEntry*>(base + kPackHeaderSize);
}

std::uint32_t EntryCountOf(const unsigned char* base)
{
    return reinterpret_cast<const PackHeader*>(base)->entryCount;
}

bool StartsWith(const PackEntry& entry, std::string_view text)
{
    // The length test comes first, so memcmp does not read past a shorter name.
    return entry.Name().Length() >= text.size() &&
           std::memcmp(entry.NameText(), text.data(), text.size()) == 0;
}

// Byte order of the entry's name against text, as FixedString::Compare orders names.
int CompareName(const PackEntry& entry, std::string_view text)
{
    const std::size_t length = entry.Name().Length();
    const int d = std::memcmp(entry.NameText(), text.data(), length < text.size() ? length : text.size());
    if (d != 0)
        return d;
    // With the common part equal, the shorter one sorts first: "gui" against "gui/a" gives -1.
    return length == text.size() ? 0 : (length < text.size() ? -1 : 1);
}
} // namespace

const PackEntry* FindPackEntry(std::string_view path, const PackEntry* first, const PackEntry* end)
{
    // An over-long path is turned away before the key is built, since no entry can carry such a
    // name.
    if (first == nullptr || end - first < 1 || path.size() > kPackMaxNameLength)
        return nullptr;
    PackNameKey probe(path);
    // Equals compares hashes, so the probe needs its own before the first comparison.
    probe.UpdateHash();
    const std::ptrdiff_t count = end - first;
    std::ptrdiff_t lo = 0;
    if (count >= 2)
    {
        // Signed indexes are needed: hi drops to -1 when the path sorts before the first name.
        std::ptrdiff_t hi = count - 1;
        while (lo <= hi)
        {
            const std::ptrdiff_t mid = (lo + hi) / 2;
            // The entry is const: Equals compares the stored hash and writes nothing.
            const FixedString& name = first[mid].Name();
            if (name.Equals(1, probe))
                return &first[mid];
            if (name.Compare(1, probe) <= 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    }
    // A single entry skips the loop and is decided here. The bound matters because lo equals count
    // when the path sorts after every name.
    if (lo < count && first[lo].Name().Equals(1, probe))
        return &first[lo];
    return nullptr;
}

// Matches names that start with text: language versions sort together only under their prefix,
// so a name holding "!langs/xx/" further in can never pull the range off course.
std::size_t FindPackRange(const unsigned char* packBase, std::string_view text, PackRangeCallback callback,
                          void* argument, const PackEntry*& first, const PackEntry*& end)
{
    // Cleared up front, so each early return leaves the empty range; they are still null while the
    // callback runs.
    first = nullptr;
    end = nullptr;
    if (packBase == nullptr || text.empty() || text.size() > kPackMaxNameLength)
        return 0;
    const PackEntry* entries = EntriesOf(packBase);
    const std::size_t count = EntryCountOf(packBase);
    // Finds the first name not less than text. Names starting with text sort at or after it and
    // side by side, so the walk below can stop at the first one that differs. For "!langs/de/" in
    // a directory of "!langs/de/a", "!langs/de/b" and "!langs/fr/a", lo is 0, last ends at 2 and
    // the count is 2.
    std::size_t lo = 0;
    std::size_t hi = count;
    while (lo < hi)
    {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareName(entries[mid], text) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    std::size_t last = lo;
    while (last < count && StartsWith(entries[last], text))
    {
        if (callback != nullptr)
            callback(argument, entries[last].NameText());
        ++last;
    }
    if (last == lo)
        return 0;
    first = entries + lo;
    end = entries + last;
    return last - lo;
}

void CGamePack::ReportUnmappable() const
{
    // A missing pack is its caller's to report: a loose game has no main pack at all.
    const platform::PathKind kind = platform::GetPathKind(m_Path);
    if (kind == platform::PathKind::Missing)
        return;
    std::uint64_t size = 0;
    // An empty file is described as too small. If its size cannot be read, or is not zero, the
    // file counts as unreadable.
    const char* why = kind != platform::PathKind::File ? "not a file"
                      : platform::GetFileSize(m_Path, size) && size == 0
                          ? DescribePackProblem(PackProblem::TooSmall)
                          : "cannot be read";
    CLog::Instance().Write("gamepack", kLogError, "%s is invalid: %s", m_Path.c_str(), why);
}

CGamePack::CGamePack(std::string path, std::string_view languageCode, bool languageKnown)
    : m_Path(std::move(path))
{
    m_View = platform::MapFileReadOnly(m_Path);
    if (!m_View)
        ReportUnmappable();
    if (m_View)
    {
        const PackCheck check = CheckPackImage(m_View.data, m_View.size);
        if (!check.Ok())
        {
            // Named by its own file: a level pack refused is not the game's main pack.
            if (check.problem >= PackProblem::BadCapacity)
                CLog::Instance().Write("gamepack", kLogError, "%s is invalid: %s (entry %u)", m_Path.c_str(),
                                       DescribePackProblem(check.problem), check.entry);
            else
                CLog::Instance().Write("gamepack", kLogError, "%s is invalid: %s", m_Path.c_str(),
                                       DescribePackProblem(check.problem));
            platform::UnmapFileView(m_View);
            // Null data is what IsValid tests, so a refused pack behaves from here on like one
            // that was never mapped.
            m_View = {};
        }
    }
    BuildIndex();
    if (!languageKnown)
        return;
    const std::string code(languageCode);
    CLog::Instance().Write("gamepack", kLogInfo, "User preferred language: %s", code.c_str());
    if (!IsValid() || code.empty())
        return;
    // The closing "/" keeps code "de" from also taking in names under "!langs/de-at/".
    m_LanguagePrefix = "!langs/" + code + "/";
    const PackEntry* first = nullptr;
    const PackEntry* end = nullptr;
    if (FindPackRange(m_View.data, m_LanguagePrefix, nullptr, nullptr, first, end) != 0)
    {
        // Kept as entry numbers to compare with what the index returns. Without a match both stay
        // 0, and lookups skip the language step.
        m_LanguageFirst = std::uint32_t(first - EntriesBegin());
        m_LanguageEnd = std::uint32_t(end - EntriesBegin());
    }
}

CGamePack::~CGamePack()
{
    WarmUpState& warmUp = WarmUp();
    if (warmUp.pack == this)
    {
        // The order matters: stop, join, and only then unmap, or the thread would read released
        // pages. Another pack's warm-up is left running.
        warmUp.stop = true;
        warmUp.thread.Join();
        warmUp.pack = nullptr;
    }
    platform::UnmapFileView(m_View);
}

const PackEntry* CGamePack::EntriesBegin() const
{
    return IsValid() ? EntriesOf(m_View.data) : nullptr;
}

const PackEntry* CGamePack::EntriesEnd() const
{
    return IsValid() ? EntriesOf(m_View.data) + EntryCountOf(m_View.data) : nullptr;
}

void CGamePack::BuildIndex()
{
    m_Index.Clear();
    m_Locations.reset();
    if (!IsValid())
        return;
    const PackEntry* first = EntriesBegin();
    const PackEntry* end = EntriesEnd();
    // Filled in directory order, so an entry number from the index is also the position in this
    // array.
    m_Locations = std::make_unique<Location[]>(std::size_t(end - first));
    for (const PackEntry* entry = first; entry != end; ++entry)
        m_Locations[std::size_t(entry - first)] = Location{entry->offset, entry->size};
    // The first callback names an entry by number; the second gives the number the binary search
    // finds for a name, which ties the index to FindPackEntry's answers.
    m_Index.Build(
        std::uint32_t(end - first), [first](std::uint32_t i) -> const FixedString& { return first[i].Name(); },
        [first, end](const FixedString& name)
        {
            const PackEntry* found =
                FindPackEntry(std::string_view(reinterpret_cast<const char*>(name.TextBytes()), name.Length()),
                              first, end);
            return found ? std::uint32_t(found - first) : CNameIndex::kNone;
        });
}

std::uint32_t CGamePack::FindIndexed(std::string_view name) const
{
    if (name.size() > kPackMaxNameLength)
        return CNameIndex::kNone;
    // A name this short fits a key whole, so the text is what a probe key would hold; no key is built.
    return m_Index.FindText(name.data(), name.size());
}

std::uint32_t CGamePack::FindLanguageEntry(std::string_view normalPath) const
{
    // An empty range means no language version is here, so nothing is composed.
    if (m_LanguageFirst == m_LanguageEnd)
        return CNameIndex::kNone;
    // The composed path with its terminator must be shorter than a name key.
    const std::size_t size = m_LanguagePrefix.size() + normalPath.size();
    if (size + 1 >= kPackNameCapacity)
        return CNameIndex::kNone;
    // Holds prefix and path without a terminator; the view passed on carries the length.
    // "!langs/de/" and "gui/a.png" make 10 + 9 = 19 characters.
    char composed[kPackNameCapacity];
    std::memcpy(composed, m_LanguagePrefix.data(), m_LanguagePrefix.size());
    std::memcpy(composed + m_LanguagePrefix.size(), normalPath.data(), normalPath.size());
    const std::uint32_t entry = FindIndexed(std::string_view(composed, size));
    // Every name under the prefix lies in the language range; the test keeps the range the only
    // place a language version comes from.
    if (entry == CNameIndex::kNone || entry < m_LanguageFirst || entry >= m_LanguageEnd)
        return CNameIndex::kNone;
    return entry;
}

std::uint32_t CGamePack::FindEntry(std::string_view path) const
{
    // FindTurnedEntry relies on this length test, as it copies into a fixed buffer without one of
    // its own.
    if (!IsValid() || path.size() > kPackMaxNameLength)
        return CNameIndex::kNone;
    // Paths mostly come with "/" already; only the others are turned, on the stack, out of line.
    if (CNameIndex::HasByte(path.data(), path.size(), '\\'))
        return FindTurnedEntry(path);
    if (m_LanguageFirst != m_LanguageEnd)
        return FindNormalEntry(path);
    // The common case, with the index search in line: a call here was a good part of a lookup.
    return m_Index.FindText(path.data(), path.size());
}

std::uint32_t CGamePack::FindNormalEntry(std::string_view normalPath) const
{
    if (m_LanguageFirst != m_LanguageEnd)
    {
        const std::uint32_t entry = FindLanguageEntry(normalPath);
        if (entry != CNameIndex::kNone)
            return entry;
    }
    // Reached without a language version, so a file that was not translated is still found under
    // its plain name.
    return FindIndexed(normalPath);
}

std::uint32_t CGamePack::FindTurnedEntry(std::string_view path) const
{
    char normal[kPackNameCapacity];
    for (std::size_t i = 0; i < path.size(); ++i)
        normal[i] = path[i] == '\\' ? '/' : path[i];
    return FindNormalEntry(std::string_view(normal, path.size()));
}

const unsigned char* CGamePack::GetFileData(std::string_view path, std::size_t& size) const
{
    const std::uint32_t entry = FindEntry(path);
    if (entry == CNameIndex::kNone)
        return nullptr;
    // Set only when the file is found; callers have to test the pointer before using size.
    size = m_Locations[entry].size;
    return m_View.data + m_Locations[entry].offset;
}

std::int64_t CGamePack::FindFileLocation(std::string_view path, std::size_t& size) const
{
    const std::uint32_t entry = FindEntry(path);
    // The 64-bit result leaves room for -1 beside every 32-bit offset, 0 included.
    if (entry == CNameIndex::kNone)
        return -1;
    size = m_Locations[entry].size;
    return m_Locations[entry].offset;
}

bool CGamePack::HasFile(std::string_view path) const
{
    return FindEntry(path) != CNameIndex::kNone;
}

bool CGamePack::HasLanguageVersion(std::string_view path) const
{
    // This path does not pass through FindEntry, so "\" is turned here. There is no fallback to
    // the plain name.
    return IsValid() && FindLanguageEntry(platform::NormalizeSeparators(path)) != CNameIndex::kNone;
}

std::FILE* CGamePack::OpenFile(std::string_view path, std::uint32_t& offset, std::uint32_t& size) const
{
    const std::uint32_t entry = FindEntry(path);
    if (entry == CNameIndex::kNone)
        return nullptr;
    // A new stream on each call, with its own position, independent of the mapping. offset and
    // size are set only once it is open.
    std::FILE* file = std::fopen(platform::NormalizeSeparators(m_Path).c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    offset = m_Locations[entry].offset;
    size = m_Locations[entry].size;
    return file;
}

bool CGamePack::ContainsPointer(const void* pointer) const
{
    if (!IsValid())
        return false;
    // std::less orders pointers into unrelated memory consistently, which the built-in < does not
    // promise.
    const std::less<const void*> before;
    return before(m_View.data, pointer) && before(pointer, m_View.data + m_View.size);
}

void CGamePack::StartWarmUp()
{
    WarmUpState& warmUp = WarmUp();
    // An invalid pack returns before requested is set, so it does not use up the one start a
    // process has.
    if (!IsValid() || warmUp.requested)
        return;
    warmUp.requested = true;
    warmUp.pack = this;
    warmUp.base = m_View.data;
    warmUp.size = reinterpret_cast<const PackHeader*>(m_View.data)->totalSize;
    // With no thread running there is nothing to join, so the destructor must not find this pack
    // here. requested stays set, and a failed start is not tried again.
    if (!warmUp.thread.Start(&PackWarmUpThread, &warmUp))
        warmUp.pack = nullptr;
}
} // namespace hx
