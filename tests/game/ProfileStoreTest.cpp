// The profile store on real files in the test's own folder: exact file text, round trips of hostile
// names, damaged files set aside, the ten-profile limit, option application, and writers killed
// mid-write.

#include "game/ProfileStore.h"

#include "engine/core/CursorManager.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/TextConversion.h"
#include "engine/sound/AudioManager.h"
#include "tests/engine/core/ApplicationTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace hx::game
{
namespace
{
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the whole-text comparisons. A missing file gives an empty
// string, just like an empty one, so tests that care check existence separately.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream is a temporary, so it is closed when the statement ends and
// a store loaded next sees all the text. The parent folder must exist already, as a failed open is
// not reported.
void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Uses the layout the store itself writes. The attributes go in unescaped, which lets a test put
// broken values or character references in the file.
std::string ProfileXml(const std::string& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile " + attributes + " />\n";
}

// Brings UTF-8 test text into the form the store takes for names, so given and expected names are
// compared alike.
ShortWideKey Name(const char* utf8)
{
    return ShortWideKey(WStringView(Utf8ToWide(utf8)));
}

// Asks the audio manager and not the store, so tests can tell a stored option from one that was
// applied.
float GroupVolume(const char* group)
{
    return AudioManager::Instance().GetGroupVolume(NameKey(group));
}

// Fixture that gives each test a folder of its own and a log. Stores are made on demand, and
// several in one test stand for several starts of the game over the same files.
class ProfileStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter keeps tests of one run apart; the removal clears what an earlier run left
        // under the same number.
        m_Folder = fs::current_path() / ("saves_" + std::to_string(++s_Run));
        fs::remove_all(m_Folder);
        // The log lies beside the save folders, not in them, so it never shows up in FolderFiles.
        // Tests that look for a missing line note the log's length first and search only what was
        // added.
        CLog::Instance().Open(Utf8ToWide((fs::current_path() / "log.hxlog").string()));
    }
    void TearDown() override { CLog::Instance().Close(); }

    std::unique_ptr<CProfileStore> NewStore()
    {
        return std::make_unique<CProfileStore>(WStringView(Utf8ToWide(m_Folder.string())));
    }
    // Acts as one start of the game. A second call in the same test sees nothing of the first
    // store but what it left on disk.
    std::unique_ptr<CProfileStore> LoadedStore()
    {
        auto store = NewStore();
        store->Load();
        return store;
    }
    std::string LogText()
    {
        // Lines may still be waiting in memory; without the flush a search could miss the newest
        // ones.
        CLog::Instance().Flush();
        return ReadText(fs::current_path() / "log.hxlog");
    }
    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_Folder))
        {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to allow comparison with
        // a written list. Expected lists must be in byte order as well.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Static, so the number goes on rising although the test framework builds a new fixture object
    // for each test.
    static inline int s_Run = 0;
    fs::path m_Folder;
};

TEST_F(ProfileStore, CreatesItsFolderAndWritesNothingWithoutProfiles)
{
    auto store = LoadedStore();
    EXPECT_TRUE(fs::is_directory(m_Folder));
    EXPECT_EQ(store->GetProfileCount(), 0);
    EXPECT_EQ(store->GetCurrentProfile(), nullptr);
    // With no profile held, saving leaves out even settings.xml.
    store->SaveSettings();
    EXPECT_TRUE(FolderFiles().empty());
}

TEST_F(ProfileStore, AFirstStartAndAListedProfileLogNoNoise)
{
    // Marks where this test's lines begin, so older log text cannot upset the searches for absent
    // words.
    const std::size_t before = LogText().size();
    auto store = LoadedStore();
    store->SelectProfile(store->AddProfile(Name("a")));
    fs::create_directories(m_Folder);
    // A damaged profile makes the second start log a path, which gives the check for backslashes
    // something to look at.
    WriteText(m_Folder / "x1.prf", "<Profile");
    auto again = LoadedStore();
    const std::string log = LogText().substr(before);
    EXPECT_EQ(log.find("settings.xml"), std::string::npos) << "no settings yet is no error: " << log;
    EXPECT_EQ(log.find('\\'), std::string::npos) << "paths are written with \"/\": " << log;
    EXPECT_NE(log.find((m_Folder / "x1.prf").string()), std::string::npos) << log;
}

