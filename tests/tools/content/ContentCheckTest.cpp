// The content check of the build, run as the build runs it, on a copy of the built sample game
// with one fault put in at a time.
#include "engine/misc/NamesTable.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The finished game folder the build made. Tests read it and copy from it, but put their faults
// into "copy", so the build's own output stays as it was.
const fs::path kBuilt = HX_BINARY_DIR "/content/sample";
const fs::path kStage = HX_BINARY_DIR "/content/work/sample/packs";
const std::string kRules = HX_SOURCE_DIR "/tools/content/rules.xml";
// Where the media descriptions, with their decoy marks, are.
const std::string kSources = HX_SOURCE_DIR "/content/sample";
// The names table as the build writes it for the check.
const std::string kNames = HX_BINARY_DIR "/content/work/sample/names.xml";

// Binary mode keeps the bytes as they are, so a text written back differs in nothing but the edit.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test its own copy of the sample's XML and of the pack game0, below the working
// folder. A test damages the copy, runs the real tool over it with Check and compares the exit
// code and the error text.
class ContentCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starting from nothing lets a test call SetUp again in its middle to undo one fault
        // before it puts in the next. Without this the copies below would meet files already
        // there, which fs::copy treats as an error.
        fs::remove_all("copy");
        // The XML the check reads is copied; pictures, sounds and films stay where the build put
        // them, except the one level pack a case may damage.
        fs::create_directories("copy/content");
        fs::copy(kBuilt / "properties", "copy/content/properties", fs::copy_options::recursive);
        fs::copy(kBuilt / "!langs", "copy/content/!langs", fs::copy_options::recursive);
        fs::copy(kBuilt / "game.xml", "copy/content/game.xml");
        fs::copy(kStage / "game0", "copy/game0", fs::copy_options::recursive);
    }
    // The rules come first, then the content folder under test, then the folders in which files
    // are looked for, with the copied game0 in the place of the build's own. The names table
    // follows its own switch, --rules, and is a different file from the rules given first.
    hx::test::ToolRun Check() const
    {
        return hx::test::RunTool(HX_CONTENT_TOOL,
                                 {"check", kRules, "copy/content", kBuilt.string(),
                                  (kStage / "game").string(), "copy/game0", (kStage / "game1").string(),
                                  (kStage / "game2").string(), kSources, "--rules", kNames});
    }
    // Changes the first occurrence alone, so the text to find has to be long enough to pick out
    // the place meant. A text that is not there fails the test, which tells when the sample has
    // changed and the fault was never put in.
    static void Replace(const fs::path& file, const std::string& from, const std::string& to)
    {
        std::string text = ReadText(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary) << text;
    }
    // The declaration of a name of the table in the copy, renamed away; false when the content
    // does not declare it there.
    static bool Undeclare(const hx::names::Entry& entry)
    {
        using hx::names::Kind;
        const std::map<Kind, std::vector<std::string>> files = {
            {Kind::Image, {"resources.xml"}},
            {Kind::Sound, {"sounds.xml"}},
            {Kind::Font, {"fonts.xml"}},
            {Kind::Clip, {"clips.xml"}},
            {Kind::String, {"strings.xml"}},
            {Kind::Particle,
             {"particles/hud.xml", "particles/hog.xml", "particles/sparkle.xml", "particles/attic.xml"}},
        };
        // A kind without a known file is no failure: the callers go on to the next entry of the
        // table.
        const auto found = files.find(entry.kind);
        if (found == files.end())
            return false;
        // The space before id keeps the search off attributes such as i_id or clip_id, which end
        // in the same letters but use a name instead of declaring it. Strings are looked for with
        // the opening of their tag.
        const std::string key =
            std::string(entry.kind == Kind::String ? "<s id=\"" : " id=\"") + entry.name + "\"";
        for (const std::string& name : found->second)
        {
            const fs::path file = fs::path("copy/content/properties") / name;
            std::string text = ReadText(file);
            const std::size_t at = text.find(key);
            if (at == std::string::npos)
                continue;
            // The closing quote is cut off and put back behind the suffix: id="chest_open" becomes
            // id="chest_open_gone". The element stays, so the file is still well formed and just
            // the name is missing.
            text.replace(at, key.size(), key.substr(0, key.size() - 1) + "_gone\"");
            std::ofstream(file, std::ios::binary) << text;
            return true;
        }
        return false;
    }
};

