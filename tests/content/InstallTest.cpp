// The game installed as a player gets it: `cmake --install` of a built tree into a prefix of the
// test's own, and the tree's Debian package. The installed files are exactly the layout (the
// program, the engine library where the tree shares one, the built content folder, the menu entry,
// the icons and the software centres' metadata) and pass the desktop's validators; the installed
// program, started with no argument from a prefix that has since moved, finds its game, draws the
// first logo and quits on SIGTERM having written only its user folder; the package holds the same
// layout under /usr with the program in /usr/games.
//
// The tree is this build's unless HX_INSTALL_TREE names another; HX_PACKAGE names a package made
// from that tree (CI's Release package), whose dependencies are then checked in full: that every
// library its programs link comes from a package it depends on, and that it installs here.
#include "engine/misc/imagelib/ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace hx
{
namespace
{
namespace fs = std::filesystem;

const char* const kIcons[] = {"48x48", "128x128", "256x256"};

fs::path Tree()
{
    const char* tree = std::getenv("HX_INSTALL_TREE");
    return fs::absolute(tree != nullptr && *tree != 0 ? fs::path(tree) : fs::path(HX_BINARY_DIR));
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct ProcessRun
{
    int status = -1; // the exit status; 128 + the signal for one killed; -1 when it did not end in time
    std::string out;
    std::string err;
};

// A child process with these arguments (the program looked up on PATH), this environment added to
// the test's own, in this folder; its output caught in files beside the test.
pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
            const fs::path& folder = {})
{
    const fs::path out = fs::absolute("run.out");
    const fs::path err = fs::absolute("run.err");
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    for (const std::string& pair : environment)
    {
        const std::size_t equals = pair.find('=');
        ::setenv(pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str(), 1);
    }
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        ::_exit(126);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

int WaitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    do
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

// Ends a child that a failed check left running.
struct CChild
{
    pid_t pid;
    ~CChild()
    {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
};

ProcessRun RunToEnd(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {})
{
    const pid_t pid = Start(arguments, environment);
    CChild guard{pid};
    ProcessRun run;
    run.status = WaitFor(pid, std::chrono::seconds(300));
    run.out = ReadAll("run.out");
    run.err = ReadAll("run.err");
    return run;
}

std::string Describe(const ProcessRun& run)
{
    return "status " + std::to_string(run.status) + "\n" + run.out + run.err;
}

// A fresh folder beside the test, by name.
fs::path Fresh(const std::string& name)
{
    const fs::path folder = fs::absolute(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A folder of the test's that holds a copy of the whole game: gone when the test passes, kept to
// look at when it fails.
struct CScratch
{
    fs::path path;
    ~CScratch()
    {
        std::error_code error;
        if (!path.empty() && !::testing::Test::HasFailure())
            fs::remove_all(path, error);
    }
};

fs::path Install(const std::string& name)
{
    const fs::path prefix = fs::absolute(name);
    fs::remove_all(prefix);
    const ProcessRun run = RunToEnd({HX_CMAKE, "--install", Tree().string(), "--prefix", prefix.string()});
    EXPECT_EQ(run.status, 0) << Describe(run);
    return prefix;
}

// Every file under root (not the folders), by its path from root.
std::set<std::string> FilesUnder(const fs::path& root)
{
    std::set<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error))
        if (!it->is_directory())
            files.insert(it->path().lexically_relative(root).string());
    return files;
}

bool TreeSharesTheEngine()
{
    return ReadAll(Tree() / "CMakeCache.txt").find("\nHX_SHARED_ENGINE:BOOL=ON\n") != std::string::npos;
}

// The layout an install makes, from what the tree built: the program in programFolder, the shared
// engine where the tree links one, every file of the built content folder, the desktop's files.
std::set<std::string> ExpectedLayout(const std::string& programFolder)
{
    std::set<std::string> layout{programFolder + "/hxgame", "share/applications/" HX_GAME_ID ".desktop",
                                 "share/metainfo/" HX_GAME_ID ".metainfo.xml"};
    if (TreeSharesTheEngine())
        layout.insert(HX_INSTALLED_LIBRARIES "/libhx_shared.so");
    for (const std::string& file : FilesUnder(Tree() / "content" / "sample"))
        layout.insert(HX_INSTALLED_CONTENT "/" + file);
    for (const char* size : kIcons)
        layout.insert(std::string("share/icons/hicolor/") + size + "/apps/" HX_GAME_ID ".png");
    return layout;
}

std::string Differences(const std::set<std::string>& expected, const std::set<std::string>& found)
{
    std::string text;
    for (const std::string& file : expected)
        if (found.count(file) == 0)
            text += "  missing: " + file + "\n";
    for (const std::string& file : found)
        if (expected.count(file) == 0)
            text += "  not in the layout: " + file + "\n";
    return text;
}

// The keys of a desktop entry's main group.
std::map<std::string, std::string> DesktopKeys(const fs::path& entry)
{
    std::map<std::string, std::string> keys;
    for (const std::string& line : Lines(ReadAll(entry)))
    {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && line[0] != '#')
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

std::string XmlText(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    return text;
}

// The game's title as its window shows it: game.xml's window_title with its $<id> references
// resolved in this string table.
std::string GameTitle(const fs::path& strings)
{
    const std::string identity = ReadAll(fs::path(HX_SOURCE_DIR) / "content/sample/game.xml");
    std::smatch title;
    EXPECT_TRUE(std::regex_search(identity, title, std::regex("window_title=\"([^\"]*)\"")));
    const std::string table = ReadAll(strings);
    std::string text = title[1];
    std::smatch reference;
    while (std::regex_search(text, reference, std::regex("\\$([0-9]+)")))
    {
        std::smatch string;
        const bool found =
            std::regex_search(table, string, std::regex("<s id=\"" + reference[1].str() + "\">([^<]*)</s>"));
        EXPECT_TRUE(found) << strings << " lacks string " << reference[1];
        text.replace(std::size_t(reference.position(0)), std::size_t(reference.length(0)),
                     found ? XmlText(string[1]) : std::string());
    }
    return text;
}

// The validators' verdicts; infos and pedantic notes are not faults, warnings are.
void ExpectTheValidatorsPass(const fs::path& entry, const fs::path& metainfo)
{
    const ProcessRun desktop = RunToEnd({"desktop-file-validate", entry.string()});
    EXPECT_EQ(desktop.status, 0) << Describe(desktop);
    EXPECT_EQ(desktop.out + desktop.err, "") << "no warning or hint either";
    const ProcessRun appstream = RunToEnd({"appstreamcli", "validate", "--no-net", metainfo.string()});
    EXPECT_EQ(appstream.status, 0) << Describe(appstream);
    for (const std::string& line : Lines(appstream.out + appstream.err))
        EXPECT_TRUE(line.rfind("W:", 0) != 0 && line.rfind("E:", 0) != 0) << line;
}

TEST(Install, PutsExactlyTheLayoutUnderThePrefixWithTheBuiltContentAsItIs)
{
    const fs::path prefix = Install("prefix-layout");
    const CScratch scratch{prefix};
    const std::set<std::string> found = FilesUnder(prefix);
    // Outside /usr and /usr/local the program goes where the prefix's users find programs.
    const std::set<std::string> expected = ExpectedLayout("bin");
    EXPECT_EQ(found, expected) << Differences(expected, found);
    for (const std::string& file : FilesUnder(Tree() / "content" / "sample"))
    {
        const fs::path built = Tree() / "content" / "sample" / file;
        const fs::path installed = prefix / HX_INSTALLED_CONTENT / file;
        EXPECT_TRUE(fs::exists(installed) && fs::file_size(installed) == fs::file_size(built)) << file;
    }
    EXPECT_TRUE((fs::status(prefix / "bin/hxgame").permissions() & fs::perms::owner_exec) != fs::perms::none);
    // Each icon is drawn at the size its folder says.
    for (const char* size : kIcons)
    {
        const std::string png = ReadAll(prefix / "share/icons/hicolor" / size / "apps" / HX_GAME_ID ".png");
        ASSERT_GE(png.size(), 24u) << size;
        const auto word = [&](std::size_t at)
        {
            return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
                   (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
        };
        EXPECT_EQ(png.substr(1, 3), "PNG") << size;
        EXPECT_EQ(std::to_string(word(16)) + "x" + std::to_string(word(20)), size);
    }
}

TEST(Install, TheMenuEntryAndTheMetadataPassTheValidatorsAndNameTheInstalledGame)
{
    const fs::path prefix = Install("prefix-desktop");
    const CScratch scratch{prefix};
    const fs::path entry = prefix / "share/applications/" HX_GAME_ID ".desktop";
    const fs::path metainfo = prefix / "share/metainfo/" HX_GAME_ID ".metainfo.xml";
    ExpectTheValidatorsPass(entry, metainfo);

    std::map<std::string, std::string> keys = DesktopKeys(entry);
    EXPECT_EQ(keys["Exec"], (prefix / "bin/hxgame").string()) << "the menu starts the program just installed";
    EXPECT_EQ(keys["Icon"], HX_GAME_ID);
    EXPECT_EQ(keys["Categories"], "Game;AdventureGame;");
    const fs::path content = fs::path(HX_SOURCE_DIR) / "content/sample";
    EXPECT_EQ(keys["Name"], GameTitle(content / "properties/strings.xml"));
    const std::string xml = ReadAll(metainfo);
    EXPECT_NE(xml.find("<name>" + keys["Name"] + "</name>"), std::string::npos);
    for (const fs::directory_entry& language : fs::directory_iterator(content / "!langs"))
    {
        const std::string code = language.path().filename().string();
        const std::string name = GameTitle(language.path() / "properties/strings.xml");
        EXPECT_EQ(keys["Name[" + code + "]"], name) << code;
        EXPECT_NE(xml.find("<name xml:lang=\"" + code + "\">" + name + "</name>"), std::string::npos) << code;
    }
    EXPECT_FALSE(keys["Name[de]"].empty()) << "the German name is there";
    EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" HX_GAME_ID ".desktop</launchable>"),
              std::string::npos);
    // The screenshots are the README's pictures, every one a picture the repository holds.
    const std::string readme = ReadAll(fs::path(HX_SOURCE_DIR) / "README.md");
    const std::regex image("<image>[^<]*/(docs/screenshots/[^<]+)</image>");
    std::size_t screenshots = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), image); it != std::sregex_iterator(); ++it)
    {
        const std::string picture = (*it)[1];
        EXPECT_TRUE(fs::is_regular_file(fs::path(HX_SOURCE_DIR) / picture)) << picture;
        EXPECT_NE(readme.find("](" + picture + ")"), std::string::npos) << picture;
        ++screenshots;
    }
    EXPECT_GT(screenshots, 0u);
}

// The path, size and time of everything under root, to see that nothing there was written.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& root)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error))
    {
        const bool folder = it->is_directory();
        entries[it->path().lexically_relative(root).string()] = {folder ? 0 : it->file_size(error),
                                                                 it->last_write_time(error)};
    }
    return entries;
}

// A picture the program presented (the probe's PPM), 8 bits per channel.
struct Frame
{
    int width = 0;
    int height = 0;
    std::string rgb;
};

Frame ReadFrame(const fs::path& path)
{
    Frame frame;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int depth = 0;
    in >> magic >> frame.width >> frame.height >> depth;
    in.get();
    if (magic != "P6" || depth != 255 || frame.width <= 0 || frame.height <= 0)
        return {};
    frame.rgb.resize(std::size_t(frame.width) * std::size_t(frame.height) * 3);
    in.read(frame.rgb.data(), std::streamsize(frame.rgb.size()));
    return in ? frame : Frame{};
}

class CPlainFiles : public misc::imagelib::CFileViewSource
{
public:
    bool MapFile(std::string_view path, misc::imagelib::FileView& view) override
    {
        m_Bytes = ReadAll(fs::path(path));
        view.m_Data = reinterpret_cast<const std::uint8_t*>(m_Bytes.data());
        view.m_Size = m_Bytes.size();
        return !m_Bytes.empty();
    }
    void UnmapFile(const misc::imagelib::FileView&) override {}

private:
    std::string m_Bytes;
};

// Where the 1280 x 800 design lies in a frame: over all of it, or centred at the largest scale that
// fits with black bars beside it, as the player's settings choose.
struct View
{
    double x, y, width, height;
};

View DesignView(const Frame& frame, bool keepAspect)
{
    if (!keepAspect)
        return {0, 0, double(frame.width), double(frame.height)};
    const double scale = std::min(frame.width / 1280.0, frame.height / 800.0);
    return {(frame.width - 1280.0 * scale) / 2, (frame.height - 800.0 * scale) / 2, 1280.0 * scale,
            800.0 * scale};
}

// How far the frame is from the picture drawn over the design: the mean difference per channel
// over a grid of points, black outside the design, after the picture is scaled by the brightness
// of the fade the frame was caught in (given in fade).
double DistanceFromPicture(const Frame& frame, const ImageBuffer& logo, const View& view, double& fade)
{
    std::vector<std::pair<double, double>> samples; // (seen, drawn at full brightness)
    for (int y = 2; y < frame.height; y += 6)
        for (int x = 2; x < frame.width; x += 6)
        {
            const double dx = (x - view.x) * 1280.0 / view.width;
            const double dy = (y - view.y) * 800.0 / view.height;
            const bool inside = dx >= 0 && dy >= 0 && dx < 1280 && dy < 800;
            const std::uint32_t argb =
                inside ? logo.m_Pixels[std::size_t(dy) * logo.m_Width + std::size_t(dx)] : 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                samples.push_back(
                    {double(std::uint8_t(
                         frame.rgb[(std::size_t(y) * std::size_t(frame.width) + std::size_t(x)) * 3 +
                                   std::size_t(c)])),
                     double((argb >> (16 - 8 * c)) & 255)});
        }
    double seen = 0;
    double drawn = 0;
    for (const auto& [s, d] : samples)
    {
        seen += s;
        drawn += d;
    }
    fade = drawn > 0 ? seen / drawn : 0;
    double difference = 0;
    for (const auto& [s, d] : samples)
        difference += std::abs(s - d * fade);
    return samples.empty() ? 1e9 : difference / double(samples.size());
}

// Whether the frame shows the picture, stretched or letterboxed, caught near its full brightness.
void ExpectFrameShows(const Frame& frame, const fs::path& picture)
{
    CPlainFiles files;
    ImageBuffer logo;
    ASSERT_TRUE(misc::imagelib::DecodeImageFile(files, picture.string(), logo)) << picture;
    ASSERT_EQ(logo.m_Width, 1280u);
    ASSERT_EQ(logo.m_Height, 800u);
    ASSERT_GT(frame.width, 0);
    double best = 1e9;
    double fade = 0;
    for (const bool keepAspect : {false, true})
    {
        double brightness = 0;
        const double distance = DistanceFromPicture(frame, logo, DesignView(frame, keepAspect), brightness);
        if (distance < best)
        {
            best = distance;
            fade = brightness;
        }
    }
    EXPECT_LT(best, 4.0) << "of 255 per channel, from " << picture;
    EXPECT_GT(fade, 0.8) << "the frame was caught near the picture's full brightness";
}

TEST(Install, TheInstalledGameStartsFromAMovedPrefixDrawsItsFirstPictureAndWritesOnlyItsUserFolder)
{
    const fs::path installed = Install("prefix-play");
    const fs::path prefix = fs::absolute("prefix-play-moved");
    fs::remove_all(prefix);
    fs::rename(installed, prefix);
    const CScratch scratch{prefix};
    const fs::path home = Fresh("play-home");
    const fs::path temporary = Fresh("play-tmp");
    const fs::path folder = Fresh("play-folder");
    const fs::path runtime = Fresh("play-run");
    const fs::path xdg = Fresh("play-xdg");
    const fs::path frame = fs::absolute("first-picture.ppm");
    fs::remove(frame);
    const auto prefixBefore = Snapshot(prefix);
    const auto folderBefore = Snapshot(folder);

    // Headless as every game test runs: SDL's offscreen driver, no sound device or server.
    const pid_t game =
        Start({(prefix / "bin/hxgame").string()},
              {"HOME=" + home.string(), "TMPDIR=" + temporary.string(), "XDG_DATA_HOME=" + xdg.string(),
               "XDG_RUNTIME_DIR=" + runtime.string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
               "ALSOFT_DRIVERS=null", "LP_NUM_THREADS=0", "PULSE_SERVER=unix:/nonexistent/hx-no-sound-server",
               "LSAN_OPTIONS=detect_leaks=0", "LD_PRELOAD=" HX_FRAME_PROBE_LIBRARY,
               "HX_FRAME_PROBE=" + frame.string()},
              folder);
    ASSERT_GT(game, 0);
    CChild guard{game};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(frame) && std::chrono::steady_clock::now() < end &&
           WaitFor(game, std::chrono::seconds(0)) == -1)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(frame)) << "the first logo faded in and out\n" << ReadAll("run.err");
    ASSERT_EQ(::kill(game, SIGTERM), 0);
    EXPECT_EQ(WaitFor(game, std::chrono::seconds(60)), 0) << ReadAll("run.err");

    // The first picture of the installed game: its first logo.
    ExpectFrameShows(ReadFrame(frame), prefix / HX_INSTALLED_CONTENT / "branch/logo1.png");

    // The user folder is the one the game's game.xml names, and the start wrote its profile there.
    const std::string identity = ReadAll(prefix / HX_INSTALLED_CONTENT / "game.xml");
    std::smatch company;
    std::smatch product;
    ASSERT_TRUE(std::regex_search(identity, company, std::regex("company=\"([^\"]*)\"")));
    ASSERT_TRUE(std::regex_search(identity, product, std::regex("product=\"([^\"]*)\"")));
    const fs::path user = xdg / company[1].str() / product[1].str();
    EXPECT_TRUE(fs::is_regular_file(user / "saves/settings.xml")) << "quitting writes the settings";
    std::size_t profiles = 0;
    for (const std::string& file : FilesUnder(user / "saves"))
        profiles += fs::path(file).extension() == ".prf" ? 1 : 0;
    EXPECT_EQ(profiles, 1u);
    for (const std::string& file : FilesUnder(xdg))
        EXPECT_EQ(file.rfind(user.lexically_relative(xdg).string() + "/", 0), 0u) << file;

    EXPECT_TRUE(Snapshot(prefix) == prefixBefore) << "nothing is written into the installed game";
    EXPECT_TRUE(Snapshot(folder) == folderBefore) << "nor into the folder it was started in";
    EXPECT_EQ(FilesUnder(home), std::set<std::string>{}) << "nor the home folder";
    EXPECT_EQ(FilesUnder(temporary), std::set<std::string>{}) << "nor the temporary folder";
    for (const std::string& file : FilesUnder(runtime))
        EXPECT_NE(file.find("MutexHX"), std::string::npos)
            << "the runtime folder holds only the instance lock: " << file;
}