TEST_F(ProfileStore, WritesTheExactFileTextAndReadsItBack)
{
    auto store = LoadedStore();
    // The name holds an ampersand, quotes and both angle brackets, each of which must be escaped
    // inside an attribute.
    ProfileSlot* profile = store->AddProfile(Name("A&\"B\"<c>"));
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(ProfileSlot::IsValidUid(profile->GetUid()));
    store->SelectProfile(profile);
    // Sound and voice are left untouched, so the 70 expected for them below is the value a new
    // profile starts with.
    store->SetMusicVolume(55);
    store->SetDifficulty(2);
    profile->SetCompleted(true);
    store->SetCustomCursors(false);
    store->SetScreenMode(0);
    store->SaveSettings();

    const std::string uid = profile->GetUid();
    // The whole text is compared, so attribute order, spacing and the final newline are all fixed
    // here. Adding an attribute to the format means changing this test.
    EXPECT_EQ(
        ReadText(m_Folder / (uid + ".prf")),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile name=\"A&amp;&quot;B&quot;&lt;c&gt;\" uid=\"" +
            uid +
            "\" sound_vol=\"70\" music_vol=\"55\" voice_vol=\"70\" custom_cursors=\"false\" difficulty=\"2\" "
            "completed=\"true\" />\n");
    EXPECT_EQ(ReadText(m_Folder / "settings.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings screen_mode=\"0\" "
              "preserve_aspect_ratio=\"false\" current_profile_uid=\"" +
                  uid + "\" />\n");

    auto again = LoadedStore();
    ASSERT_EQ(again->GetProfileCount(), 1);
    // The current profile is found through the uid in settings.xml, so a result here needs both
    // files to have been read.
    ProfileSlot* loaded = again->GetCurrentProfile();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName().View(), Name("A&\"B\"<c>").View());
    EXPECT_EQ(loaded->GetOptions().musicVol, 55);
    EXPECT_EQ(loaded->GetOptions().difficulty, 2);
    EXPECT_TRUE(loaded->GetOptions().completed);
    EXPECT_FALSE(loaded->GetOptions().customCursors);
    EXPECT_EQ(again->GetScreenMode(), 0);
    // Written again unchanged, the files are the same bytes.
    const std::string before = ReadText(m_Folder / (uid + ".prf"));
    again->SaveSettings();
    EXPECT_EQ(ReadText(m_Folder / (uid + ".prf")), before);
}

TEST_F(ProfileStore, HostileNamesRoundTripAndStayInTheFolder)
{
    // The names cover letters outside ASCII, text that would end the attribute, a path that climbs
    // out, and a length far over the limit. The Japanese one fills the field exactly: 7
    // characters, 2 units for the die and 3 letters make 12.
    const std::vector<std::string> names = {"Фёдор Ильич", "a\"/>x<y", "../../etc", "日本語テキスト🎲abc",
                                            std::string(300, 'n')};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name.substr(0, 20));
        fs::remove_all(m_Folder);
        auto store = LoadedStore();
        ProfileSlot* profile = store->AddProfile(Name(name.c_str()));
        ASSERT_NE(profile, nullptr);
        store->SelectProfile(profile);
        store->SaveSettings();
        // One profile file and settings.xml. Any more would mean that a part of the name had found
        // its way into a path.
        EXPECT_EQ(FolderFiles().size(), 2u);
        auto again = LoadedStore();
        ASSERT_EQ(again->GetProfileCount(), 1);
        // Compared with the name the first store held, not with the input, because the 300 letters
        // have already been cut there.
        EXPECT_EQ(again->GetProfile(0)->GetName().View(), profile->GetName().View());
        EXPECT_LE(again->GetProfile(0)->GetName().Length(), 12);
    }
}

TEST_F(ProfileStore, NamesAreNeverStringReferencesAndFilesStayWellFormed)
{
    struct Case
    {
        const char* what;
        // Raw attribute text that goes into the file as it stands, so the character references are
        // left for the reader to decode.
        std::string inFile;
        const char* read;
    };
    // A dollar sign is read as a capital S wherever it stands, and control characters, tab
    // included, are dropped even when written as references.
    const Case cases[] = {
        {"a string reference", "$100", "S100"},
        {"a dollar inside", "a$b", "aSb"},
        {"control characters as references", "a&#x01;b&#x1F;c", "abc"},
        {"a tab", "a&#x09;b", "ab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        WriteText(m_Folder / "abcd1234.prf", ProfileXml("name=\"" + c.inFile + "\" uid=\"abcd1234\""));
        auto store = LoadedStore();
        ASSERT_EQ(store->GetProfileCount(), 1);
        EXPECT_EQ(store->GetProfile(0)->GetName().View(), Name(c.read).View());
    }
    // A name held with control characters is written without them: "&#x01;" is not XML 1.0.
    fs::remove_all(m_Folder);
    auto store = LoadedStore();
    // The hex escapes end at y and z because these are not hex digits. A letter from a to f in
    // their place would be taken into the escape.
    store->SelectProfile(store->AddProfile(Name("x\x01y\x1Fz")));
    store->SaveSettings();
    const std::string text = ReadText(m_Folder / (std::string(store->GetProfile(0)->GetUid()) + ".prf"));
    EXPECT_NE(text.find("name=\"xyz\""), std::string::npos) << text;
    auto again = LoadedStore();
    EXPECT_EQ(again->GetProfile(0)->GetName().View(), Name("xyz").View());
}