// The ground for the tests below: the untouched copy passes in silence, so what the tool says of a
// damaged copy comes from its fault.
TEST_F(ContentCheck, TheBuiltSampleNamesNothingItLacks)
{
    const hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST_F(ContentCheck, AMissingNameFailsNamingTheFileAndTheId)
{
    struct Case
    {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Most rows misspell a use, and the message names the element, its attribute and the missing
    // name. Two change the declaring side: with the German string 2005 renamed to 20050 the check
    // misses 2005 itself, and with Block_1 renamed in the background sounds it misses an entry for
    // that level.
    const Case cases[] = {
        {"properties/quest.xml", "image_id=\"obj_brass_key\"", "image_id=\"obj_brass_kee\"",
         "properties/quest.xml: image image_id=\"obj_brass_kee\": no image \"obj_brass_kee\""},
        {"properties/quest.xml", "<say text=\"2004\"/>", "<say text=\"2999\"/>",
         "properties/quest.xml: say text=\"2999\": no string \"2999\""},
        {"properties/quest.xml", "scene=\"lantern_room\"", "scene=\"lantern_rom\"",
         "properties/quest.xml: scene_block scene=\"lantern_rom\": no scene \"lantern_rom\""},
        {"properties/quest.xml", "object=\"chest.chest_closed\"", "object=\"chest.chest_shut\"",
         "properties/quest.xml: hide object=\"chest.chest_shut\": no object \"chest_shut\""},
        {"properties/quest.xml", "<play_sound sound=\"chest_open\"/>", "<play_sound sound=\"creak\"/>",
         "properties/quest.xml: play_sound sound=\"creak\": no sound \"creak\""},
        {"properties/quest.xml", "<cut_scene name=\"cs_dawn\"/>", "<cut_scene name=\"cs_dusk\"/>",
         "properties/quest.xml: cut_scene name=\"cs_dusk\": no cutscene \"cs_dusk\""},
        {"properties/gui.xml", "text=\"$101\"", "text=\"$9999\"",
         "properties/gui.xml: button_widget text=\"$9999\": no string \"9999\""},
        {"properties/guitemplates.xml", "image=\"gui_button_main\"", "image=\"gui_button_mian\"",
         "properties/guitemplates.xml: button_template image=\"gui_button_mian\": no image "
         "\"gui_button_mian\""},
        {"properties/clips.xml", "i_id=\"fx_glow\"", "i_id=\"fx_glo\"",
         "properties/clips.xml: image i_id=\"fx_glo\": no image \"fx_glo\""},
        {"properties/background_sounds.xml", "<sound id=\"amb_clock\"", "<sound id=\"amb_clok\"",
         "properties/background_sounds.xml: sound id=\"amb_clok\": no sound \"amb_clok\""},
        {"properties/navigation_arrows.xml", "crossscene_id=\"greenhouse\"", "crossscene_id=\"glasshouse\"",
         "properties/navigation_arrows.xml: arrow crossscene_id=\"glasshouse\": no scene \"glasshouse\""},
        {"properties/cutscenes.xml", "dawn_2.webm", "dawn_3.webm",
         "properties/cutscenes.xml: video path=\"video/cutscenes/dawn_3.webm\": no file "
         "\"video/cutscenes/dawn_3.webm\""},
        {"properties/background_sounds.xml", "<level id=\"Block_1\">", "<level id=\"Block_one\">",
         "properties/background_sounds.xml: no level id=\"Block_1\" for the level \"Block_1\""},
        {"!langs/de/properties/strings.xml", "<s id=\"2005\">", "<s id=\"20050\">",
         "!langs/de/properties/strings.xml: no string \"2005\""},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each row, so that the faults do not add up.
        SetUp();
        Replace(fs::path("copy/content") / c.file, c.from, c.to);
        const hx::test::ToolRun run = Check();
        EXPECT_EQ(run.exitCode, 1) << c.expected;
        EXPECT_NE(run.err.find(c.expected), std::string::npos)
            << "wanted: " << c.expected << "\ngot: " << run.err;
    }
}

// The names the code loads come from the names table: one of each kind taken out of the content
// fails the check, naming it and who loads it. A name only a dialog needs counts only while the
// content opens that dialog.
TEST_F(ContentCheck, ANameOfTheNamesTableMissingFromTheContentFailsNamingItAndWhoLoadsIt)
{
    using hx::names::Entry;
    using hx::names::Kind;
    const std::string quest = ReadText(kBuilt / "properties" / "quest.xml");
    std::set<std::string> dialogs;
    // A match with the number 7 is stored as "dialog 7", the form the table's conditions have, so
    // the two can be compared as plain strings below.
    const std::regex opens("<dialog number=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(quest.begin(), quest.end(), opens); it != std::sregex_iterator();
         ++it)
        dialogs.insert("dialog " + (*it)[1].str());
    ASSERT_FALSE(dialogs.empty()) << "the sample opens a dialog";
    // A name another entry also needs would still be needed without this entry.
    std::map<std::pair<Kind, std::string>, int> entries;
    // Counted by kind and name together. A count of 1 means that no second entry asks for the same
    // thing, so what happens when the name is gone depends on this entry alone.
    for (const Entry& entry : hx::names::kTable)
        ++entries[{entry.kind, entry.name}];
    // Builds the line the tool should print. For the sound the main menu needs under no condition
    // it reads: main menu: needs sound "MainMenu". A condition goes in brackets before the colon.
    const auto expected = [](const Entry& entry)
    {
        const std::string when = entry.when;
        return std::string(entry.by) + (when.empty() ? "" : " (" + when + ")") + ": needs " +
               std::string(hx::names::KindWord(entry.kind)) + " \"" + entry.name + "\"";
    };

    // One name of each kind that is always needed, all taken out at once.
    std::map<Kind, const Entry*> always;
    // Undeclare stands last in the condition because it alters the copy: it runs after the other
    // tests have passed, and a success ends the search for that kind. An entry the content does
    // not declare is passed over and the next one is tried.
    for (const Entry& entry : hx::names::kTable)
        if (std::string_view(entry.when).empty() && entries[{entry.kind, entry.name}] == 1 &&
            always.count(entry.kind) == 0 && Undeclare(entry))
            always[entry.kind] = &entry;
    // Without this, a kind for which nothing could be taken out would go untested unnoticed.
    for (const Kind kind : {Kind::Image, Kind::Font, Kind::Sound, Kind::Clip, Kind::Particle, Kind::String})
        EXPECT_EQ(always.count(kind), 1u)
            << hx::names::KindWord(kind) << ": no name of the table the content declares";
    hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    for (const auto& [kind, entry] : always)
        EXPECT_NE(run.err.find(expected(*entry)), std::string::npos)
            << "wanted: " << expected(*entry) << "\ngot: " << run.err;

    // A name of a dialog the content opens, and one of a dialog it never opens.
    SetUp();
    const Entry* opened = nullptr;
    const Entry* unopened = nullptr;
    for (const Entry& entry : hx::names::kTable)
    {
        const std::string when = entry.when;
        if (when.rfind("dialog ", 0) != 0 || entries[{entry.kind, entry.name}] != 1)
            continue;
        // A reference to one of the two pointers, so the assignment below fills opened or
        // unopened, whichever the condition calls for. Both names are taken out of the same copy,
        // and one run must tell them apart.
        const Entry*& taken = dialogs.count(when) != 0 ? opened : unopened;
        if (taken == nullptr && Undeclare(entry))
            taken = &entry;
    }
    ASSERT_NE(opened, nullptr) << "no name of an opened dialog the content declares";
    ASSERT_NE(unopened, nullptr) << "no name of an unopened dialog the content declares";
    run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(expected(*opened)), std::string::npos)
        << "wanted: " << expected(*opened) << "\ngot: " << run.err;
    // The bare name is searched for, not the whole line, so no other message may mention it
    // either.
    EXPECT_EQ(run.err.find(unopened->name), std::string::npos)
        << unopened->name << " is needed only where " << unopened->when << " opens\n"
        << run.err;
}

TEST_F(ContentCheck, ALevelWithMoreMinigamesThanTheGameHoldsFails)
{
    const fs::path quest = "copy/content/properties/quest.xml";
    // Extra blocks in the scripts of one of Block_1's puzzle rooms, which stays a puzzle room.
    const auto addBlocks = [&](int extra)
    {
        // Two places are joined by the guid: the scene is found inside its level in the structure
        // part, and its guid leads to the scene_content that holds the scripts.
        std::string text = ReadText(quest);
        const std::size_t level = text.find("<level id=\"Block_1\">");
        ASSERT_NE(level, std::string::npos);
        const std::size_t room = text.find("<scene id=\"games_fish\"", level);
        ASSERT_NE(room, std::string::npos);
        // The search for the room runs on to the end of the text and could have stopped in a later
        // level; lying before the next closing level tag rules that out.
        ASSERT_LT(room, text.find("</level>", level)) << "the room is one of Block_1's";
        const std::size_t guidAt = text.find("guid=\"", room) + 6;
        const std::string guid = text.substr(guidAt, text.find('"', guidAt) - guidAt);
        const std::size_t content = text.find("<scene_content guid=\"" + guid + "\"");
        ASSERT_NE(content, std::string::npos) << guid;
        const std::size_t scripts = text.find("<scripts>", content);
        ASSERT_NE(scripts, std::string::npos);
        std::string blocks;
        for (int i = 0; i < extra; ++i)
            blocks += "<minigame_block id=\"extra" + std::to_string(i) + "\" guid=\"XMG" + std::to_string(i) +
                      "\" minigame=\"extra\"/>";
        text.insert(scripts + 9, blocks);
        std::ofstream(quest, std::ios::binary) << text;
    };
    // Forty is above the limit of thirty whatever the sample has of its own, so the first run is
    // bound to fail and its message gives the total.
    addBlocks(40);
    hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    const std::string head = "properties/quest.xml: level \"Block_1\" has ";
    const std::size_t at = run.err.find(head);
    ASSERT_NE(at, std::string::npos) << run.err;
    // stoi reads the number that follows the head and stops at the space. A total of 43, say,
    // would mean 3 of the sample's own. Taking it from the message lets the sample's count change
    // without touching the test.
    const int held = std::stoi(run.err.substr(at + head.size())) - 40;
    ASSERT_GE(held, 1) << "the sample's own minigames of the level";
    ASSERT_LE(held, 30);
    EXPECT_NE(run.err.find(head + std::to_string(held + 40) + " minigames; the game holds at most 30"),
              std::string::npos)
        << run.err;

    SetUp();
    // On a fresh copy this brings the level to exactly the limit: with 3 of its own, 27 more make
    // 30, the highest count that passes.
    addBlocks(30 - held);
    run = Check();
    EXPECT_EQ(run.exitCode, 0) << "thirty is allowed: " << run.err;
}

TEST_F(ContentCheck, APictureMissingFromItsPackFailsNamingTheImage)
{
    // game0 is the pack that SetUp copies, so the file can be deleted without harm to the build's
    // own.
    fs::remove("copy/game0/rooms/workshop/obj_brass_key.png");
    const hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "hx_content: properties/resources.xml: image \"obj_brass_key\": no file "
                       "\"rooms/workshop/obj_brass_key.png\"\n");
}