// The names of a package relation field, without versions, architectures and alternatives' bars.
std::set<std::string> RelationNames(const std::string& field)
{
    std::set<std::string> names;
    std::size_t at = 0;
    while (at < field.size())
    {
        at = field.find_first_not_of(" \t\n,|", at);
        if (at == std::string::npos)
            break;
        const std::size_t end = field.find_first_of(" \t\n,|(:", at);
        names.insert(field.substr(at, end - at));
        at = field.find_first_of(",|", end);
    }
    return names;
}

std::vector<std::string> ListedPackages()
{
    std::vector<std::string> packages;
    for (std::string line : Lines(ReadAll(fs::path(HX_SOURCE_DIR) / "debian-packages.txt")))
    {
        line = line.substr(0, line.find('#'));
        line.erase(std::remove_if(line.begin(), line.end(), ::isspace), line.end());
        if (!line.empty())
            packages.push_back(line);
    }
    return packages;
}

// Every installed package that the listed ones lead to through their dependencies.
std::set<std::string> ReachedFrom(const std::vector<std::string>& listed)
{
    const ProcessRun query =
        RunToEnd({"dpkg-query", "-W", "-f", "${Package}\\t${Pre-Depends}, ${Depends}\\n"});
    EXPECT_EQ(query.status, 0) << Describe(query);
    std::map<std::string, std::set<std::string>> graph;
    for (const std::string& line : Lines(query.out))
        graph[line.substr(0, line.find('\t'))] = RelationNames(line.substr(line.find('\t') + 1));
    std::set<std::string> reached;
    std::vector<std::string> open(listed.begin(), listed.end());
    while (!open.empty())
    {
        const std::string package = open.back();
        open.pop_back();
        if (!reached.insert(package).second)
            continue;
        for (const std::string& next : graph[package])
            open.push_back(next);
    }
    return reached;
}