TEST_F(ProfileStore, ANameLongerThanTheFieldIsCutWhenRead)
{
    fs::create_directories(m_Folder);
    WriteText(m_Folder / "abcd1234.prf", ProfileXml("name=\"Ааааааааааааааааааа\" uid=\"abcd1234\""));
    // 11 letters and a character outside the basic plane: the pair is never split.
    WriteText(m_Folder / "abcd5678.prf", ProfileXml("name=\"bbbbbbbbbbb🎲\" uid=\"abcd5678\""));
    auto store = LoadedStore();
    ASSERT_EQ(store->GetProfileCount(), 2);
    // Profiles come in the order of their file names, so abcd1234 is at 0 and abcd5678 at 1.
    EXPECT_EQ(store->GetProfile(0)->GetName().View(), Name("Аааааааааааа").View());
    // Eleven letters and a two-unit character make 13. A plain cut at 12 would keep half of the
    // pair, so the whole character goes and 11 units stay.
    EXPECT_EQ(store->GetProfile(1)->GetName().View(), Name("bbbbbbbbbbb").View());
}

TEST_F(ProfileStore, DamagedFilesAreKeptAsideAndTheirSavesStay)
{
    struct Case
    {
        const char* what;
        std::string file;
        std::string text;
        // False means the file must be set aside as a whole; one bad value is enough, and the rest
        // of the profile is not used.
        bool loads;
    };
    // The climbing uid has the full eight characters, so length alone cannot refuse it. A volume
    // of 70000 does not fit in 16 bits and damages the file, while 150 fits and is read; the limit
    // of 100 comes later, when the profile is selected.
    const std::vector<Case> cases = {
        {"three-letter uid", "x1.prf", ProfileXml("name=\"a\" uid=\"abc\""), false},
        {"uid that climbs out", "x2.prf", ProfileXml("name=\"a\" uid=\"../../ab\""), false},
        {"upper-case uid", "x3.prf", ProfileXml("name=\"a\" uid=\"ABCD1234\""), false},
        {"volume not a number", "x4.prf", ProfileXml("uid=\"abcd1234\" sound_vol=\"loud\""), false},
        {"volume over a word", "x5.prf", ProfileXml("uid=\"abcd1234\" music_vol=\"70000\""), false},
        {"negative difficulty", "x6.prf", ProfileXml("uid=\"abcd1234\" difficulty=\"-1\""), false},
        {"empty volume", "x7.prf", ProfileXml("uid=\"abcd1234\" voice_vol=\"\""), false},
        {"not XML", "x8.prf", "<Profile uid=\"abcd1234\"", false},
        {"volume 150 is read", "x9.prf", ProfileXml("uid=\"abcd1234\" sound_vol=\"150\""), true},
        {"no attributes but the uid", "xa.prf", ProfileXml("uid=\"abcd1234\""), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        WriteText(m_Folder / c.file, c.text);
        // A save named after the uid lies beside every case and has to survive, whether the
        // profile loads or not.
        WriteText(m_Folder / "abcd1234.save", "save bytes");
        auto store = LoadedStore();
        EXPECT_EQ(store->GetProfileCount(), c.loads ? 1 : 0);
        if (c.loads)
        {
            EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"abcd1234.save", c.file}));
        }
        else
        {
            // Kept for the player under a name the next start does not list; the save is untouched.
            EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"abcd1234.save", c.file + ".bad"}));
            EXPECT_EQ(ReadText(m_Folder / (c.file + ".bad")), c.text);
            // Named for the damaged-profile notice once: by the player's name when the file still
            // gives one, else by the file's own name.
            ASSERT_TRUE(store->HasDamagedProfile());
            // The first three cases still give a readable name, "a". The others have none, so the
            // player is told the file name, such as "x4.prf".
            const std::string named = c.text.find("name=") != std::string::npos ? "a" : c.file;
            EXPECT_EQ(store->TakeDamagedProfileName().View(), Name(named.c_str()).View());
            // Taking the name also clears it, so the notice cannot appear twice for one file.
            EXPECT_FALSE(store->HasDamagedProfile());
        }
        if (c.loads)
        {
            EXPECT_FALSE(store->HasDamagedProfile());
        }
    }
}