// The build's check follows every clip's pictures (the cases are in the clip bounds test).
TEST_F(ContentCheck, AClipWhosePicturesLeaveItsRectangleFailsNamingTheClip)
{
    // Without x and y the rectangle starts at (0, 0) instead of (-100, -100) and keeps its size of
    // 200, while the pictures stay centred on the origin. Both reach into negative coordinates, so
    // both are named.
    Replace("copy/content/properties/clips.xml", "<Clip id=\"hint_glow\" x=\"-100\" y=\"-100\"",
            "<Clip id=\"hint_glow\"");
    const hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "hx_content: properties/clips.xml: clip \"hint_glow\": image \"hint_glow_image\" covers x "
              "-95..95, y -95..95, outside the clip's rectangle x 0..200, y 0..200\n"
              "hx_content: properties/clips.xml: clip \"hint_glow\": image \"hint_glow_sparks\" covers x "
              "-99..99, y -99..99, outside the clip's rectangle x 0..200, y 0..200\n");
}

// The build's check keeps every room clear of its interface (the cases are in the interface test).
TEST_F(ContentCheck, AnObjectUnderTheInterfaceFailsNamingTheSceneAndTheObjectUnlessTheRoomIntendsIt)
{
    // The offset is the picture's centre: at 300 770 it covers x 255..345 and y 750..790, that is
    // 90 by 40, wholly inside the strip's y 745..800. Declaring the overlap by the strip's name
    // makes the same place pass.
    const char* const key = "image_id=\"obj_brass_key\" color=\"-1\" offset=\"470 630\"";
    Replace("copy/content/properties/quest.xml", key,
            "image_id=\"obj_brass_key\" color=\"-1\" offset=\"300 770\"");
    hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "hx_content: properties/quest.xml: scene \"workshop\" (plain room): image \"key\" at x "
              "255..345, y 750..790 lies under the inventory strip (\"inventory\", x 185..1095, y "
              "745..800)\n");

    SetUp();
    Replace("copy/content/properties/quest.xml", key,
            "image_id=\"obj_brass_key\" color=\"-1\" offset=\"300 770\" interface_overlap=\"inventory\"");
    run = Check();
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The puzzle rooms' instruction rule as the rules file holds it, turned on (the cases are in the
// instruction test): a marked text with its strings is not named; with its German blank, it is.
TEST_F(ContentCheck, TheInstructionRuleNamesARoomWhoseInstructionLacksItsGerman)
{
    std::string rules = ReadText(kRules);
    const std::size_t element = rules.find("<instructions ");
    ASSERT_NE(element, std::string::npos) << "the rules hold the instruction rule";
    // The rule may stand inside an XML comment in the rules file. It is taken to be so when the
    // last closing mark before it comes earlier than the last opening mark; the two marks round it
    // are then removed and the rule takes effect.
    const std::size_t opened = rules.rfind("<!--", element);
    if (opened != std::string::npos && rules.rfind("-->", element) < opened)
    {
        const std::size_t closed = rules.find("-->", element);
        ASSERT_NE(closed, std::string::npos);
        // The closing mark goes first: it lies behind the other, so erasing it leaves the offsets
        // opened and element valid.
        rules.erase(closed, 3);
        rules.erase(opened, element - opened);
    }
    std::ofstream("copy/rules.xml", std::ios::binary) << rules;
    // Keeps the lines that name both the room and its instruction text. Whatever else the tool
    // says about the sample in this run, made without the media sources and the names table, does
    // not enter the comparison.
    const auto instruction = [](const hx::test::ToolRun& run)
    {
        std::string lines;
        std::istringstream in(run.err);
        for (std::string line; std::getline(in, line);)
            if (line.find("scene \"glass_yacheyki\"") != std::string::npos &&
                line.find("text_4305") != std::string::npos)
                lines += line + "\n";
        return lines;
    };
    const auto check = [&]
    {
        return hx::test::RunTool(HX_CONTENT_TOOL, {"check", "copy/rules.xml", "copy/content", kBuilt.string(),
                                                   (kStage / "game").string(), "copy/game0",
                                                   (kStage / "game1").string(), (kStage / "game2").string()});
    };
    const std::string quest = "copy/content/properties/quest.xml";
    const std::string text = "<clip id=\"text_4305\" guid=\"RM2O6\" clip_id=\"rm_text_4305\"";
    // The mark is added when the sample lacks it. A sample that has it is left alone, since a
    // second role attribute would make the XML invalid.
    if (ReadText(quest).find(text + " role=\"instruction\"") == std::string::npos)
        Replace(quest, text, text + " role=\"instruction\"");
    hx::test::ToolRun run = check();
    EXPECT_EQ(run.err.find("rules:"), std::string::npos) << run.err;
    EXPECT_EQ(instruction(run), "");

    const fs::path german = "copy/content/!langs/de/properties/strings.xml";
    std::string strings = ReadText(german);
    const std::size_t at = strings.find("<s id=\"4305\">");
    ASSERT_NE(at, std::string::npos);
    // The text between the opening and closing tag gives way to a single space. The string is
    // still declared, so a mere lookup of its id would succeed; white space alone has to count as
    // empty.
    const std::size_t from = at + std::string("<s id=\"4305\">").size();
    strings.replace(from, strings.find("</s>", from) - from, " ");
    std::ofstream(german, std::ios::binary) << strings;
    run = check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(instruction(run),
              "hx_content: properties/quest.xml: scene \"glass_yacheyki\" (puzzle \"MG_Yacheyki\"): "
              "instruction clip \"text_4305\": string 4305 is empty in "
              "!langs/de/properties/strings.xml\n");
}

