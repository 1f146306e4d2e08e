/*
 * Writes and reads whole files for the content tools, reporting failure by a false result and a
 * message that starts with the path. Writing goes to a temporary file first and moves it over the
 * target only after the data is written and the file closed. The text form hands its bytes to the
 * same path.
 */
#include "tools/content/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace hx::tools
{
bool WriteOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    const std::filesystem::path target(path);
    std::error_code code;
    // A bare file name has no folder part, and asking for an empty folder would be an error. An
    // existing folder sets no error code, so the code is tested and not the return value.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), code);
    if (code)
    {
        error = path + ": cannot make its folder: " + code.message();
        return false;
    }
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    // An empty vector may have a null data pointer, so nothing is written for it and the result is
    // an empty file.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a failed write. Buffered bytes may reach the disk only here, so a full
    // disk can show up in this result alone.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        std::remove(temporary.c_str());
        error = path + ": write failed";
        return false;
    }
    std::filesystem::rename(temporary, target, code);
    if (code)
    {
        std::remove(temporary.c_str());
        error = path + ": cannot rename into place: " + code.message();
        return false;
    }
    return true;
}

bool WriteOutputText(const std::string& path, const std::string& text, std::string& error)
{
    return WriteOutputFile(path, std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

bool ReadInputFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
    {
        error = path + ": no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot read";
        return false;
    }
    // In blocks: a character at a time through the stream is most of a check's time in a debug build.
    bytes.clear();
    char block[1 << 16];
    // The last block is usually short: read then fails, but gcount still tells how much arrived. A
    // file of 70000 bytes comes as 65536, then 4464, then 0, which ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
    {
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
    {
        error = path + ": read error";
        return false;
    }
    return true;
}
} // namespace hx::tools