TEST_F(ProfileStore, EachDamagedProfileIsKeptUnderANameOfItsOwn)
{
    fs::create_directories(m_Folder);
    // Three different broken texts, so each file set aside can be matched to the start that moved
    // it.
    const std::string texts[] = {"<Profile", "<Profile uid=", "<Profile uid=\"x\""};
    for (const std::string& text : texts)
    {
        WriteText(m_Folder / "x1.prf", text);
        // The store is dropped at once; loading alone moves the damaged file away and frees its
        // name for the next round.
        LoadedStore();
    }
    // The first file gets plain ".bad" and later ones a number from 2 up. The list is in byte
    // order, where digits come before letters, so the first one stands last.
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"x1.prf.2.bad", "x1.prf.3.bad", "x1.prf.bad"}));
    EXPECT_EQ(ReadText(m_Folder / "x1.prf.bad"), texts[0]) << "the first one is never overwritten";
    EXPECT_EQ(ReadText(m_Folder / "x1.prf.2.bad"), texts[1]);
    EXPECT_EQ(ReadText(m_Folder / "x1.prf.3.bad"), texts[2]);
    EXPECT_NE(LogText().find("kept as " + (m_Folder / "x1.prf.3.bad").string()), std::string::npos);
}

TEST_F(ProfileStore, TenProfilesAtMostAndTheRestStayOnDisk)
{
    fs::create_directories(m_Folder);
    for (int i = 0; i < 11; ++i)
    {
        // Counts from prof00a0 to prof00k0. Each uid has the eight characters a valid one needs,
        // and the order of names follows i.
        const std::string uid = "prof00" + std::string(1, char('a' + i)) + "0";
        WriteText(m_Folder / (uid + ".prf"),
                  ProfileXml("name=\"p" + std::to_string(i) + "\" uid=\"" + uid + "\""));
    }
    auto store = LoadedStore();
    EXPECT_EQ(store->GetProfileCount(), 10);
    // A full store refuses a new profile with null, so callers must check the result before using
    // it.
    EXPECT_EQ(store->AddProfile(Name("more")), nullptr);
    // Index 9 holds the tenth letter, j. The one left out is therefore the last by file name,
    // prof00k0.
    EXPECT_STREQ(store->GetProfile(9)->GetUid(), "prof00j0");
    EXPECT_EQ(store->GetProfile(10), nullptr);
    const std::string log = LogText();
    const std::string line = "Can't load profile: maximum number of profiles reached.";
    EXPECT_NE(log.find(line), std::string::npos);
    // The first and the last match are the same place, so the line was logged once.
    EXPECT_EQ(log.find(line), log.rfind(line));
    // A profile over the limit is not damaged: it keeps its name and can load once there is room.
    EXPECT_TRUE(fs::exists(m_Folder / "prof00k0.prf"));
}

TEST_F(ProfileStore, ACopiedProfileFileNeverTakesOverTheOneNamedAfterItsUid)
{
    struct Case
    {
        const char* what;
        std::string copy;
    };
    // A file manager's copy lists before the original, another name after it.
    const Case cases[] = {{"listed first", "abcd1234 (copy).prf"}, {"listed after", "copy.prf"}};
    // The first copy sorts ahead of the original because a space comes before a dot, the second
    // behind it. The file named after the uid must win in both orders.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        WriteText(m_Folder / "abcd1234.prf", ProfileXml("name=\"one\" uid=\"abcd1234\" difficulty=\"1\""));
        // The copy shares the uid but differs in name and difficulty, so taking either value from
        // the wrong file would show.
        WriteText(m_Folder / c.copy, ProfileXml("name=\"two\" uid=\"abcd1234\" difficulty=\"3\""));
        auto store = LoadedStore();
        ASSERT_EQ(store->GetProfileCount(), 1);
        EXPECT_EQ(store->GetProfile(0)->GetName().View(), Name("one").View());
        EXPECT_EQ(store->GetProfile(0)->GetOptions().difficulty, 1);
        // Saving writes to the file named after the uid. Had the copy been loaded, this step would
        // overwrite the original with it.
        store->SelectProfile(store->GetProfile(0));
        store->SaveSettings();
        EXPECT_NE(ReadText(m_Folder / "abcd1234.prf").find("name=\"one\""), std::string::npos)
            << "the original is written back as it was";
        EXPECT_EQ(ReadText(m_Folder / (c.copy + ".bad")),
                  ProfileXml("name=\"two\" uid=\"abcd1234\" difficulty=\"3\""))
            << "the copy is kept aside, not lost";
        // By now the copy carries the ".bad" ending and is no longer listed, so the next start has
        // nothing to report.
        const std::string before = LogText();
        auto again = LoadedStore();
        EXPECT_EQ(again->GetProfileCount(), 1);
        EXPECT_EQ(LogText().substr(before.size()).find("repeats the uid"), std::string::npos)
            << "logged once, not at every start";
    }
}