TEST_F(ContentCheck, AMissingOrBrokenPropertyFileIsReported)
{
    // Two different faults at once: one file is gone, the other stops inside an attribute. Both
    // must be told in a single run, so the first cannot end the check.
    fs::remove("copy/content/properties/sounds.xml");
    std::ofstream("copy/content/properties/fonts.xml", std::ios::binary) << "<fonts><font id=";
    const hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("properties/sounds.xml: missing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("properties/fonts.xml: not a complete XML document"), std::string::npos)
        << run.err;
    // A missing sounds file also leaves the sounds of the names table undeclared, and the check
    // still goes on to say so.
    EXPECT_NE(run.err.find("main menu: needs sound \"MainMenu\""), std::string::npos) << run.err;
}

// A content folder of one hidden-object scene, its pictures described where the check finds them:
// the check counts the scene's items as its class binds them and the decoys its pictures draw.
class Decoys : public testing::Test
{
protected:
    static constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // One scene to be written into a quest. Arguments and objects are pasted in as raw XML, so
    // they have to be well formed.
    struct Scene
    {
        std::string minigame;
        std::string arguments; // the block's <a> elements
        std::string objects;
    };

    void SetUp() override
    {
        fs::remove_all("decoys");
        fs::create_directories("decoys/content/properties");
        fs::create_directories("decoys/sources/rooms/room");
        // Empty documents with the root named after the file. The tests below compare the whole
        // output, which a report of a missing file would upset.
        for (const char* file : {"resources", "fonts", "sounds", "cutscenes", "strings"})
            std::ofstream("decoys/content/properties/" + std::string(file) + ".xml")
                << kDeclaration << "<" << file << "/>";
        // A clip of two pictures, one of them a decoy.
        std::ofstream("decoys/content/properties/clips.xml") << kDeclaration << R"(<clips>
  <Clip id="clip_pair" w="10" h="10"><image id="a" i_id="pic_one"/><image id="b" i_id="pic_plain"/></Clip>
</clips>)";
        // Decoys directly, through defines (at each use, nested), in a marked group that counts once,
        // in the first cell's frame only; an unmarked picture; a use whose own mark counts for it.
        std::ofstream("decoys/sources/rooms/room/media.xml")
            << kDeclaration << R"(<media pack="" group="room">
  <define id="nut"><ellipse cx="5" cy="5" r="4" fill="#808080" decoy="1"/></define>
  <define id="pair"><use ref="nut"/><use ref="nut" dx="10"/></define>
  <image id="pic_one" path="a.png" w="10" h="10">
    <rect x="0" y="0" w="4" h="4" decoy="1"/><rect x="5" y="5" w="4" h="4"/>
  </image>
  <image id="pic_plain" path="b.png" w="10" h="10"><rect x="0" y="0" w="9" h="9"/></image>
  <image id="pic_defines" path="c.png" w="40" h="10">
    <use ref="pair"/><use ref="nut" dx="30"/><use ref="pair" decoy="1"/>
  </image>
  <image id="pic_group" path="d.png" w="40" h="10">
    <g decoy="1"><rect x="0" y="0" w="4" h="4" decoy="1"/><use ref="pair"/></g>
    <g><rect x="9" y="0" w="4" h="4" decoy="1"/></g>
  </image>
  <image id="pic_frames" path="e.png" w="10" h="10" frames="2">
    <rect x="0" y="0" w="2" h="2" decoy="1"/>
    <frame><use ref="pair"/></frame><frame><use ref="pair"/><use ref="pair"/></frame>
  </image>
</media>)";
        // Not a description: never read for marks.
        std::ofstream("decoys/sources/rooms/room/scene.xml")
            << kDeclaration << R"(<room><image id="pic_plain" decoy="1"/></room>)";
    }

    // The rules: the hidden-object minigames of the interface areas, and the decoys rule with its items.
    static void WriteRules(const std::string& scenes)
    {
        // The scenes text goes raw into the open decoys tag, so it is either empty or starts with
        // a space before its attribute. The minigame drawers is listed as a hidden-object one but
        // has no items line, which the last test relies on.
        std::ofstream("decoys/rules.xml") << kDeclaration << R"(<content_rules>
  <interface_areas file="properties/quest.xml" backdrop="512000">
    <hog minigames="hog panel words coach flowers cabinet drawers"/>
  </interface_areas>
  <decoys file="properties/quest.xml" clips="properties/clips.xml" media="media rooms")"
                                          << scenes << R"(>
    <items minigames="hog" by="list"/>
    <items minigames="panel" by="groups" prefix="hog_"/>
    <items minigames="flowers" by="groups" prefix="hogr_" child="take"/>
    <items minigames="words" by="objects" prefix="text_"/>
    <items minigames="coach" by="numbered" prefix="h"/>
    <items minigames="cabinet" by="numbered" prefix_argument="NameObject"/>
  </decoys>
