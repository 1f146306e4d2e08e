// Input playback: the replay file and its failures, due records played in file order on the
// clock's root time, and the signed wheel.

#include "engine/core/InputReplay.h"

#include "engine/core/GuiManager.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "tests/engine/core/ApplicationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace hx::test
{
namespace
{
// One replay record in plain fields, before packing. In these tests kind 0 plays as a press, 1 as
// a release, 4 as a wheel turn and 5 as a key press; code holds the button, the key code or the
// wheel steps.
struct RecordSpec
{
    std::int32_t time;
    std::uint8_t kind;
    std::uint8_t modifiers;
    std::uint16_t code;
    std::int16_t x;
    std::int16_t y;
};

// Writes the lowest byte first whatever the byte order of the machine: 16 becomes the bytes 16, 0,
// 0, 0.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

void PutU16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

// Builds an 8-byte header (version, count) followed by 16 bytes a record. A negative count means
// the true number of records; any other value is written as given, so a test can make the header
// disagree with the content. The parameter is 64 bits wide so that -1 stays apart from every
// 32-bit count.
std::string ReplayFile(const std::vector<RecordSpec>& records, std::uint32_t version = 16, std::int64_t count = -1)
{
    std::string out;
    PutU32(out, version);
    PutU32(out, count < 0 ? static_cast<std::uint32_t>(records.size()) : static_cast<std::uint32_t>(count));
    for (const RecordSpec& r : records)
    {
        PutU32(out, static_cast<std::uint32_t>(r.time));
        // Kind takes the low four bits and the modifiers the high four: kind 5 with modifiers 2 is
        // stored as 0x25.
        out.push_back(static_cast<char>(r.kind | r.modifiers << 4));
        out.push_back(0);
        PutU16(out, r.code);
        PutU16(out, static_cast<std::uint16_t>(r.x));
        PutU16(out, static_cast<std::uint16_t>(r.y));
        PutU32(out, 0);
    }
    return out;
}

// Runs playback on a hand-driven clock: time stands still until Advance moves it, so each feed
// sees an exact time. The view is 1280x800 at scale 1, which leaves replayed points unscaled.
class InputReplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reader captures the fixture, so TearDown has to take it out again before the fixture
        // is gone. The Update after it lets the time system take in the new clock before a test
        // measures anything.
        CTimeSource::SetReader([this] { return m_Now; });
        CTimeSystem::Instance().Update();
        m_Holder.SetViewRect({0, 0, 1280, 800}, 1, 1);
        m_Root = new CRecordingWindow;
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
        platform::TakeShownDialogs();
    }
    void TearDown() override
    {
        // The replay is one object for the process. A playback left running would go on into the
        // next test and make the GUI holder ignore real input there.
        CInputReplay::Instance().Stop();
        CTimeSource::SetReader(nullptr);
    }
    void Advance(double ms)
    {
        // Moving m_Now alone changes nothing for the replay; the time system has to read the clock
        // again before the root time follows.
        m_Now += ms;
        CTimeSystem::Instance().Update();
    }
    // Plays the file from now, one feed per 10 ms step, and returns the events seen.
    std::vector<std::string> Play(int steps)
    {
        CInputReplay& replay = CInputReplay::Instance();
        replay.Start();
        std::vector<std::string> seen;
        for (int i = 0; i < steps; ++i)
        {
            // Time moves before the feed, so the feeds come 10, 20, 30 ms after Start. Each record
            // reaches the root in two passes, and only the first is noted so that it appears once.
            // A step in which nothing was due gives an empty string.
            Advance(10);
            m_Root->events.clear();
            replay.Feed(m_Holder);
            std::string frame;
            for (const InputEvent& e : m_Root->events)
                if (!e.pass)
                    frame += e.kind + ":" + std::to_string(e.code) + " ";
            seen.push_back(frame);
        }
        return seen;
    }

    double m_Now = 1000;
    gui::CGuiManager m_Holder;
    RefPtr<CRecordingWindow> m_Root;
};

TEST_F(InputReplay, PlaysDueRecordsInFileOrderAndStopsAfterTheLast)
{
    // The feed at 10 ms plays the record at 0. The feed at 20 ms plays both records at 15, in the
    // order they have in the file, and playback ends with them.
    WriteTextFile("replay", ReplayFile({{0, 0, 0, 1, 5, 5}, {15, 1, 0, 1, 5, 5}, {15, 5, 2, 10013, 0, 0}}));
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
    const std::vector<std::string> seen = Play(3);
    EXPECT_EQ(seen[0], "down:1 ") << "a record at 0 plays once time has passed (strictly less)";
    EXPECT_EQ(seen[1], "up:1 key_down:10013 ");
    EXPECT_FALSE(CInputReplay::Instance().IsPlaying());
}