TEST_F(ProfileStore, SettingsNamingNoProfileLeaveNoneCurrent)
{
    fs::create_directories(m_Folder);
    WriteText(m_Folder / "abcd1234.prf", ProfileXml("uid=\"abcd1234\""));
    // One uid is well formed but belongs to no profile, one is too short and one holds path
    // characters. None may fall back to the profile that is there.
    for (const char* uid : {"zzzz9999", "abcd", "../abcd1"})
    {
        SCOPED_TRACE(uid);
        WriteText(
            m_Folder / "settings.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings current_profile_uid=\"") +
                uid + "\" />");
        auto store = LoadedStore();
        EXPECT_EQ(store->GetProfileCount(), 1);
        EXPECT_EQ(store->GetCurrentProfile(), nullptr);
    }
    // The same file with the right uid gives a current profile, which shows that the cases above
    // failed because of the uid and not the layout.
    WriteText(
        m_Folder / "settings.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings current_profile_uid=\"abcd1234\" />");
    EXPECT_NE(LoadedStore()->GetCurrentProfile(), nullptr);
}

// A folder under the current profile's file name holds no profile: the start goes on without it,
// but the log says which folder stood where the profile was looked for, and nothing is touched.
TEST_F(ProfileStore, AFolderNamedLikeAProfileIsNamedInTheLogAndLeftAlone)
{
    // The inner folder makes it possible to see later that the contents were left alone too.
    fs::create_directories(m_Folder / "abcd1234.prf" / "inside");
    WriteText(m_Folder / "wxyz5678.prf", ProfileXml("uid=\"wxyz5678\""));
    WriteText(
        m_Folder / "settings.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings current_profile_uid=\"abcd1234\" />");
    const std::size_t before = LogText().size();
    auto store = LoadedStore();
    const std::string log = LogText().substr(before);
    EXPECT_EQ(store->GetProfileCount(), 1) << "the profile beside it loads";
    EXPECT_EQ(store->GetCurrentProfile(), nullptr);
    EXPECT_NE(log.find("[game][2]: Profile " + (m_Folder / "abcd1234.prf").string() +
                       " is a folder, not a file; left as it is\n"),
              std::string::npos)
        << log;
    // Exactly one line of this channel since the start: the one about the folder.
    EXPECT_EQ(log.find("[game]"), log.rfind("[game]")) << "the loaded profile is no news: " << log;
    EXPECT_TRUE(fs::is_directory(m_Folder / "abcd1234.prf" / "inside"));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"abcd1234.prf", "settings.xml", "wxyz5678.prf"}));
}

TEST_F(ProfileStore, ApplyingAProfileClampsAndTiesVoiceToSound)
{
    fs::create_directories(m_Folder);
    WriteText(
        m_Folder / "abcd1234.prf",
        ProfileXml(
            "uid=\"abcd1234\" sound_vol=\"150\" music_vol=\"30\" voice_vol=\"10\" custom_cursors=\"false\""));
    auto store = LoadedStore();
    // Selecting applies the options: sound 150 is limited to 100, voice takes the sound value in
    // place of its stored 10, and music stays at 30.
    store->SelectProfile(store->GetProfile(0));
    EXPECT_EQ(GroupVolume("sound"), 100.0f);
    EXPECT_EQ(GroupVolume("voice"), 100.0f);
    EXPECT_EQ(GroupVolume("music"), 30.0f);
    EXPECT_FALSE(CCursorManager::Instance().IsCustom());
    EXPECT_EQ(store->GetSoundVolume(), 100);
    EXPECT_EQ(store->GetVoiceVolume(), 100);
    // The limited values are now the profile's own, so the file receives 100 for both and the
    // stored 150 and 10 are gone.
    store->SaveSettings();
    EXPECT_NE(
        ReadText(m_Folder / "abcd1234.prf").find("sound_vol=\"100\" music_vol=\"30\" voice_vol=\"100\""),
        std::string::npos);
    // The tie works when a profile is applied. Set by itself afterwards, the voice moves alone and
    // leaves the sound volume as it was.
    store->SetVoiceVolume(20);
    EXPECT_EQ(GroupVolume("voice"), 20.0f);
    EXPECT_EQ(store->GetSoundVolume(), 100);
}

