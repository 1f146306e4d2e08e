#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <webm/reader.h>

namespace hx::graphics
{
// Reads one WebM video out of a file: either a pack file positioned on the video's entry (base =
// the entry's offset, length = its size) or a loose file (base 0, length = the file's size).
// Offers random access for frame reads and the sequential form the container parser pulls from.
// Owns the handle and closes it when destroyed. Not thread-safe: one reader per decoder, used by
// one thread at a time.
class HXMkvReader : public webm::Reader
{
public:
    HXMkvReader() = default;
    HXMkvReader(const HXMkvReader&) = delete;
    HXMkvReader& operator=(const HXMkvReader&) = delete;
    ~HXMkvReader() override;

    // Takes over an open handle; -1 when the handle is null or a file is already held.
    int OpenPacked(std::FILE* file, int64_t offset, int64_t size);
    // Opens a loose file for reading; -1 when it cannot be opened or sized.
    int OpenFile(const std::string& path);

    // Random access: 0 when all length bytes at position were read, -1 otherwise.
    int Read(int64_t position, int64_t length, uint8_t* destination);
    // Both are the video's length: the whole video is always available. -1 without a file.
    int Length(int64_t* total, int64_t* available) const;

    // Sequential access for the container parser, starting at the video's first byte.
    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actuallyRead) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* actuallySkipped) override;
    std::uint64_t Position() const override { return m_position; }

private:
    std::FILE* m_file = nullptr;
    int64_t m_base = 0;
    int64_t m_length = 0;
    uint64_t m_position = 0;
};
} // namespace hx::graphics
