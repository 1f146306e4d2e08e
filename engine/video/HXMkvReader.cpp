/*
 * Presents a byte range of an open file as a whole video, adding m_base to each position before
 * seeking. The sequential Read clips the request, calls the random-access Read and then advances
 * m_position; Skip moves m_position without touching the file. Random reads leave m_position
 * alone, and since each read seeks first, the two forms can be mixed.
 */
#include "engine/video/HXMkvReader.h"

#include "engine/platform/system/Files.h"

#include <algorithm>

namespace hx::graphics
{
HXMkvReader::~HXMkvReader()
{
    if (m_file)
        std::fclose(m_file);
}

int HXMkvReader::OpenPacked(std::FILE* file, int64_t offset, int64_t size)
{
    // On -1 the handle is not taken over, and the caller still has to close it.
    if (!file || m_file || offset < 0 || size < 0)
        return -1;
    m_file = file;
    m_base = offset;
    m_length = size;
    m_position = 0;
    return 0;
}

int HXMkvReader::OpenFile(const std::string& path)
{
    if (m_file)
        return -1;
    // Content names loose files with either separator and not always in the right letter case.
    std::FILE* file = std::fopen(platform::ResolveLoosePath(path).c_str(), "rb");
    if (!file)
        return -1;
    if (std::fseek(file, 0, SEEK_END) != 0)
    {
        std::fclose(file);
        return -1;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return -1;
    }
    m_file = file;
    m_base = 0;
    m_length = size;
    m_position = 0;
    return 0;
}

int HXMkvReader::Read(int64_t position, int64_t length, uint8_t* destination)
{
    // A position at the very end fails even for a length of 0.
    if (!m_file || position < 0 || length < 0 || position >= m_length)
        return -1;
    if (length == 0)
        return 0;
    // Subtracting avoids the overflow that position + length could cause. With m_length 100 and
    // position 90, a length of 20 exceeds the 10 left and fails.
    if (length > m_length - position)
        return -1;
    if (std::fseek(m_file, static_cast<long>(m_base + position), SEEK_SET) != 0)
        return -1;
    const size_t got = std::fread(destination, 1, static_cast<size_t>(length), m_file);
    return got == static_cast<size_t>(length) ? 0 : -1;
}

int HXMkvReader::Length(int64_t* total, int64_t* available) const
{
    if (!m_file)
        return -1;
    if (total)
        *total = m_length;
    if (available)
        *available = m_length;
    return 0;
}

webm::Status HXMkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actuallyRead)
{
    *actuallyRead = 0;
    if (count == 0)
        return webm::Status(webm::Status::kOkCompleted);
    const uint64_t left = m_position < static_cast<uint64_t>(m_length) ? m_length - m_position : 0;
    if (left == 0)
        return webm::Status(webm::Status::kEndOfFile);
    // With 30 bytes left, a request for 50 returns 30 as kOkPartial, and the next one reports
    // kEndOfFile.
    const uint64_t take = std::min<uint64_t>(count, left);
    // A failed read is reported as the end of the file, with m_position unchanged.
    if (Read(static_cast<int64_t>(m_position), static_cast<int64_t>(take), buffer) != 0)
        return webm::Status(webm::Status::kEndOfFile);
    m_position += take;
    *actuallyRead = take;
    return webm::Status(take == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status HXMkvReader::Skip(std::uint64_t count, std::uint64_t* actuallySkipped)
{
    *actuallySkipped = 0;
    if (count == 0)
        return webm::Status(webm::Status::kOkCompleted);
    const uint64_t left = m_position < static_cast<uint64_t>(m_length) ? m_length - m_position : 0;
    if (left == 0)
        return webm::Status(webm::Status::kEndOfFile);
    const uint64_t take = std::min(count, left);
    m_position += take;
    *actuallySkipped = take;
    return webm::Status(take == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}
} // namespace hx::graphics
