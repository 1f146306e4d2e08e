// The built sample game read through the engine's own readers, from the folder the build made:
// packs, caches and loose files exactly as the game finds them.
#include "engine/core/PackFileSystem.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/NamesTable.h"
#include "engine/misc/anim/ClipInstance.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipObject.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "engine/misc/imagelib/ImageFile.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/OggVorbisStream.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "engine/video/VideoFactory.h"
#include "game/SceneViewStack.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/scripts/QuestScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace hx
{
namespace
{
// Folds text to ASCII so that expectations can be plain literals: each code unit of 0x80 or above
// becomes one question mark, so a German "Messingschlüssel" reads "Messingschl?ssel". A null
// pointer gives an empty string, which the callers treat the same as an empty text.
std::string Narrow(const WChar* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += *text < 0x80 ? char(*text) : '?';
    return out;
}

// Joins caption and text of each dialog, so that a failed comparison prints what the message box
// said and not just how many there were.
std::vector<std::string> ShownTexts()
{
    std::vector<std::string> texts;
    for (const auto& shown : platform::TakeShownDialogs())
        texts.push_back(shown.caption + ": " + shown.text);
    return texts;
}

// A property file of the built content as a settings tree (through packs and language folder).
const core::CSettingsGroup& Property(core::CSettingsGroup& root, const char* path)
{
    // A failed load is reported but does not stop the caller. The result is the document's top
    // element inside root, so the caller has to keep root alive for as long as it uses the
    // reference.
    EXPECT_TRUE(CSettings::LoadXml(root, path)) << path;
    return root.GetFirstChild();
}

// Visits the group itself first, then its children depth first. A return inside the visitor leaves
// only the current group, and so does a failed ASSERT there: the walk goes on with the next one.
template <typename Visit> void Walk(const core::CSettingsGroup& group, const Visit& visit)
{
    visit(group);
    for (const core::CSettingsGroup* child = group.GetFirstChildOrNull(); child;
         child = child->GetNextSibling())
        Walk(*child, visit);
}

// Built from the byte count, so it does not depend on a terminating zero.
std::string Name(const core::CSettingsGroup& group)
{
    return std::string(reinterpret_cast<const char*>(group.GetName().TextBytes()), group.GetName().Length());
}

// The lines the game's own code has the say box show: each call that passes a named constant,
// resolved in the calling source or its header (a number, or a list of them), with the file that
// says it. Calls that pass something else (the say command's number, read from the scripts) are the
// scripts' own says.
std::map<int, std::string> LinesTheCodeSays()
{
    namespace fs = std::filesystem;
    std::map<int, std::string> said;
    // Captures the bare constant: SayText(puzzle::kLocked) yields kLocked. The argument has to
    // begin with a small k after its qualifiers, so a call that passes a variable such as id does
    // not match. White space, line breaks included, may follow the bracket.
    const std::regex call(R"(SayText\(\s*(?:\w+::)*(k\w+))");
    // A path that cannot be opened reads as an empty string, so a source without a header of the
    // same name simply finds nothing there.
    const auto read = [](const fs::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const auto& entry : fs::recursive_directory_iterator(HX_SOURCE_DIR "/game"))
    {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string source = read(entry.path());
        // replace_extension changes the path it is called on, hence the copy of the entry's path.
        const std::string header = read(fs::path(entry.path()).replace_extension(".h"));
        const std::string where = fs::relative(entry.path(), HX_SOURCE_DIR).string();
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
        {
            const std::string name = (*it)[1];
            // The name must stand right before the equals sign, and only digits, commas and white
            // space may follow, with or without braces. Both kLocked = 412; and kLocked = {412,
            // 413}; match, and the group captures the numbers without the braces. The word
            // boundary keeps a longer name that ends in the same letters from matching.
            const std::regex definition(R"(\b)" + name + R"(\s*=\s*\{?([0-9,\s]+)\}?\s*;)");
            std::smatch found;
            if (!std::regex_search(source, found, definition) &&
                !std::regex_search(header, found, definition))
            {
                // A constant of another class: its own source says where it stands.
                bool elsewhere = false;
                for (const auto& other : fs::recursive_directory_iterator(HX_SOURCE_DIR "/game"))
                {
                    if (other.path().extension() != ".h")
                        continue;
                    const std::string text = read(other.path());
                    if (std::regex_search(text, found, definition))
                    {
                        elsewhere = true;
                        break;
                    }
                }
                EXPECT_TRUE(elsewhere) << where << " says " << name << ", which stands nowhere as a number";
                if (!elsewhere)
                    continue;
            }
            const std::string numbers = found[1];
            std::stringstream list(numbers);
            // Splits at the commas: "412, 413, " gives "412", " 413" and " ". The last piece has
            // no digit and is dropped, otherwise atoi would turn it into id 0. Leading blanks do
            // no harm, as atoi skips them. emplace keeps the first file found for an id, so a
            // failure message names one speaker even if several say the line.
            for (std::string id; std::getline(list, id, ',');)
                if (id.find_first_of("0123456789") != std::string::npos)
                    said.emplace(std::atoi(id.c_str()), "said by " + where);
        }
    }
    return said;
}

// The tests share the engine's singletons and the working folder set up once for the suite. Any
// state a test leaves in a singleton is seen by the tests after it.
class SampleContent : public testing::Test
{
protected:
    // The order matters: dialogs are made headless before anything can raise one, the folder is
    // changed before the file system is first used, and the resources table is filled before the
    // texture manager reads it.
    static void SetUpTestSuite()
    {
        platform::ForceDialogHeadless(true);
        // The game's working folder is its content folder; the file system mounts game.pack there.
        ASSERT_EQ(chdir(HX_BINARY_DIR "/content/sample"), 0) << "the content build makes this folder";
        ASSERT_TRUE(CPackFileSystem::Instance().IsPackMounted("game.pack"));
        // Once, as the game does: the texture manager's images point into the table.
        ASSERT_TRUE(CResourcesTable::Instance().Load());
        CTextureManager::Instance().CreateTextureInfo(CResourcesTable::Instance());
    }
    static void TearDownTestSuite()
    {
        // The table maps its cache through the texture manager's file source; give it back while
        // that source still exists.
        CResourcesTable::Instance().Release();
    }
    // Drops the dialogs left by the suite's set-up or an earlier test, so that TearDown judges
    // this test alone.
    void SetUp() override { platform::TakeShownDialogs(); }
    // Runs after every test of the fixture, so no test here has to check for messages itself. One
    // that provokes a dialog on purpose would have to take it before it ends.
    void TearDown() override
    {
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{}) << "no message box for a player";
    }
};

TEST_F(SampleContent, EveryDeclaredImageDecodesFromItsPackAtTheDeclaredSize)
{
    core::CSettingsGroup root;
    const core::CSettingsGroup& resources = Property(root, "properties/resources.xml");
    // Size by file path. The surfaces carry width and height while the image elements carry id and
    // path, so the path joins the two, and several images may share one surface.
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> sizes;
    for (const core::CSettingsGroup* surface = resources.FindChild("surfaces").GetFirstChildOrNull(); surface;
         surface = surface->GetNextSibling())
        sizes[surface->GetAttribute("path")] = {std::uint32_t(surface->GetAttributeInt("width")),
                                                std::uint32_t(surface->GetAttributeInt("height"))};
    // The game mounts one level's pack at a time; the pictures of all three are checked here.
    for (const char* pack : {"packs/game0.pack", "packs/game1.pack", "packs/game2.pack"})
        ASSERT_TRUE(CPackFileSystem::Instance().MountPack(pack)) << pack;
    CPackFileViews views(CPackFileSystem::Instance());
    // Counted so that the test cannot pass by visiting nothing: if the element were renamed, each
    // visit would return early without a failure.
    int images = 0;
    Walk(resources,
         [&](const core::CSettingsGroup& image)
         {
             if (Name(image) != "image")
                 return;
             ++images;
             const std::string id = image.GetAttribute("id");
             // Asks for the image by id in the table the suite set up, which is separate from
             // decoding the file below.
             EXPECT_NE(CTextureManager::Instance().GetImage(id.c_str()), nullptr) << id;
             ImageBuffer pixels;
             const std::string path = image.GetAttribute("path");
             // These ASSERTs end the visit of this image only. Its size is then not compared, as
             // there would be no pixels to measure, and the walk carries on with the next image.
             ASSERT_TRUE(CPackFileSystem::Instance().FileExists(path)) << path;
             std::string why;
             ASSERT_TRUE(misc::imagelib::DecodeImageFile(views, path, pixels, &why)) << path << ": " << why;
             // A path that no surface declares gets a fresh 0 by 0 entry from the map, so an image
             // without a surface fails here as a wrong size.
             EXPECT_EQ(pixels.m_Width, sizes[path].first) << path;
             EXPECT_EQ(pixels.m_Height, sizes[path].second) << path;
         });
    EXPECT_GT(images, 200);
    // The logos are loose files of the content folder, opened by path before any table.
    for (const char* logo : {"branch/logo1.png", "branch/logo2.png", "branch/logo3.png"})
    {
        ImageBuffer pixels;
        EXPECT_TRUE(misc::imagelib::DecodeImageFile(views, logo, pixels)) << logo;
        EXPECT_GE(pixels.m_Width, 3u);
    }
}

TEST_F(SampleContent, EveryFontLoadsWithLettersOfBothLanguages)
{
    std::size_t size = 0;
    // The parser takes the raw bytes together with their length. The mapping is given back right
    // after parsing, and the loop below works from the declarations alone.
    const unsigned char* xml = CPackFileSystem::Instance().MapFile("properties/fonts.xml", size);
    ASSERT_NE(xml, nullptr);
    CDeclarationSet declarations;
    ASSERT_TRUE(declarations.Parse(reinterpret_cast<const char*>(xml), size));
    CPackFileSystem::Instance().UnmapFile(xml);
    ASSERT_GE(declarations.GetFonts().size(), 10u);
    for (const core::FontDeclaration& declaration : declarations.GetFonts())
    {
        graphics::CFont font;
        // Made only for the failure messages, so that they name the font.
        const std::string id(reinterpret_cast<const char*>(declaration.GetId()->TextBytes()),
                             declaration.GetId()->Length());
        ASSERT_TRUE(core::CFontManager::Instance().LoadFont(declaration, font)) << id;
        // Besides plain ASCII these are the German u with umlaut (FC), the sharp s (DF) and the
        // low opening quotation mark (201E). A font drawn for English only would fail on the last
        // three. Each missing letter is reported on its own.
        for (std::uint32_t code :
             {std::uint32_t('A'), std::uint32_t('z'), std::uint32_t('?'), 0xFCu, 0xDFu, 0x201Eu})
            EXPECT_NE(font.FindGlyph(code), nullptr) << id << " lacks U+" << std::hex << code;
        EXPECT_GT(font.GetPixelHeight(), 8) << id;
    }
}

TEST_F(SampleContent, StringsSpeakTheLanguageOfThePlayer)
{
    // The table is a singleton, so it is loaded here and not taken as some other test left it. The
    // tests can then run alone or in any order.
    CStringTable& strings = CStringTable::Instance();
    strings.Load();
    ASSERT_GT(strings.GetCount(), 150u);
    // The ctest entry of the second language runs this with LANG set to German.
    const bool german = CPackFileSystem::Instance().GetLanguage() == "de";
    EXPECT_EQ(Narrow(strings.GetString(101)), german ? "Spielen" : "Play");
    EXPECT_EQ(Narrow(strings.GetString(2003)), german ? "Messingschl?ssel" : "Brass key");
    for (int id : {11, 12, 490, 525, 898, 911, 2001, 2205})
        EXPECT_FALSE(Narrow(strings.GetString(id)).empty()) << id;
    // Asked for by its full path, so the German strings have to be in the build whichever language
    // this run uses.
    EXPECT_TRUE(CPackFileSystem::Instance().FileExists("!langs/de/properties/strings.xml"));
}

// The say box speaks for the hero: every line it can show, the scripts' say commands and the lines
// the game picks at random for an item used on nothing, is a text of its own in the player's
// language (this runs once per language), which no window, list, clip, map or code load other than
// the say box's also shows. The other uses come from the content check's own rules and the names
// table of the code's loads.
TEST_F(SampleContent, EveryLineTheHeroSaysIsHisAlone)
{
    CStringTable& strings = CStringTable::Instance();
    strings.Load();
    core::CSettingsGroup rulesRoot;
    ASSERT_TRUE(CSettings::LoadXml(rulesRoot, HX_SOURCE_DIR "/tools/content/rules.xml"));
    const core::CSettingsGroup& rules = rulesRoot.GetFirstChild();

    std::map<int, std::string> said; // id -> where it is said
    // Every other use of an id, as a set of descriptions: two rules that hit the same place in the
    // same way are reported once.
    std::map<int, std::set<std::string>> shownElsewhere;
    // Trees by file name. Many rules may name the same file, and it is loaded only for the first
    // of them.
    std::map<std::string, std::unique_ptr<core::CSettingsGroup>> files;
    for (const core::CSettingsGroup* rule = rules.GetFirstChildOrNull(); rule; rule = rule->GetNextSibling())
    {
        const std::string kind = rule->GetAttribute("kind");
        // Only these two kinds of rule refer to string ids; the other rules of the file have no
        // bearing on this test.
        if (Name(*rule) != "rule" || (kind != "string" && kind != "text"))
            continue;
        const std::string file = rule->GetAttribute("file");
        const std::string element = rule->GetAttribute("element");
        const std::string attribute = rule->GetAttribute("attribute");
        std::unique_ptr<core::CSettingsGroup>& root = files[file];
        if (root == nullptr)
        {
            root = std::make_unique<core::CSettingsGroup>();
            EXPECT_TRUE(CSettings::LoadXml(*root, file.c_str())) << file;
        }
        // Only the say element of the quest file is the hero's. Every other pair of file and
        // element counts as another use.
        const bool says = file == "properties/quest.xml" && element == "say";
        Walk(*root,
             [&](const core::CSettingsGroup& group)
             {
                 // A star as element stands for any element that has the attribute.
                 if ((element != "*" && Name(group) != element) || !group.HasAttribute(attribute.c_str()))
                     return;
                 std::string value = group.GetAttribute(attribute.c_str());
                 // In a text attribute a number is a string id only behind a dollar sign: "$2003"
                 // becomes 2003, while "Hello" and a lone "$" are passed over. Attributes of kind
                 // string hold the bare number.
                 if (kind == "text")
                 {
                     if (value.size() < 2 || value[0] != '$')
                         return;
                     value.erase(0, 1);
                 }
                 // Digits only, so an empty value, "12a" or "-5" is not taken as an id. Without
                 // this check atoi would quietly make 0, 12 or -5 of them.
                 if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
                     return;
                 const int id = std::atoi(value.c_str());
                 if (says)
                     said.emplace(id, "a say of the scripts");
                 else
                     shownElsewhere[id].insert(file + " " + Name(group) + " " + attribute);
             });
    }
    // Assigned, while the other two sources use emplace. An id in several sources is therefore
    // described as a random line first, then as a say of the scripts, and last as a line of the
    // code.
    for (const std::int32_t id : game::CSceneViewStack::kNothingHappensTexts)
        said[id] = "an item used on nothing";
    const std::map<int, std::string> byCode = LinesTheCodeSays();
    // A floor for the source scan: if the calls or the constants changed their form, the pattern
    // would find little and the check would lose its meaning unnoticed.
    EXPECT_GE(byCode.size(), 10u) << "the puzzles' and the scenes' own lines";
    for (const auto& [id, where] : byCode)
        said.emplace(id, where);
    // A load the code makes only for something the content uses (a conversation it opens) counts
    // only where the content uses it.
    std::set<std::string> uses;
    // The tree comes from the cache filled above, so at least one string or text rule has to name
    // the quest file. The keys are written exactly as the names table writes its conditions, for
    // example "dialog 3"; a different spelling would make an entry look unused.
    Walk(*files["properties/quest.xml"],
         [&](const core::CSettingsGroup& group)
         {
             if (Name(group) == "dialog")
                 uses.insert("dialog " + group.GetAttribute("number"));
             if (Name(group) == "set_map")
                 uses.insert("map " + group.GetAttribute("name"));
             if (Name(group) == "open_check_point")
                 uses.insert("place " + group.GetAttribute("scene"));
         });
    for (const names::Entry& entry : names::kTable)
    {
        // An entry with an empty condition always counts. One with a condition counts only if the
        // quest file yielded the same key.
        if (entry.kind != names::Kind::String || (entry.when[0] != '\0' && uses.count(entry.when) == 0))
            continue;
        const int id = std::atoi(entry.name);
        // The code has to load the hero's own lines too. Those loads are left out, or every such
        // line would clash with itself.
        const auto& random = game::CSceneViewStack::kNothingHappensTexts;
        // A line the code says is loaded for that.
        if (std::find(random.begin(), random.end(), id) == random.end() && byCode.count(id) == 0)
            shownElsewhere[id].insert(std::string("the code's load by ") + entry.by);
    }
    ASSERT_GT(said.size(), 20u) << "the scripts say things";
    for (const auto& [id, where] : said)
    {
        const std::string text = Narrow(strings.GetString(id));
        // The second condition catches the message that stands in for a missing string, which is
        // not empty and would otherwise pass as a text.
        EXPECT_FALSE(text.empty() || text.find("is not found") != std::string::npos)
            << "string " << id << ", " << where << ", has no text in this language";
        // One failure for each other use, so that a single run lists all the places to change. An
        // id without another use gets an empty set here and reports nothing.
        for (const std::string& other : shownElsewhere[id])
            ADD_FAILURE() << "string " << id << " (\"" << text << "\"), " << where << ", is also shown by "
                          << other;
    }
}

TEST_F(SampleContent, EverySoundDecodesToAudibleSamples)
{
    sound::SoundDeclarationTable table;
    ASSERT_TRUE(table.Load());
    ASSERT_GT(table.GetCount(), 20u);
    // Collected over all sounds and compared once after the loop.
    std::set<std::string> groups;
    for (std::uint32_t i = 0; i < table.GetCount(); ++i)
    {
        const sound::SoundDeclaration& declaration = table.GetRecord(i);
        groups.insert(declaration.group.c_str());
        sound::COggVorbisStream stream;
        ASSERT_TRUE(stream.Open(declaration.file.c_str())) << declaration.file.c_str();
        // Read counts in bytes while the buffer counts in samples of two bytes: 4096 samples are
        // 8192 bytes, and a result of 8192 is divided back to 4096.
        std::vector<std::int16_t> samples(4096);
        double energy = 0;
        std::size_t total = 0;
        while (!stream.IsAtEnd())
        {
            const std::size_t read = stream.Read(samples.data(), samples.size() * sizeof(std::int16_t));
            // A read that gives nothing ends the loop even if the stream does not report its end,
            // so a damaged file cannot hang the test.
            if (read == 0)
                break;
            // The sum is kept in double, because the square of one loud sample is already about a
            // thousand million and a few of them would overflow 32 bits.
            for (std::size_t k = 0; k < read / sizeof(std::int16_t); ++k)
                energy += double(samples[k]) * samples[k];
            total += read / sizeof(std::int16_t);
        }
        EXPECT_GT(total, 1000u) << declaration.id.c_str();
        // The root of the mean square is a loudness that does not depend on length: samples that
        // are all 200 or -200 give 200 and pass, all zeros give 0 and fail. The maximum keeps the
        // division defined when nothing was read, since the check above does not stop the test.
        EXPECT_GT(std::sqrt(energy / double(std::max<std::size_t>(total, 1))), 100.0)
            << declaration.id.c_str() << " is silent";
    }
    // Compared as a whole set, so a misspelt group fails as surely as a group left without a
    // sound.
    EXPECT_EQ(groups, (std::set<std::string>{"music", "sound", "voice"}));
}

TEST_F(SampleContent, ClipsAndParticlesOfTheInterfaceAreDeclared)
{
    ASSERT_TRUE(misc::anim::CClipLibrary::Instance().Load());
    for (const char* clip :
         {"inv_get", "celi", "popUpTake", "button_clip", "progress_bar", "hint_glow", "Strelka",
          "guifx_screens_game_arrow", "GUI_diary_openclose", "GUI_diary_main", "sub_dawn_1", "sub_dawn_2"})
        EXPECT_NE(misc::anim::CClipLibrary::Instance().FindClip(clip), nullptr) << clip;
    ASSERT_TRUE(misc::anim::CParticleLibrary::Instance().Load());
    for (const char* particle : {"inv_spark", "inv_stream_b", "inv_stream", "part_task", "part_contur"})
        EXPECT_NE(misc::anim::CParticleLibrary::Instance().Find(particle), nullptr) << particle;
}

TEST_F(SampleContent, EveryClipIsDeclaredOnceAndItsTextsHaveAQuadToBeDrawnInto)
{
    // A clip's text is drawn by mapping its box onto its quad: without one it draws nothing. A
    // second declaration of an id hides what its author edits in the first.
    ASSERT_TRUE(misc::anim::CClipLibrary::Instance().Load());
    core::CSettingsGroup root;
    const core::CSettingsGroup& clips = Property(root, "properties/clips.xml");
    std::set<std::string> ids;
    for (const core::CSettingsGroup* clip = clips.GetFirstChildOrNull(); clip; clip = clip->GetNextSibling())
    {
        const std::string id = clip->GetAttribute("id");
        // insert reports false in second when the id was there already, which is how a repeated
        // declaration shows.
        EXPECT_TRUE(ids.insert(id).second) << id << " is declared twice";
        misc::anim::CClipInstance instance;
        ASSERT_TRUE(instance.Load(id.c_str(), true)) << id;
        // Puts the clip at its start, so the quads below are those of time 0.
        instance.ApplyTime(0);
        for (const auto& object : instance.Objects())
        {
            if (std::string(object->GetTypeName()) != "text")
                continue;
            // Four corners as x and y pairs. Entries 0 and 1 are the first corner, 4 and 5 the one
            // opposite: (10, 20) and (110, 50) give a width of 100 and a height of 30. Both have
            // to be positive, so a quad squeezed to a line fails as well.
            float quad[8];
            object->GetQuad(quad);
            EXPECT_TRUE(quad[4] - quad[0] > 0 && quad[5] - quad[1] > 0) << "a text of " << id;
        }
    }
}

TEST_F(SampleContent, VideosOpenWithTheirLengthsAndAlphaPartners)
{
    bool ok = false;
    std::unique_ptr<graphics::CVideo> credits = graphics::CreateOpaqueVideo("video/titles.webm", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(credits->GetWidth(), 640);
    EXPECT_NEAR(double(credits->GetDuration()), 27000.0, 100.0);
    core::CSettingsGroup root;
    const core::CSettingsGroup& cutscenes = Property(root, "properties/cutscenes.xml");
    int films = 0;
    // Two walks over the same tree: this one counts the films directly below each cut-scene, the
    // next opens each film wherever it stands. An empty cut-scene would go unnoticed in the
    // second.
    Walk(cutscenes,
         [&](const core::CSettingsGroup& scene)
         {
             if (Name(scene) != "cutscene")
                 return;
             int own = 0;
             for (const core::CSettingsGroup* video = scene.GetFirstChildOrNull(); video;
                  video = video->GetNextSibling())
                 own += Name(*video) == "video" ? 1 : 0;
             EXPECT_GT(own, 0) << "a cut-scene with no film";
         });
    Walk(cutscenes,
         [&](const core::CSettingsGroup& video)
         {
             if (Name(video) != "video")
                 return;
             ++films;
             bool opened = false;
             std::unique_ptr<graphics::CVideo> film =
                 graphics::CreateOpaqueVideo(video.GetAttribute("path"), &opened);
             EXPECT_TRUE(opened) << video.GetAttribute("path");
             EXPECT_GE(film->GetDuration(), 1000u);
         });
    EXPECT_GT(films, 0);
    // The hint button swaps its films in one place: they share one size, or the picture would jump.
    std::int32_t width = -1;
    std::int32_t height = -1;
    // These are file names, so their uneven spelling has to stay: one is "passive", the others
    // "pasive".
    for (const char* name : {"vavevo_activ", "vavevo_finish", "vavevo_passive", "denny_activ", "denny_finish",
                             "denny_pasive", "vopros_activ", "vopros_finish", "vopros_pasive"})
    {
        // Each film is a pair of files, the colours and the transparency, and both have to be
        // there under the same base name.
        const std::string colour = std::string("video/gui_velmoria/") + name + ".ogv";
        const std::string alpha = std::string("video/gui_velmoria/") + name + "_alpha.ogv";
        bool opened = false;
        std::unique_ptr<graphics::CVideo> hint = graphics::CreateTranslucentVideo(colour, alpha, &opened);
        EXPECT_TRUE(opened) << name;
        if (width < 0)
        {
            width = hint->GetWidth();
            height = hint->GetHeight();
        }
        EXPECT_GT(width, 0) << name;
        EXPECT_EQ(hint->GetWidth(), width) << name;
        EXPECT_EQ(hint->GetHeight(), height) << name;
    }
}

// Stands in as the owner a level is created with. It reports success and writes nothing, so
// opening a scene leaves no save behind.
class NoSaves : public qe::CSavableState
{
public:
    bool SaveState() override { return true; }
};

TEST_F(SampleContent, EachLevelIsCreatedAndOpensItsHub)
{
    // The scripts are installed and loaded before the first level is created, since each level is
    // expected to come with its quest script.
    qe::scripts::CQuestScript::Install();
    qe::CQuestData scenes;
    scenes.LoadScenes();
    qe::GetScriptData().LoadScripts();
    ASSERT_EQ(scenes.GetLevelCount(), 3u);
    struct Case
    {
        const char* level;
        const char* hub;
        std::vector<const char*> rooms;
        std::vector<const char*> objects; // "scene/object" paths the scripts name
    };
    const Case cases[] = {
        {"Block_0",
         "workshop",
         {"lantern_room", "workbench"},
         {"workshop/key", "workshop/candle", "workshop/pendulum", "workshop/clock", "lantern_room/chest",
          "lantern_room/lantern", "workbench/gear"}},
        {"Block_1",
         "garden",
         {"greenhouse", "fountain"},
         {"garden/hedge", "garden/fountain", "garden/water", "greenhouse/shears"}},
        {"Block_2",
         "tower_hall",
         {"observatory"},
         {"tower_hall/lens", "tower_hall/dez_say", "tower_hall/Dezhurnaya", "observatory/telescope",
          "observatory/stars"}},
    };
    // Declared outside the loop so that it outlives every level created with it.
    NoSaves owner;
    for (const Case& c : cases)
    {
        // Each level is destroyed at the end of its round, so no two exist at once.
        std::unique_ptr<qe::CLevel> level = scenes.CreateLevel(c.level, nullptr, &owner);
        ASSERT_NE(level, nullptr) << c.level;
        ASSERT_NE(level->GetQuestScript(), nullptr) << c.level;
        qe::CScene* hub = level->GetStartScene();
        ASSERT_NE(hub, nullptr) << c.level;
        // The start scene has to be the very object found by name, not merely a scene that exists.
        EXPECT_EQ(hub, level->FindScene(NameKey(c.hub))) << c.level;
        for (const char* room : c.rooms)
            EXPECT_NE(level->FindScene(NameKey(room)), nullptr) << c.level << " " << room;
        // The path is scene, slash, object, turned into a key like the names of the scenes.
        for (const char* path : c.objects)
            EXPECT_NE(level->FindObjectByPath(NameKey(path)), nullptr) << c.level << " " << path;
        // A freshly created level has not opened its hub yet, so one call has to bring the count
        // to exactly 1.
        hub->Open();
        EXPECT_EQ(hub->GetOpenCount(), 1) << c.level;
        EXPECT_GT(hub->GetBlockCount(), 1u) << c.level;
    }
    // Done after the loop, when the last level is gone. The builder is then cleared too, so later
    // tests do not create levels with this one's scripts.
    qe::GetScriptData().Free();
    qe::CQuestData::SetQuestScriptBuilder(nullptr);
}
} // namespace
} // namespace hx
