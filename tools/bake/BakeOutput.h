#pragma once

#include "tools/bake/BakeModule.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hx::bake
{
// Reads a whole source file; false when it does not exist, is not a regular file (a folder where a
// file should be) or cannot be read, with the reason in why when given. Never throws.
bool ReadSourceFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes,
                    std::string* why = nullptr);

// Writes bytes to path through a temporary file in the same folder that is renamed over the old
// one, creating the folder if needed, so a failed bake never leaves a half-written cache. False with
// the reason in error.
bool WriteCacheFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                    std::string& error);

// Whether a path named by content ("fonts/body.xml", either separator) stays inside the folder it
// is relative to: false for an empty or absolute path and for one that climbs out with "..".
// Caches named after such paths would be written outside the output folder.
bool IsContainedContentPath(std::string_view path);

// The steps most modules share, each reporting through the context as "<module>: ...".
// False, reporting "no <source>, nothing to bake", when the source does not exist.
bool SourceExists(const BakeContext& context, const char* module, const std::filesystem::path& source);
// ReadSourceFile, reporting "cannot read <source>: <why>" as a problem when it fails.
bool ReadModuleSource(const BakeContext& context, const char* module, const std::filesystem::path& source,
                      std::vector<unsigned char>& bytes);
// WriteCacheFile, reporting "wrote <target> (<summary>)" or, as a problem, why it failed.
bool WriteModuleCache(const BakeContext& context, const char* module, const std::filesystem::path& target,
                      const std::vector<unsigned char>& bytes, const std::string& summary);
} // namespace hx::bake