TEST_F(ProfileStore, WithoutACurrentProfileTheOptionsDoNothing)
{
    auto store = LoadedStore();
    ProfileSlot* profile = store->AddProfile(Name("a"));
    ASSERT_NE(profile, nullptr);
    // Adding a profile does not select it; callers have to do that themselves.
    EXPECT_EQ(store->GetCurrentProfile(), nullptr);
    // 42 is neither the 5 set below nor the starting 70, so any write to the group would be
    // noticed.
    AudioManager::Instance().SetGroupVolume(NameKey("sound"), 42.0f);
    store->SetSoundVolume(5);
    store->SetMusicVolume(5);
    store->SetDifficulty(3);
    EXPECT_EQ(GroupVolume("sound"), 42.0f);
    EXPECT_EQ(profile->GetOptions().soundVol, 70);
    // Without a current profile the getters answer zero or false, not the starting values of a
    // profile.
    EXPECT_EQ(store->GetCurrentDifficulty(), 0);
    EXPECT_EQ(store->GetSoundVolume(), 0);
    EXPECT_FALSE(store->GetCustomCursors());
}

TEST_F(ProfileStore, DeletingTheCurrentProfileSelectsTheNextAndRemovesItsFiles)
{
    auto store = LoadedStore();
    ProfileSlot* first = store->AddProfile(Name("first"));
    ProfileSlot* second = store->AddProfile(Name("second"));
    ASSERT_NE(second, nullptr);
    EXPECT_STRNE(first->GetUid(), second->GetUid());
    store->SelectProfile(first);
    store->SaveSettings();
    store->SelectProfile(second);
    // Gives the second profile a volume of its own, so that after the deletion the group shows
    // whether its options were applied and not just its slot chosen.
    store->SetMusicVolume(12);
    store->SelectProfile(first);
    // Copied into a string because the slot is deleted before the file names are checked.
    const std::string uid = first->GetUid();
    WriteText(m_Folder / (uid + ".save"), "x");

    store->DeleteProfile(first);
    EXPECT_EQ(store->GetProfileCount(), 1);
    // The pointer taken before the deletion must still name the second profile: removing one slot
    // does not move another.
    EXPECT_EQ(store->GetCurrentProfile(), second);
    EXPECT_EQ(GroupVolume("music"), 12.0f);
    EXPECT_FALSE(fs::exists(m_Folder / (uid + ".prf")));
    EXPECT_FALSE(fs::exists(m_Folder / (uid + ".save")));
    // Not held any more: nothing happens.
    store->DeleteProfile(first);
    EXPECT_EQ(store->GetProfileCount(), 1);
    store->DeleteProfile(second);
    EXPECT_EQ(store->GetCurrentProfile(), nullptr);
}

TEST_F(ProfileStore, SavePathNeedsRoomForTheFileName)
{
    auto store = LoadedStore();
    ProfileSlot* profile = store->AddProfile(Name("a"));
    // Measured after conversion, since the room is counted in wide characters and not in UTF-8
    // bytes.
    const std::size_t folder = Utf8ToWide(m_Folder.string()).size();
    std::vector<WChar> buffer(512);
    ASSERT_TRUE(store->GetSavePath(*profile, buffer.data(), buffer.size()));
    EXPECT_EQ(WideToUtf8(buffer.data()), (m_Folder / (std::string(profile->GetUid()) + ".save")).string());
    // After the folder come a separator, eight characters of uid, ".save" and the closing zero: 1
    // + 8 + 5 + 1 = 15. With 14 the zero has no room, and the call fails and does not cut the
    // path.
    EXPECT_FALSE(store->GetSavePath(*profile, buffer.data(), folder + 14));
    EXPECT_TRUE(store->GetSavePath(*profile, buffer.data(), folder + 15));
}