TEST_F(InputReplay, APlaybackAcrossTheWrapOfTheRootTimePlaysOnInOrder)
{
    // Started 16 ms before the 32-bit root time wraps (the float start even rounds up to it).
    const double root = CTimeSystem::Instance().GetRootTime();
    // The start lies at 2147483647 - 15 = 2147483632. Floats just below 2^31 are 128 apart, so as
    // a float this becomes 2147483648.
    Advance(double(std::numeric_limits<std::int32_t>::max()) - 15.0 - root);
    WriteTextFile("replay", ReplayFile({{0, 0, 0, 1, 5, 5}, {20, 1, 0, 1, 5, 5}, {40, 5, 2, 10013, 0, 0}}));
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
    std::string all;
    // The frames are joined because only the order matters here, not the step in which a record
    // plays. Eight steps cover 80 ms, well past the last record at 40.
    for (const std::string& frame : Play(8))
        all += frame;
    EXPECT_EQ(all, "down:1 up:1 key_down:10013 ");
    EXPECT_FALSE(CInputReplay::Instance().IsPlaying());
}

TEST_F(InputReplay, AnUnsortedFileStallsUntilTimeCatchesUp)
{
    // Feeding stops at the first record that is not yet due. At 10 and 20 ms the record at 25
    // holds back the one at 5 behind it; at 30 ms both play, still in file order.
    WriteTextFile("replay", ReplayFile({{25, 0, 0, 0, 0, 0}, {5, 1, 0, 0, 0, 0}}));
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
    const std::vector<std::string> seen = Play(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "down:0 up:0 "}));
}

TEST_F(InputReplay, WheelDownReplaysAsOneStepDown)
{
    // The code field of a wheel record is read as a signed 16-bit number, so 0xFFFF is -1, one
    // step down.
    WriteTextFile("replay", ReplayFile({{0, 4, 0, 0xFFFF, 10, 10}, {0, 4, 1, 2, 10, 10}}));
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
    EXPECT_EQ(Play(1)[0], "wheel:-1 wheel:2 ");
}

TEST_F(InputReplay, BadFilesAreHandledAsTheirKindSays)
{
    WriteTextFile("replay", ReplayFile({{0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}}));
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));

    EXPECT_FALSE(CInputReplay::Instance().Load(u"no such replay"));
    EXPECT_EQ(CInputReplay::Instance().GetRecords().size(), 2u) << "a missing file keeps the previous records";

    std::string truncated = ReplayFile({{0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}});
    // The file shrinks from 8 + 3 * 16 = 56 bytes to 51. The 43 bytes after the header hold two
    // whole records, and the 11 left over are dropped.
    truncated.resize(truncated.size() - 5);
    WriteTextFile("replay", truncated);
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
    EXPECT_EQ(CInputReplay::Instance().GetRecords().size(), 2u) << "only whole records count";

    WriteTextFile("replay", ReplayFile({{0, 0, 0, 0, 0, 0}}, 16, 0x7FFFFFFF));
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
    EXPECT_EQ(CInputReplay::Instance().GetRecords().size(), 1u) << "a lying count does not drive the load";

    // A wrong version fails in another way than a missing file: the records already loaded are
    // cleared and the player gets a message box. It is the only box of the whole test, so the
    // missing, cut and miscounted files showed none.
    WriteTextFile("replay", ReplayFile({{0, 0, 0, 0, 0, 0}}, 15));
    EXPECT_FALSE(CInputReplay::Instance().Load(u"replay"));
    EXPECT_TRUE(CInputReplay::Instance().GetRecords().empty());
    const std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Ошибка");
    EXPECT_EQ(shown[0].text, "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка");
    EXPECT_TRUE(Play(1)[0].empty()) << "a file of another version plays nothing";
}

TEST_F(InputReplay, RealInputIsIgnoredWhilePlaying)
{
    // A record due only after 100 seconds keeps playback running without playing anything, so an
    // event at the root could only come from the real click.
    WriteTextFile("replay", ReplayFile({{100000, 0, 0, 0, 0, 0}}));
    ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
    CInputReplay::Instance().Start();
    m_Holder.OnWindowMessage(platform::msg::LButtonDown, 0, platform::MakeLParam(5, 5));
    EXPECT_TRUE(m_Root->events.empty());
    CInputReplay::Instance().Stop();
    m_Holder.OnWindowMessage(platform::msg::LButtonDown, 0, platform::MakeLParam(5, 5));
    // One click gives two events, one for each input pass.
    EXPECT_EQ(m_Root->events.size(), 2u);
}
} // namespace
} // namespace hx::test
