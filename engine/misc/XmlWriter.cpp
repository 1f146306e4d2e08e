/*
 * Collects document text in fixed-size chunks and writes them out together. Append fills the last
 * chunk and adds new ones as needed, so text already stored is never moved. SaveToFile passes
 * views of the chunks to the platform layer without joining them, and leaves the document
 * unchanged, so it can be saved again.
 */
#include "engine/misc/XmlWriter.h"

#include "engine/misc/DiagnosticsHook.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/storage/DurableFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace hx
{
namespace
{
constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Replacing after the conversion is harmless to other characters, as UTF-8 never uses the
// backslash byte inside a multi-byte sequence.
std::string NativePath(WStringView path)
{
    std::string native = WideToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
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
    // With 100 bytes of room, a text of 300 puts 100 here and 200 in a new chunk. An exact fit
    // adds no chunk until more text comes.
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
    std::vector<std::string_view> pieces;
    pieces.reserve(m_Chunks.size());
    // Every chunk but the last is full, so only the last needs m_LastFill.
    for (std::size_t i = 0; i < m_Chunks.size(); ++i)
        pieces.emplace_back(m_Chunks[i].get(), i + 1 == m_Chunks.size() ? m_LastFill : kChunkSize);
    switch (platform::ReplaceFileDurably(target, pieces))
    {
    case platform::DurableWriteResult::Written:
        return true;
    case platform::DurableWriteResult::CannotCreate:
        misc::ReportDiagnostic("xmlwriter", 3, "Cannot open file to save (\"%s\")", target.c_str());
        return false;
    case platform::DurableWriteResult::CannotWrite:
        misc::ReportDiagnostic("xmlwriter", 3, "Cannot write file to save (\"%s\")", target.c_str());
        return false;
    }
    return false;
}
} // namespace hx