TEST_F(ProfileStore, AFolderPathTooLongIsNeverCutNorUsedAndThePlayerIsToldOnce)
{
    // Just past the limit, and far past the 255 characters a cut would keep.
    for (const std::size_t length : {CProfileStore::kMaxFolderLength + 9, std::size_t(300)})
    {
        SCOPED_TRACE(length);
        fs::remove_all(m_Folder);
        fs::path deep = m_Folder;
        // Each round adds a slash and 20 letters, so no single name gets near the file system's
        // own limit. The last part fills the rest: at 285 of 300 characters, a slash and 14
        // letters are added.
        while (deep.string().size() < length - 21)
            deep /= "dddddddddddddddddddd";
        deep /= std::string(length - deep.string().size() - 1, 'e');
        ASSERT_EQ(deep.string().size(), length);
        // Only the last folder is missing, so the store could make it. That it does not shows a
        // refusal and not a failed attempt.
        fs::create_directories(deep.parent_path());
        CProfileStore store(WStringView(Utf8ToWide(deep.string())));
        EXPECT_FALSE(fs::exists(deep)) << "no folder is made for a path that cannot be used";
        // Looks through the whole tree for a shortened form of the last name, which a cut path
        // would have left behind.
        std::size_t made = 0;
        for (const auto& entry : fs::recursive_directory_iterator(m_Folder))
            made += entry.path().filename().string().find("eee") != std::string::npos;
        EXPECT_EQ(made, 0u) << "nor any cut one";
        store.Load();
        EXPECT_EQ(store.GetProfileCount(), 0);
        ProfileSlot* profile = store.AddProfile(Name("a"));
        // The profile still works in memory; what is refused is everything that would touch the
        // disk.
        store.SelectProfile(profile);
        std::vector<WChar> buffer(512);
        EXPECT_FALSE(store.GetSavePath(*profile, buffer.data(), buffer.size())) << "no save without its profile";
        store.SaveSettings();
        store.KeepProfileOfSave(*profile);
        EXPECT_FALSE(fs::exists(deep));
        EXPECT_TRUE(store.TakeUnsavableNotice()) << "the player is told";
        EXPECT_FALSE(store.TakeUnsavableNotice()) << "once";
    }
}

TEST_F(ProfileStore, AFolderThatCannotBeWrittenIsToldOnce)
{
    auto store = LoadedStore();
    store->SelectProfile(store->AddProfile(Name("a")));
    store->SaveSettings();
    // Asked first after a good save, so the notice below is known to come from the failed one.
    EXPECT_FALSE(store->TakeUnsavableNotice()) << "nothing to tell while writes land";
    // The temporary file cannot be made while a folder holds its name, as on a full or read-only disk.
    fs::create_directories(m_Folder / "settings.xml.tmp");
    store->SaveSettings();
    EXPECT_TRUE(store->TakeUnsavableNotice());
    // Fails for the same reason, but the player has been told already, so no new notice is raised.
    store->SaveSettings();
    EXPECT_FALSE(store->TakeUnsavableNotice());
}

TEST_F(ProfileStore, AWriterKilledAtAnyMomentLeavesAProfileThatLoads)
{
    auto store = LoadedStore();
    ProfileSlot* profile = store->AddProfile(Name("survivor"));
    store->SelectProfile(profile);
    store->SaveSettings();
    const std::string uid = profile->GetUid();
    // The fixed seed gives the same series of delays in every run, though where each kill lands
    // still depends on the system.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round)
    {
        // The child works on its own copy of the store, so its changes can reach the parent
        // through the files alone.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Saves without end and never leaves the loop, so the child cannot run on into the
            // test framework's code. The volume goes from 0 to 99 and starts again, which also
            // changes the length of the file.
            for (std::uint16_t v = 0;; v = std::uint16_t((v + 1) % 100))
            {
                store->SetMusicVolume(v);
                store->SaveSettings();
            }
        }
        // Waits from 0 to just under 3 milliseconds, to hit different moments of the writing.
        usleep(useconds_t(random() % 3000));
        // This signal cannot be caught, so the child gets no chance to finish or tidy up.
        kill(child, SIGKILL);
        int status = 0;
        // Makes sure the writer is gone before the file is read, and leaves no dead process behind
        // in each of the 200 rounds.
        waitpid(child, &status, 0);
        // Loads through a bare slot, so the result for this one file is seen directly and not
        // through a store's list.
        ProfileSlot read;
        ASSERT_TRUE(read.Load(Utf8ToWide((m_Folder / (uid + ".prf")).string()))) << "round " << round;
        EXPECT_STREQ(read.GetUid(), uid.c_str());
    }
}

TEST(ProfileStoreSingleton, IsCreatedOnce)
{
    // Holds only while nothing earlier in the same process has created the single store; a test
    // that calls Create before this one would break it.
    EXPECT_EQ(CProfileStore::Instance(), nullptr);
    CProfileStore::Create(u"saves_single");
    CProfileStore* store = CProfileStore::Instance();
    ASSERT_NE(store, nullptr);
    // A second call is ignored as a whole: the first store stays, and no folder is made for the
    // other path.
    CProfileStore::Create(u"saves_other");
    EXPECT_EQ(CProfileStore::Instance(), store);
    EXPECT_FALSE(fs::exists("saves_other"));
}

