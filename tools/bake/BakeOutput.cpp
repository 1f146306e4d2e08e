/*
 * File access for the bake modules, in two layers. ReadSourceFile and WriteCacheFile do the work
 * and hand back a reason on failure; SourceExists, ReadModuleSource and WriteModuleCache wrap this
 * with messages that start with the module's name and go through the BakeContext.
 * IsContainedContentPath stands apart and judges a path by its text alone.
 */
#include "tools/bake/BakeOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

namespace hx::bake
{
bool ReadSourceFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string* why)
{
    std::string reason;
    std::error_code code;
    // The type is looked at before opening, because opening a pipe could block and a folder may
    // open and fail only when read.
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status))
        reason = "no such file";
    else if (std::filesystem::is_directory(status))
        reason = "a folder, not a file";
    else if (!std::filesystem::is_regular_file(status))
        reason = "not a regular file";
    if (reason.empty())
    {
        // Plain stdio: a stream iterator would throw on a read error instead of returning false.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (file == nullptr)
            reason = std::strerror(errno);
        else
        {
            // Cleared only once the file is open, and a read error leaves the part already read,
            // so the bytes count only when the result is true.
            bytes.clear();
            unsigned char chunk[65536];
            std::size_t count = 0;
            while ((count = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0)
                bytes.insert(bytes.end(), chunk, chunk + count);
            // fread returns 0 both at the end of the file and on an error; only ferror tells them
            // apart.
            if (std::ferror(file.get()))
                reason = "read error";
        }
    }
    if (reason.empty())
        return true;
    if (why != nullptr)
        *why = reason;
    return false;
}

bool WriteCacheFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                    std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    if (code)
    {
        error = "cannot create " + path.parent_path().string() + ": " + code.message();
        return false;
    }
    // The temporary lies beside the target, so the rename stays within one folder and the old
    // cache remains until the new one is fully written.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out before the state is tested; otherwise a full disk might show
        // only when the stream closes, after the check.
        out.flush();
        if (!out)
        {
            error = "cannot write " + temporary.string();
            out.close();
            std::filesystem::remove(temporary, code);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, code);
    if (code)
    {
        // The message is built before the removal, which overwrites the same error code.
        error = "cannot replace " + path.string() + ": " + code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

bool IsContainedContentPath(std::string_view path)
{
    std::string text(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    const std::filesystem::path relative(text);
    if (text.empty() || relative.has_root_path())
        return false;
    // Resolves "." and ".." without touching the disk: "a/../b" becomes "b" and passes,
    // "a/../../b" becomes "../b" and is refused, and "a/.." becomes "." and is refused as well.
    const std::filesystem::path normal = relative.lexically_normal();
    return !normal.empty() && normal != "." && *normal.begin() != "..";
}

// Absence is reported as progress, not as a problem: on false a module has nothing to do and
// should succeed, unlike after a false from ReadModuleSource.
bool SourceExists(const BakeContext& context, const char* module, const std::filesystem::path& source)
{
    std::error_code code;
    if (std::filesystem::exists(source, code))
        return true;
    context.Report(std::string(module) + ": no " + source.string() + ", nothing to bake");
    return false;
}

bool ReadModuleSource(const BakeContext& context, const char* module, const std::filesystem::path& source,
                      std::vector<unsigned char>& bytes)
{
    std::string why;
    if (ReadSourceFile(source, bytes, &why))
        return true;
    context.ReportProblem(std::string(module) + ": cannot read " + source.string() + ": " + why);
    return false;
}

bool WriteModuleCache(const BakeContext& context, const char* module, const std::filesystem::path& target,
                      const std::vector<unsigned char>& bytes, const std::string& summary)
{
    std::string error;
    if (!WriteCacheFile(target, bytes, error))
    {
        context.ReportProblem(std::string(module) + ": " + error);
        return false;
    }
    context.Report(std::string(module) + ": wrote " + target.string() + " (" + summary + ")");
    return true;
}
} // namespace hx::bake
