#include "tools/bake/BakeOutput.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace hx::bake
{
bool ReadSourceFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
        error = "cannot replace " + path.string() + ": " + code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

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
    if (ReadSourceFile(source, bytes))
        return true;
    context.Report(std::string(module) + ": cannot read " + source.string());
    return false;
}

bool WriteModuleCache(const BakeContext& context, const char* module, const std::filesystem::path& target,
                      const std::vector<unsigned char>& bytes, const std::string& summary)
{
    std::string error;
    if (!WriteCacheFile(target, bytes, error))
    {
        context.Report(std::string(module) + ": " + error);
        return false;
    }
    context.Report(std::string(module) + ": wrote " + target.string() + " (" + summary + ")");
    return true;
}
} // namespace hx::bake