</content_rules>)";
    }

    // Scene number i gets the id scene0, scene1 and so on and the guid S0, S1; the guid ties its
    // entry in the structure to its content, and messages name the id. A call overwrites the file,
    // so a test can write several quests in turn.
    static void WriteQuest(const std::vector<Scene>& scenes)
    {
        std::string structure = "<Structure><level id=\"Block_0\">";
        std::string contents;
        for (std::size_t i = 0; i < scenes.size(); ++i)
        {
            const std::string guid = "S" + std::to_string(i);
            structure += "<scene id=\"scene" + std::to_string(i) + "\" guid=\"" + guid + "\"/>";
            contents += "<scene_content guid=\"" + guid + "\"><objects>" + scenes[i].objects +
                        "</objects><scripts><minigame_block id=\"b\" guid=\"" + guid + "B\" minigame=\"" +
                        scenes[i].minigame + "\"><arguments>" + scenes[i].arguments +
                        "</arguments></minigame_block></scripts></scene_content>";
        }
        std::ofstream("decoys/content/properties/quest.xml")
            << kDeclaration << "<quest>" << structure << "</level></Structure>" << contents << "</quest>";
    }

    // No names table is passed, so this small content need not declare what the engine loads by
    // itself. The sources folder is where the decoy marks are read from.
    static hx::test::ToolRun Check()
    {
        return hx::test::RunTool(HX_CONTENT_TOOL,
                                 {"check", "decoys/rules.xml", "decoys/content", "decoys/sources"});
    }

    static std::string Image(const std::string& id, const std::string& picture)
    {
        return "<image id=\"" + id + "\" image_id=\"" + picture + "\" offset=\"100 100\" size=\"10 10\"/>";
    }
    // Ids count up from 0: the prefix h with a count of 3 gives h0, h1 and h2. The default picture
    // has no mark, so such objects can add items but no decoys.
    static std::string Images(const std::string& prefix, int count, const std::string& picture = "pic_plain")
    {
        std::string xml;
        for (int k = 0; k < count; ++k)
            xml += Image(prefix + std::to_string(k), picture);
        return xml;
    }
    // A backdrop of this many decoys: each object showing pic_one draws one.
    static std::string Clutter(int count) { return Images("junk", count, "pic_one"); }
};

