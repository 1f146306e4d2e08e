#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hx::tools
{
// Writes a whole file through a temporary one beside it and a rename, creating the folders on the
// way, so an interrupted build never leaves a half-written picture, sound or video that a later
// incremental build would take for finished. False with the reason when any step fails; the old
// file then stays as it was.
bool WriteOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
bool WriteOutputText(const std::string& path, const std::string& text, std::string& error);
// The whole file, or false with the reason.
bool ReadInputFile(const std::string& path, std::string& bytes, std::string& error);
} // namespace hx::tools
