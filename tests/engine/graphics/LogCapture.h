#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hx::test
{

// Opens the process log in the test's work folder and reads back what was written.
class CLogCapture
{
public:
    explicit CLogCapture(const char* name = "capture.hxlog") : m_Path(std::filesystem::current_path() / name)
    {
        const std::u16string wide = m_Path.u16string();
        CLog::Instance().Open(WString(wide.begin(), wide.end()));
    }
    ~CLogCapture() { CLog::Instance().Close(); }

    std::string Text() const
    {
        CLog::Instance().Flush();
        std::ifstream in(m_Path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    std::filesystem::path m_Path;
};

} // namespace hx::test