// The screen settings reach the real application and its renderer.
class ProfileStoreScreen : public ProfileStore
{
protected:
    void SetUp() override
    {
        // The base comes first because it opens the log. The game's XML, the desktop and the
        // source size must then all be in place before Init runs.
        ProfileStore::SetUp();
        test::WriteGameXml("company=\"Test Co\" product=\"Profiles\"");
        m_App = std::make_unique<test::CTestApplication>();
        m_App->SetSystemIntegration(&m_Desktop);
        m_App->GetRenderer().SetSourceSize(1280, 800);
        ASSERT_TRUE(m_App->Init());
    }
    void TearDown() override
    {
        // The application goes before the base closes the log, so it can still write there while
        // shutting down.
        m_App->Shutdown();
        m_App.reset();
        ProfileStore::TearDown();
    }
    // A desktop large enough for the 1280 x 800 window.
    class CLargeDesktop : public core::CStandaloneApplicationWindows
    {
    public:
        CLargeDesktop() : core::CStandaloneApplicationWindows(false) {}
        platform::Rect GetWorkArea() override { return {0, 0, 1920, 1040}; }
    };
    // Declared before the application, which holds a pointer to it. Members are destroyed in
    // reverse order, so the desktop outlives its user.
    CLargeDesktop m_Desktop;
    std::unique_ptr<test::CTestApplication> m_App;
};

TEST_F(ProfileStoreScreen, ScreenModeTwoIsAWindowAndIsWrittenBack)
{
    fs::create_directories(m_Folder);
    WriteText(m_Folder / "settings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings "
                                         "screen_mode=\"2\" preserve_aspect_ratio=\"true\" />");
    // Loading alone applies the screen settings; no profile is needed for that.
    auto store = LoadedStore();
    const CRenderer& renderer = m_App->GetRenderer();
    EXPECT_FALSE(renderer.IsFullscreen());
    EXPECT_EQ(renderer.GetWidth(), 1280u);
    EXPECT_EQ(renderer.GetHeight(), 800u);
    EXPECT_TRUE(store->GetKeepAspect());
    store->SelectProfile(store->AddProfile(Name("a")));
    store->SaveSettings();
    // Mode 2 looks like a window on screen but is kept as 2 in the file and not turned into 0.
    EXPECT_NE(ReadText(m_Folder / "settings.xml").find("screen_mode=\"2\" preserve_aspect_ratio=\"true\""),
              std::string::npos);
}

// The game switches letterboxing off before the store loads; only the player's own settings may
// leave it off.
TEST_F(ProfileStoreScreen, TheFirstStartKeepsThePictureShapeAndStoredSettingsDecide)
{
    // A file that is missing or cannot be parsed counts as no settings and keeps the shape. A
    // readable file without the attribute counts as a stored choice and gives false.
    const struct
    {
        const char* name;
        const char* settings; // null: no settings file
        bool keepAspect;
    } cases[] = {
        {"first start", nullptr, true},
        {"cut short", "<GameSettings screen_mode=\"0\" preserve_aspect", true},
        {"kept", "<GameSettings screen_mode=\"0\" preserve_aspect_ratio=\"true\" />", true},
        {"stretched", "<GameSettings screen_mode=\"0\" preserve_aspect_ratio=\"false\" />", false},
        {"not stored", "<GameSettings screen_mode=\"0\" />", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::create_directories(m_Folder);
        // The folder is shared by all cases, so the file of the previous one must go, or a case
        // with null would read it.
        fs::remove(m_Folder / "settings.xml");
        if (c.settings != nullptr)
            WriteText(m_Folder / "settings.xml",
                      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + c.settings);
        // Starts from off, so a true result can only come from the load.
        m_App->GetRenderer().SetKeepAspect(0);
        auto store = LoadedStore();
        EXPECT_EQ(store->GetKeepAspect(), c.keepAspect);
        // The store and the renderer are checked apart, since one could change without the other.
        EXPECT_EQ(m_App->GetRenderer().GetKeepAspect() != 0, c.keepAspect);
    }
}

TEST_F(ProfileStoreScreen, MalformedOrMissingSettingsNeverStopTheStart)
{
    fs::create_directories(m_Folder);
    WriteText(m_Folder / "settings.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings screen_mode=\"full\" />");
    auto store = LoadedStore();
    // A mode that is not a number falls back to 0, a window, while no file at all gives 1, full
    // screen. The two must not be merged into one default.
    EXPECT_EQ(store->GetScreenMode(), 0);
    EXPECT_FALSE(m_App->GetRenderer().IsFullscreen());
    fs::remove(m_Folder / "settings.xml");
    store = LoadedStore();
    EXPECT_EQ(store->GetScreenMode(), 1);
    EXPECT_TRUE(m_App->GetRenderer().IsFullscreen());
}
} // namespace
} // namespace hx::game
