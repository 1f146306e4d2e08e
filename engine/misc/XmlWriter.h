#pragma once

#include "engine/misc/WideChar.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace hx
{
// Builds an XML document in 256 KiB chunks and saves it in one go (the profile and settings files).
// Main thread only.
class CXmlWriter
{
public:
    static constexpr std::size_t kChunkSize = 262144;

    // With writeHeader, the document starts with the UTF-8 declaration line.
    explicit CXmlWriter(bool writeHeader);
    ~CXmlWriter();
    CXmlWriter(const CXmlWriter&) = delete;
    CXmlWriter& operator=(const CXmlWriter&) = delete;

    // Appends length bytes of text, or up to its NUL when length is -1.
    void Append(const char* text, std::ptrdiff_t length = -1);

    // Writes the document to path through the platform's durable replacement: into a temporary
    // file beside it, flushed and then renamed over the old file, so a failed save leaves the
    // previous file as it was. Lines end in LF. Returns false with a log line, category
    // "xmlwriter": "Cannot open file to save" when the temporary file cannot be made, "Cannot write
    // file to save" when writing, flushing or the rename fails.
    bool SaveToFile(WStringView path) const;

private:
    std::vector<std::unique_ptr<char[]>> m_Chunks;
    std::size_t m_LastFill = 0;
};
} // namespace hx