// The package a library file belongs to, as dpkg knows it (the /usr-merged path tried both ways).
std::string OwnerOf(const fs::path& library)
{
    std::vector<std::string> paths{library.string(), fs::canonical(library).string()};
    for (const std::string& path : std::vector<std::string>(paths))
        paths.push_back(path.rfind("/usr/", 0) == 0 ? path.substr(4) : "/usr" + path);
    for (const std::string& path : paths)
    {
        const ProcessRun owner = RunToEnd({"dpkg-query", "-S", path});
        if (owner.status == 0)
            return owner.out.substr(0, owner.out.find_first_of(":,"));
    }
    return {};
}

// What the dynamic loader finds for each library a program or library of the package links
// (an empty path for one it does not find).
std::map<std::string, fs::path> LinkedLibraries(const fs::path& elf)
{
    std::map<std::string, fs::path> found;
    for (const std::string& line : Lines(RunToEnd({"ldd", elf.string()}).out))
    {
        const std::size_t arrow = line.find(" => ");
        if (arrow == std::string::npos)
            continue;
        const std::size_t name = line.find_first_not_of(" \t");
        const std::size_t end = line.find(" (", arrow);
        found[line.substr(name, arrow - name)] = line.substr(arrow + 4, end - arrow - 4);
    }
    std::map<std::string, fs::path> libraries;
    for (const std::string& line : Lines(RunToEnd({"readelf", "--dynamic", elf.string()}).out))
    {
        const std::size_t open =
            line.find("(NEEDED)") != std::string::npos ? line.find('[') : std::string::npos;
        if (open == std::string::npos)
            continue;
        const std::string name = line.substr(open + 1, line.find(']', open) - open - 1);
        const fs::path path = found.count(name) != 0 ? found[name] : fs::path();
        libraries[name] = path.is_absolute() ? path : fs::path();
    }
    return libraries;
}

