// hx_names: writes the names table (engine/misc/NamesTable.h), every name the game's code loads,
// as need rules for the content check (hx_content check --rules <file>); or checks that the code
// still loads every name the table lists, so the content is never held to a name nothing loads.
//   hx_names <output rules.xml>
//   hx_names --unused <source root>
// The rules file is rewritten only when the table changed, so an unrelated rebuild checks nothing
// again.
#include "engine/misc/NamesTable.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace
{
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
        if (entry.when[0] != 0)
            text += " when=\"" + Escaped(entry.when) + "\"";
        text += "/>\n";
    }
    return text + "</content_rules>\n";
}
} // namespace

// One source file of the code, its comments left out: the texts of its string literals, its decimal
// integer literals, and the rest with every literal's text emptied, for reading its constructions.
struct Source
{
    std::filesystem::path path;
    std::vector<std::string> texts;
    std::set<std::string> numbers;
    std::string code;
};

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

Source Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Source source;
    source.path = path;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n)
    {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/')
        {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*')
        {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
            continue;
        }
        if (c == 'R' && i + 1 < n && text[i + 1] == '"' && (i == 0 || !IsWordChar(text[i - 1])))
        {
            const std::size_t open = text.find('(', i + 2);
            if (open == std::string::npos)
                break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = text.find(close, open + 1);
            i = end == std::string::npos ? n : end + close.size();
            source.code += "\"\"";
            continue;
        }
        if (c == '"' || c == '\'')
        {
            std::string literal;
            ++i;
            while (i < n && text[i] != c)
            {
                if (text[i] == '\\' && i + 1 < n)
                    literal += text[i++];
                literal += text[i++];
            }
            ++i;
            if (c == '"')
            {
                source.texts.push_back(literal);
                source.code += "\"" + literal + "\"";
            }
            else
                source.code += "' '";
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 &&
            (i == 0 || (!IsWordChar(text[i - 1]) && text[i - 1] != '.')))
        {
            std::size_t end = i;
            while (end < n && std::isdigit(static_cast<unsigned char>(text[end])) != 0)
                ++end;
            if (end == n || (!IsWordChar(text[end]) && text[end] != '.'))
                source.numbers.insert(text.substr(i, end - i));
            source.code += text.substr(i, end - i);
            i = end;
            continue;
        }
        source.code += c;
        ++i;
    }
    return source;
}

// The value of an integer constant of that name (its last part after "::"), as the code defines it
// ("kName = 12;"): in the file that uses it or its header first, then anywhere; -1 when none.
long Constant(const std::vector<Source>& sources, const Source& user, std::string name)
{
    const std::size_t colons = name.rfind("::");
    if (colons != std::string::npos)
        name = name.substr(colons + 2);
    const auto find = [&name](const Source& source) -> long
    {
        for (std::size_t at = source.code.find(name); at != std::string::npos;
             at = source.code.find(name, at + 1))
        {
            if ((at > 0 && IsWordChar(source.code[at - 1])) || IsWordChar(source.code[at + name.size()]))
                continue;
            std::size_t i = at + name.size();
            while (i < source.code.size() && std::isspace(static_cast<unsigned char>(source.code[i])) != 0)
                ++i;
            if (i >= source.code.size() || source.code[i] != '=' || source.code[i + 1] == '=')
                continue;
            ++i;
            while (i < source.code.size() && std::isspace(static_cast<unsigned char>(source.code[i])) != 0)
                ++i;
            std::size_t end = i;
            while (end < source.code.size() &&
                   std::isdigit(static_cast<unsigned char>(source.code[end])) != 0)
                ++end;
            if (end > i)
                return std::stol(source.code.substr(i, end - i));
        }
        return -1;
    };
    std::filesystem::path header = user.path;
    header.replace_extension(".h");
    for (const Source& source : sources)
        if (source.path == user.path || source.path == header)
            if (const long value = find(source); value >= 0)
                return value;
    for (const Source& source : sources)
        if (const long value = find(source); value >= 0)
            return value;
    return -1;
}

// The arguments of every names::Family the code makes, as written: its first name (a literal's
// text or a constant's name) and its count (a number or a constant's name).
struct FamilyUse
{
    const Source* source;
    std::string first;
    bool firstIsText;
    std::string count;
};

