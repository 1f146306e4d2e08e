#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hx::bake
{
// Reads a whole source file; false when it does not exist or cannot be read.
bool ReadSourceFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes);

// Writes bytes to path through a temporary file in the same folder that is renamed over the old
// one, creating the folder if needed, so a failed bake never leaves a half-written cache. False with
// the reason in error.
bool WriteCacheFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                    std::string& error);
} // namespace hx::bake
