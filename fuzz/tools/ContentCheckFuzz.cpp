// hx_content's check of a content folder, over arbitrary bytes: the input is a small folder, its
// files one after the other, each opened by a line "=== <path>" (the rules file "rules.xml" among
// them). Every check the rules name reads its files from there (the clip bounds, the interface
// areas, the decoys, the instructions and whatever check a rules file gains later), so one target
// covers every reader of the check. Whatever it is given, the check ends, and a failed run names at
// least one problem.
#include "tools/content/ContentCheck.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace
{
std::filesystem::path Scratch()
{
    static const std::filesystem::path folder = []
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hx-content-check-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            __builtin_trap();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A path inside the folder: relative, without "..", not empty.
bool SafePath(std::string_view path)
{
    if (path.empty() || path.size() > 200 || path.front() == '/')
        return false;
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    return !normal.empty() && *normal.begin() != ".." && normal.string().find("..") == std::string::npos;
}

void WriteFiles(const std::filesystem::path& folder, std::string_view input)
{
    constexpr std::string_view kMark = "=== ";
    std::size_t at = input.find(kMark);
    while (at != std::string_view::npos)
    {
        const std::size_t nameEnd = input.find('\n', at);
        if (nameEnd == std::string_view::npos)
            return;
        const std::string_view path = input.substr(at + kMark.size(), nameEnd - at - kMark.size());
        std::size_t next = input.find(kMark, nameEnd + 1);
        const std::string_view bytes =
            input.substr(nameEnd + 1, (next == std::string_view::npos ? input.size() : next) - nameEnd - 1);
        if (SafePath(path))
        {
            const std::filesystem::path file = folder / std::filesystem::path(path).lexically_normal();
            std::error_code error;
            std::filesystem::create_directories(file.parent_path(), error);
            std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        }
        at = next;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = Scratch();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
    WriteFiles(folder, std::string_view(reinterpret_cast<const char*>(data), size));
    hx::tools::CContentCheck check({folder.string()});
    const bool passed = check.Run({(folder / "rules.xml").string()});
    if (!passed && check.GetProblems().empty())
        __builtin_trap();
    return 0;
}
