// hx_names: writes the names table (engine/misc/NamesTable.h), every name the game's code loads,
// as need rules for the content check (hx_content check --rules <file>).
//   hx_names <output rules.xml>
// The file is rewritten only when the table changed, so an unrelated rebuild checks nothing again.
#include "engine/misc/NamesTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace
{
// Works one character at a time, so the ampersand of an entity just added is not escaped again.
// Quotes must be escaped because the results are placed inside double-quoted attributes.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Entries are written in table order with nothing that varies between runs, so main can compare
// the text with the old file byte for byte.
std::string Rules()
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Written by hx_names from engine/misc/NamesTable.h: what the game's code loads. -->\n"
        "<content_rules>\n";
    for (const hx::names::Entry& entry : hx::names::kTable)
    {
        text += "  <need kind=\"" + std::string(hx::names::KindWord(entry.kind)) + "\" id=\"" +
                Escaped(entry.name) + "\" by=\"" + Escaped(entry.by) + "\"";
        // An empty condition leaves the attribute out instead of writing when="".
        if (entry.when[0] != 0)
            text += " when=\"" + Escaped(entry.when) + "\"";
        text += "/>\n";
    }
    return text + "</content_rules>\n";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: hx_names <output rules.xml>\n", stderr);
        return 2;
    }
    const std::filesystem::path path = argv[1];
    const std::string text = Rules();
    // Read in binary, as the file is written, so line endings compare exactly. A file that cannot
    // be opened counts as changed.
    std::ifstream old(path, std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == text)
        return 0;
    // Closed before the rename below, since some platforms refuse to replace a file that is still
    // open.
    old.close();
    std::error_code error;
    // The error is not checked here: without the folder the write below fails and reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so the finished file is what gets
        // moved.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing pushes the buffered text out, and the stream also stays failed if it never
        // opened, so one test covers both.
        if (!out.flush())
        {
            std::fprintf(stderr, "hx_names: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::fprintf(stderr, "hx_names: cannot write %s: %s\n", path.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