std::vector<FamilyUse> Families(const std::vector<Source>& sources)
{
    std::vector<FamilyUse> uses;
    for (const Source& source : sources)
    {
        const std::string& code = source.code;
        for (std::size_t at = code.find("Family"); at != std::string::npos; at = code.find("Family", at + 1))
        {
            // Family itself, StringFamily or ImageFamily; not a word that only ends so.
            const std::string_view before = std::string_view(code).substr(0, at);
            if (!before.empty() && IsWordChar(before.back()) && !before.ends_with("String") &&
                !before.ends_with("Image"))
                continue;
            std::size_t i = at + 6;
            if (i < code.size() && code[i] == '<')
                i = code.find('>', i) + 1;
            while (i < code.size() &&
                   (std::isspace(static_cast<unsigned char>(code[i])) != 0 || IsWordChar(code[i])))
                ++i;
            if (i >= code.size() || (code[i] != '(' && code[i] != '{'))
                continue;
            const std::size_t close = code.find_first_of(")}", i + 1);
            if (close == std::string::npos)
                continue;
            const std::string arguments = code.substr(i + 1, close - i - 1);
            const std::size_t comma = arguments.find(',');
            if (comma == std::string::npos || arguments.find(',', comma + 1) != std::string::npos)
                continue;
            const auto trim = [](std::string text)
            {
                const std::size_t from = text.find_first_not_of(" \t\r\n");
                const std::size_t to = text.find_last_not_of(" \t\r\n");
                return from == std::string::npos ? std::string() : text.substr(from, to - from + 1);
            };
            std::string first = trim(arguments.substr(0, comma));
            const bool isText = first.size() >= 2 && first.front() == '"' && first.back() == '"';
            if (isText)
                first = first.substr(1, first.size() - 2);
            const std::string count = trim(arguments.substr(comma + 1));
            if (first.empty() || count.empty() || !(isText || IsWordChar(first.front())))
                continue;
            uses.push_back({&source, first, isText, count});
        }
    }
    return uses;
}

// The entries of the table that no code loads: a name is loaded when the code writes it (a
// picture's, a sound's name as a literal, a text's id as a number), when it lies in the run of a
// family the code makes (first name and count), or when it begins with a literal of a file that
// puts names together as it runs (names::Find of that kind).
int ReportUnused(const std::filesystem::path& root)
{
    std::vector<Source> sources;
    for (const char* folder : {"engine", "game", "qe"})
    {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(root / folder, error), end; !error && it != end;
             it.increment(error))
        {
            const std::filesystem::path& path = it->path();
            const std::string extension = path.extension().string();
            if ((extension == ".h" || extension == ".cpp") && path.filename() != "NamesTable.h" &&
                path.filename() != "CodeName.h")
                sources.push_back(Read(path));
        }
    }
    if (sources.empty())
    {
        std::fprintf(stderr, "hx_names: no sources under %s\n", root.c_str());
        return 1;
    }
    constexpr std::size_t size = std::size(hx::names::kTable);
    std::vector<bool> used(size, false);
    std::set<std::string> texts;
    std::set<std::string> numbers;
    std::map<hx::names::Kind, std::vector<std::string>> prefixes;
    const std::pair<hx::names::Kind, const char*> finders[] = {
        {hx::names::Kind::Image, "Find<names::Kind::Image>"},
        {hx::names::Kind::Sound, "Find<names::Kind::Sound>"},
        {hx::names::Kind::Clip, "Find<names::Kind::Clip>"},
        {hx::names::Kind::Font, "Find<names::Kind::Font>"},
        {hx::names::Kind::File, "Find<names::Kind::File>"},
        {hx::names::Kind::Particle, "Find<names::Kind::Particle>"}};
    for (const Source& source : sources)
    {
        texts.insert(source.texts.begin(), source.texts.end());
        numbers.insert(source.numbers.begin(), source.numbers.end());
        for (const auto& [kind, call] : finders)
            if (source.code.find(call) != std::string::npos)
                for (const std::string& text : source.texts)
                    if (!text.empty())
                        prefixes[kind].push_back(text);
    }
    int failures = 0;
    for (const FamilyUse& family : Families(sources))
    {
        const long count = std::isdigit(static_cast<unsigned char>(family.count.front())) != 0
                               ? std::stol(family.count)
                               : Constant(sources, *family.source, family.count);
        std::string first = family.first;
        if (!family.firstIsText)
        {
            const long id = Constant(sources, *family.source, first);
            first = id >= 0 ? std::to_string(id) : std::string();
        }
        std::size_t at = 0;
        while (at < size && first != hx::names::kTable[at].name)
            ++at;
        if (count <= 0 || at == size)
        {
            std::fprintf(stderr, "hx_names: %s: a family of \"%s\", %s names, that the table does not hold\n",
                         family.source->path.c_str(), family.first.c_str(), family.count.c_str());
            ++failures;
            continue;
        }
        for (std::size_t i = at; i < at + std::size_t(count) && i < size; ++i)
            used[i] = true;
    }
    for (std::size_t i = 0; i < size; ++i)
    {
        const hx::names::Entry& entry = hx::names::kTable[i];
        const std::string name = entry.name;
        if (entry.kind == hx::names::Kind::String ? numbers.count(name) != 0 : texts.count(name) != 0)
            used[i] = true;
        for (const std::string& prefix : prefixes[entry.kind])
            if (!used[i] && name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
                used[i] = true;
        if (used[i])
            continue;
        std::fprintf(stderr,
                     "hx_names: engine/misc/NamesTable.h lists the %s \"%s\" (%s), which no code loads\n",
                     std::string(hx::names::KindWord(entry.kind)).c_str(), entry.name, entry.by);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--unused")
        return ReportUnused(argv[2]);
    if (argc != 2)
    {
        std::fputs("usage: hx_names <output rules.xml>\n       hx_names --unused <source root>\n", stderr);
        return 2;
    }
    const std::filesystem::path path = argv[1];
    const std::string text = Rules();
    std::ifstream old(path, std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == text)
        return 0;
    old.close();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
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
