/*
 * Starts the audio manager with a device opener that yields no device, then registers and plays a
 * sound to check that the failure is reported once and every later call stays quiet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/MessageBox.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "engine/sound/openalpool/OpenALPool.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace hx
{
namespace
{
using namespace sound;

// A machine without any output device: one warning, shown even while boxes are silenced, and
// from then on every start quietly yields 0.
TEST(NoAudioDevice, TheProgramRunsSilentlyAfterOneWarning)
{
    platform::ForceDialogHeadless(true);
    platform::TakeShownDialogs();
    SetMessageBoxSilent(true);
    COpenALPool::DeviceOpener none;
    none.open = []() -> ALCdevice* { return nullptr; };
    // The opener has to be in place before the first AudioManager::Instance() call below, because
    // that call is expected to raise the warning.
    COpenALPool::SetDeviceOpener(none);

    AudioManager& audio = AudioManager::Instance();
    EXPECT_TRUE(IsMessageBoxSilent()); // restored after the warning
    std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].text, "Cannot initialize audio subsystem.");
    EXPECT_FALSE(COpenALPool::HasDevice());

    std::filesystem::copy_file(test::FixturePath("mono.ogg"), "mono.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    const char* xml = R"(<?xml version="1.0"?><sound id="tone" file="mono.ogg" volume="100" repeat="1"
        max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>)";
    SoundDeclarationTable table;
    table.BuildFromXml(xml, std::strlen(xml), "test.xml");
    audio.RegisterSoundTypes(table);
    // The declaration is known, so the 0 from PlaySound comes from the missing device and not from
    // an unknown id.
    ASSERT_NE(audio.FindSoundType("tone"), nullptr);
    EXPECT_EQ(audio.PlaySound("tone"), 0);
    // The pool refuses directly as well, although the file exists.
    EXPECT_EQ(COpenALPool::AcquireSlot("mono.ogg"), nullptr);
    audio.Update();
    // The list was emptied after the start, so this covers registering, playing, acquiring and
    // updating.
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
    SetMessageBoxSilent(false);
}
} // namespace
} // namespace hx