TEST(Package, HoldsTheLayoutUnderUsrWithTheGameInGamesAndDependsOnlyOnRuntimeLibraries)
{
    const char* given = std::getenv("HX_PACKAGE");
    fs::path package;
    CScratch made;
    if (given != nullptr && *given != 0)
        package = fs::absolute(given);
    else
    {
        // Finding the dependencies takes dpkg-shlibdeps a quarter of a minute on the sanitized
        // tree's engine library, and gzip a few seconds; the file list depends on neither, and CI
        // checks the dependencies on the Release package.
        const fs::path output = Fresh("package");
        made.path = output;
        const ProcessRun cpack = RunToEnd({HX_CPACK, "--config", (Tree() / "CPackConfig.cmake").string(),
                                           "-B", output.string(), "-D", "CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF",
                                           "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=zstd"});
        ASSERT_EQ(cpack.status, 0) << Describe(cpack);
        for (const fs::directory_entry& file : fs::directory_iterator(output))
            if (file.path().extension() == ".deb")
                package = file.path();
    }
    ASSERT_TRUE(fs::is_regular_file(package)) << package;

    const ProcessRun contents = RunToEnd({"dpkg-deb", "--contents", package.string()});
    ASSERT_EQ(contents.status, 0) << Describe(contents);
    std::set<std::string> files;
    std::set<std::string> folders;
    for (const std::string& line : Lines(contents.out))
    {
        const std::string path = line.substr(line.find("./") + 2);
        if (line[0] == 'd')
            folders.insert(path.substr(0, path.size() - 1));
        else
            files.insert(path);
    }
    std::set<std::string> expected;
    std::set<std::string> parents;
    for (const std::string& file : ExpectedLayout("games"))
    {
        expected.insert("usr/" + file);
        for (fs::path parent = fs::path("usr/" + file).parent_path(); !parent.empty();
             parent = parent.parent_path())
            parents.insert(parent.string());
    }
    EXPECT_EQ(files, expected) << Differences(expected, files);
    EXPECT_EQ(folders, parents) << "no folder of its own beside the layout";

    const fs::path root = Fresh("package-root");
    const CScratch scratch{root};
    const ProcessRun extract = RunToEnd({"dpkg-deb", "--extract", package.string(), root.string()});
    ASSERT_EQ(extract.status, 0) << Describe(extract);
    ExpectTheValidatorsPass(root / "usr/share/applications/" HX_GAME_ID ".desktop",
                            root / "usr/share/metainfo/" HX_GAME_ID ".metainfo.xml");
    EXPECT_EQ(DesktopKeys(root / "usr/share/applications/" HX_GAME_ID ".desktop")["Exec"],
              "/usr/games/hxgame");

    const ProcessRun field = RunToEnd({"dpkg-deb", "--field", package.string(), "Depends"});
    ASSERT_EQ(field.status, 0) << Describe(field);
    const std::set<std::string> depends = RelationNames(field.out);
    const std::vector<std::string> listed = ListedPackages();
    const std::set<std::string> reached = ReachedFrom(listed);
    for (const std::string& name : depends)
    {
        EXPECT_FALSE(name.size() > 4 && name.compare(name.size() - 4, 4, "-dev") == 0) << name;
        EXPECT_EQ(reached.count(name), 1u) << name << " is no runtime library of debian-packages.txt's";
    }
    // The libraries loaded by name (Mesa's drivers) are listed as they are.
    for (const std::string& name : listed)
        if (name.rfind("lib", 0) == 0 && name.compare(name.size() - 4, 4, "-dev") != 0)
            EXPECT_EQ(depends.count(name), 1u) << name;
    if (given == nullptr || *given == 0)
        return;

    std::size_t checked = 0;
    for (const std::string& file : FilesUnder(root))
    {
        char magic[4] = {};
        std::ifstream(root / file, std::ios::binary).read(magic, 4);
        if (std::string(magic, 4) != "\x7f"
                                     "ELF")
            continue;
        for (const auto& [name, library] : LinkedLibraries(root / file))
        {
            SCOPED_TRACE(file + " links " + name);
            ASSERT_FALSE(library.empty()) << "the loader finds it";
            if (library.lexically_relative(root).string().rfind("..", 0) != 0)
                continue;
            const std::string owner = OwnerOf(library);
            EXPECT_EQ(depends.count(owner), 1u) << library << " is " << owner << "'s";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u) << "the programs' libraries were found";
    const ProcessRun install = RunToEnd({"apt-get", "install", "--simulate", "--quiet", package.string()});
    EXPECT_EQ(install.status, 0) << Describe(install);
    EXPECT_NE(install.out.find("Inst " HX_GAME_NAME " "), std::string::npos) << install.out;
}
} // namespace
} // namespace hx