TEST_F(Decoys, EachPictureCountsItsMarkedElementsAsItIsDrawn)
{
    WriteRules("");
    // pic_defines: a pair (2), a nut (1), a marked use (1); pic_group: a marked group (1) and a
    // marked rect in an unmarked group (1); pic_frames: the shared rect (1) and the first cell's pair
    // (2); the clip: its decoy picture (1). Shown twice, pic_defines counts twice.
    const std::string shown = Image("a", "pic_defines") + Image("b", "pic_defines") +
                              Image("c", "pic_group") + Image("d", "pic_frames") +
                              "<clip id=\"e\" clip_id=\"clip_pair\" offset=\"0 0\" size=\"10 10\"/>" +
                              "<group id=\"g\">" + Image("f", "pic_plain") + "</group>";
    // The terms are pic_defines shown twice, pic_group, pic_frames and the clip: 8 + 2 + 3 + 1 =
    // 14. The plain picture in the group adds nothing.
    const int decoys = 2 * 4 + 2 + 3 + 1;
    WriteQuest({{"panel", "", shown + "<group id=\"hog_x\"/>"}});
    hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 0) << run.err;

    std::string items;
    // The loop includes the value of decoys itself, giving 15 groups against 14 decoys. Falling
    // short by one makes the message state the count, which the passing run above could not show.
    for (int k = 0; k <= decoys; ++k)
        items += "<group id=\"hog_" + std::to_string(k) + "\"/>";
    WriteQuest({{"panel", "", shown + items}});
    run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "hx_content: properties/quest.xml: scene \"scene0\" (panel): " +
                           std::to_string(decoys) + " decoys for " + std::to_string(decoys + 1) +
                           " items; a hidden-object scene hides each item among decoys (decoy=\"1\")\n");
}

