#include "engine/misc/XmlWriter.h"

#include "engine/misc/DiagnosticsHook.h"
#include "engine/misc/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace hx
{
namespace
{
constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string NativePath(WStringView path)
{
    std::string native = WideToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}
// The rename itself is kept only once the folder's entry is on disk too.
void SyncFolderOf(const std::string& file)
{
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int handle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}
} // namespace

CXmlWriter::CXmlWriter(bool writeHeader)
{
    m_Chunks.reserve(16);
    m_Chunks.push_back(std::make_unique<char[]>(kChunkSize));
    if (writeHeader)
        Append(kHeader);
}

CXmlWriter::~CXmlWriter() = default;

void CXmlWriter::Append(const char* text, std::ptrdiff_t length)
{
    std::size_t remaining = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    while (remaining > kChunkSize - m_LastFill)
    {
        const std::size_t room = kChunkSize - m_LastFill;
        std::memcpy(m_Chunks.back().get() + m_LastFill, text, room);
        text += room;
        remaining -= room;
        m_Chunks.push_back(std::make_unique<char[]>(kChunkSize));
        m_LastFill = 0;
    }
    std::memcpy(m_Chunks.back().get() + m_LastFill, text, remaining);
    m_LastFill += remaining;
}

bool CXmlWriter::SaveToFile(WStringView path) const
{
    if (m_Chunks.empty())
        return false;
    const std::string target = NativePath(path);
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        misc::ReportDiagnostic("xmlwriter", 3, "Cannot open file to save (\"%s\")", target.c_str());
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < m_Chunks.size() && ok; ++i)
    {
        const std::size_t bytes = i + 1 == m_Chunks.size() ? m_LastFill : kChunkSize;
        ok = std::fwrite(m_Chunks[i].get(), 1, bytes, file) == bytes;
    }
    // On disk before the rename: after a power loss the new name must not stand for an empty file.
    ok = std::fflush(file) == 0 && ok;
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok)
    {
        std::filesystem::rename(temporary, target, error);
        if (!error)
            SyncFolderOf(target);
    }
    if (!ok || error)
    {
        std::filesystem::remove(temporary, error);
        misc::ReportDiagnostic("xmlwriter", 3, "Cannot write file to save (\"%s\")", target.c_str());
        return false;
    }
    return true;
}
} // namespace hx
