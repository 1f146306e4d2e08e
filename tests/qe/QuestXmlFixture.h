#pragma once

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "qe/SceneDataBuilder.h"
#include "qe/ScriptDataBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qe::test
{
// A quest document around body (the children of the top element).
inline std::string QuestXml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest>\n" + body + "</quest>\n";
}

// The quest file the real holders read: "properties/quest.xml" in the work folder.
inline void WriteQuestFile(const std::string& xml)
{
    std::filesystem::create_directories("properties");
    std::ofstream("properties/quest.xml", std::ios::binary).write(xml.data(), std::streamsize(xml.size()));
}

inline std::vector<unsigned char> BuildScenes(const std::string& xml)
{
    hx::core::CSettingsGroup root;
    EXPECT_TRUE(hx::CSettings::LoadXmlBuffer(root, xml.data(), xml.size(), "quest.xml"));
    return CSceneDataBuilder::Build(root);
}

inline std::vector<unsigned char> BuildScripts(const std::string& xml)
{
    hx::core::CSettingsGroup root;
    EXPECT_TRUE(hx::CSettings::LoadXmlBuffer(root, xml.data(), xml.size(), "quest.xml"));
    return CScriptDataBuilder::Build(root);
}

inline std::uint32_t WordAt(const std::vector<unsigned char>& image, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, image.data() + at, 4);
    return value;
}

inline float FloatAt(const std::vector<unsigned char>& image, std::size_t at)
{
    float value = 0;
    std::memcpy(&value, image.data() + at, 4);
    return value;
}

// The text of the 96-byte key at, as far as its length field says.
inline std::string KeyAt(const std::vector<unsigned char>& image, std::size_t at)
{
    const std::size_t length = image[at] | (image[at + 1] << 8);
    return std::string(reinterpret_cast<const char*>(image.data() + at + 8), length);
}
} // namespace qe::test