TEST_F(Decoys, TheItemsAreThoseTheSceneClassBinds)
{
    struct Case
    {
        const char* what;
        Scene scene;
        // The number the check must arrive at, tried with just enough decoys and then with one too
        // few.
        int items;
    };
    // What is left out matters as much as what counts. In the first row hog2_0* and the images of
    // list 1 do not count, which leaves 5. In the panel row superhog_0 has the wrong beginning,
    // hog_c0 is an image and hog_d lies inside another group, which leaves 2. The coach counts h0
    // to h7 and the two in the group win, 10 in all, while h0_2, h5_cz and hat have something
    // other than a bare number after the prefix.
    const Case cases[] = {
        {"the list's index, its click shapes and other lists left out",
         {"hog", "<a key=\"leave_area\" value=\"x\"/><a key=\"item_index\" value=\"2\"/>",
          Images("hog2_", 5) + Image("hog2_0*", "pic_plain") + Images("hog1_", 3)},
         5},
        {"the list names twelve at most", {"hog", "", Images("hog0_", 14)}, 12},
        {"a list without an index is list 0", {"hog", "", Images("hog0_", 2) + Images("hog1_", 4)}, 2},
        {"the panel's top groups",
         {"panel", "",
          "<group id=\"hog_a\"/><group id=\"hog_b\"/><group id=\"superhog_0\"/>" + Images("hog_c", 1) +
              "<group id=\"g\"><group id=\"hog_d\"/></group>"},
         2},
        {"the flowers' take children",
         {"flowers", "",
          "<group id=\"hogr_1\">" + Images("take", 3) + Images("drag", 3) + "</group><group id=\"hogr_2\">" +
              Images("take", 2) + "</group>"},
         5},
        {"the word clips", {"words", "", Images("text_", 4) + Images("find_", 4)}, 4},
        {"the numbered items, in groups too, not their helpers",
         {"coach", "",
          Images("h", 8) + Image("h0_2", "pic_plain") + Image("h5_cz", "pic_plain") +
              Image("hat", "pic_plain") + "<group id=\"win\">" + Images("h", 2) + "</group>"},
         10},
        {"numbered by the block's argument",
         {"cabinet", "<a key=\"NameObject\" value=\"obj_\"/>", Images("obj_", 6)},
         6},
    };
    WriteRules("");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Scene enough = c.scene;
        // As many decoys as items is enough. The clutter's ids begin with junk, which no items
        // rule looks for, so adding it leaves the item count alone.
        enough.objects += Clutter(c.items);
        WriteQuest({enough});
        hx::test::ToolRun run = Check();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Scene short_ = c.scene;
        short_.objects += Clutter(c.items - 1);
        WriteQuest({short_});
        run = Check();
        EXPECT_NE(
            run.err.find(std::to_string(c.items - 1) + " decoys for " + std::to_string(c.items) + " items"),
            std::string::npos)
            << run.err;
    }
}

// A decoy of a kind the scene's items name is refused, whichever way the item or the decoy gives
// its kind; decoys of other kinds, and scenes that list none of them, pass.
TEST_F(Decoys, ADecoyOfAListedKindIsRefused)
{
    // A second description beside media.xml, read as well. pic_screws takes its kind from the
    // define and pic_marked from the marked group, while pic_other has a use whose own kind, hex
    // key, goes before the define's screw.
    std::ofstream("decoys/sources/rooms/room/kinds.xml") << kDeclaration << R"(<media pack="" group="room">
  <define id="screw" kind="screw"><rect x="0" y="0" w="2" h="8"/></define>
  <image id="pic_screws" path="f.png" w="20" h="10"><use ref="screw" decoy="1"/><use ref="screw" dx="5" decoy="1"/></image>
  <image id="pic_marked" path="g.png" w="20" h="10"><g decoy="1" kind="pen"><rect x="0" y="0" w="9" h="2"/></g></image>
  <image id="pic_other" path="h.png" w="20" h="10"><use ref="screw" decoy="1" kind="hex key"/><rect x="0" y="0" w="4" h="4" decoy="1" kind="bolt"/></image>
</media>)";
    WriteRules("");
    const auto problem = [](const std::string& kind)
    {
        return "hx_content: properties/quest.xml: scene \"scene0\" (hog): a decoy of the kind \"" + kind +
               "\", which its items name; a listed thing is the only one of its kind\n";
    };
    struct Case
    {
        const char* what;
        Scene scene;
        std::string err;
    };
    // The scenes have one item each and at least one decoy, so the rule about numbers stays silent
    // and any output comes from the kinds. pic_screws draws two screws, yet a single line is
    // expected.
    const Case cases[] = {
        {"a look-alike through its define, named once for both",
         {"hog", "",
          "<image id=\"hog0_screw\" kind=\"screw\" image_id=\"pic_plain\"/>" + Image("a", "pic_screws")},
         problem("screw")},
        {"a marked group's own kind",
         {"hog", "",
          "<image id=\"hog0_pen\" kind=\"pen\" image_id=\"pic_plain\"/>" + Image("a", "pic_marked") +
              Clutter(1)},
         problem("pen")},
        {"a use's own kind over its define's, other kinds",
         {"hog", "",
          "<image id=\"hog0_screw\" kind=\"screw\" image_id=\"pic_plain\"/>" + Image("a", "pic_other")},
         ""},
        {"a decoy of a kind no item names",
         {"hog", "",
          "<image id=\"hog0_nail\" kind=\"nail\" image_id=\"pic_plain\"/>" + Image("a", "pic_screws")},
         ""},
        {"an item without a kind",
         {"hog", "", "<image id=\"hog0_screw\" image_id=\"pic_plain\"/>" + Image("a", "pic_screws")},
         ""},
        {"the kind of a group item",
         {"panel", "", "<group id=\"hog_pen\" kind=\"pen\"/>" + Image("a", "pic_marked")},
         "hx_content: properties/quest.xml: scene \"scene0\" (panel): a decoy of the kind \"pen\", which its "
         "items name; a listed thing is the only one of its kind\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteQuest({c.scene});
        const hx::test::ToolRun run = Check();
        EXPECT_EQ(run.exitCode, c.err.empty() ? 0 : 1) << run.err;
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(Decoys, OnlyTheNamedScenesAreCheckedAndEveryOneWithoutANameList)
{
    // bare has one item and no decoy and so breaks the rule; hidden keeps it with one of each. The
    // teapots minigame is not in the hidden-object list, so its three images named like items are
    // not judged.
    const Scene bare{"panel", "", "<group id=\"hog_a\"/>"};
    const Scene hidden{"panel", "", "<group id=\"hog_a\"/>" + Clutter(1)};
    WriteQuest({bare, hidden, {"teapots", "", Images("hog_", 3)}});
    // With scene1 alone named, the fault of scene0 goes unreported.
    WriteRules(" scenes=\"scene1\"");
    hx::test::ToolRun run = Check();
    EXPECT_EQ(run.exitCode, 0) << run.err;

    WriteRules("");
    run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "hx_content: properties/quest.xml: scene \"scene0\" (panel): 0 decoys for 1 items; a "
                       "hidden-object scene hides each item among decoys (decoy=\"1\")\n");

    // A name that is no hidden-object scene, and a scene whose minigame the rules give no items.
    WriteRules(" scenes=\"scene1 scene2 scene3\"");
    // scene2 has a minigame outside the hidden-object list; scene3 has one inside it but without
    // an items line. bare is not named and stays out of the output. The whole text is compared, so
    // the order of the two lines counts too.
    WriteQuest({bare, hidden, {"teapots", "", ""}, {"drawers", "", ""}});
    run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "hx_content: rules: decoys: no items rule for the minigame \"drawers\" of scene \"scene3\"\n"
              "hx_content: rules: decoys: \"scene2\" is not a hidden-object scene\n");
}
} // namespace
