// A saves folder from outside, read by the profile store: after a first byte of 'P' the input is
// one profile file ("abcd1234.prf"), after any other "settings.xml", each beside a sound copy of
// the other made by the store itself. Names, numbers and uids are the file's; whatever loads is
// written back and must load again, and a damaged file is set aside, never deleted.
#include "engine/core/MessageBox.h"
#include "engine/misc/TextConversion.h"
#include "game/ProfileStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace
{
namespace fs = std::filesystem;

fs::path g_Folder;

void RemoveFolder()
{
    std::error_code error;
    fs::remove_all(g_Folder, error);
}

std::vector<char> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(data, std::streamsize(size)))
        __builtin_trap();
}

struct SoundFiles
{
    std::string uid;
    std::vector<char> profile;
    std::vector<char> settings;
};

// The files the store writes for one profile, renamed to the uid the inputs use.
const SoundFiles& MadeByTheStore()
{
    static const SoundFiles files = []
    {
        hx::SetMessageBoxSilent(true);
        std::string pattern = (fs::temp_directory_path() / "hx-profiles-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            __builtin_trap();
        g_Folder = pattern;
        std::atexit(RemoveFolder);
        const fs::path made = g_Folder / "made";
        fs::create_directories(made);
        SoundFiles f;
        {
            hx::game::CProfileStore store(hx::Utf8ToWide(made.string()));
            store.Load();
            store.SelectProfile(store.AddProfile(hx::ShortWideKey(u"Fuzz")));
            store.SaveSettings();
            f.uid = store.GetCurrentProfile()->GetUid();
        }
        f.profile = ReadAll(made / (f.uid + ".prf"));
        f.settings = ReadAll(made / "settings.xml");
        if (f.profile.empty() || f.settings.empty())
            __builtin_trap();
        return f;
    }();
    return files;
}

// The made files name the made uid; the inputs name this one.
constexpr char kUid[] = "abcd1234";

std::vector<char> WithUid(const std::vector<char>& bytes, const std::string& from)
{
    std::string text(bytes.begin(), bytes.end());
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
        text.replace(at, from.size(), kUid);
    return std::vector<char>(text.begin(), text.end());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SoundFiles& made = MadeByTheStore();
    const fs::path saves = g_Folder / "saves";
    std::error_code error;
    fs::remove_all(saves, error);
    fs::create_directories(saves);
    if (size == 0)
        return 0;
    const bool isProfile = data[0] == 'P';
    const std::vector<char> profile = WithUid(made.profile, made.uid);
    const std::vector<char> settings = WithUid(made.settings, made.uid);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    --size;
    WriteAll(saves / (std::string(kUid) + ".prf"), isProfile ? bytes : profile.data(), isProfile ? size : profile.size());
    WriteAll(saves / "settings.xml", isProfile ? settings.data() : bytes, isProfile ? settings.size() : size);
    int count = 0;
    {
        hx::game::CProfileStore store(hx::Utf8ToWide(saves.string()));
        store.Load();
        count = store.GetProfileCount();
        if (count < 0 || count > hx::game::CProfileStore::kMaxProfiles)
            __builtin_trap();
        while (store.HasDamagedProfile())
            (void)store.TakeDamagedProfileName();
        store.SaveSettings();
    }
    {
        hx::game::CProfileStore again(hx::Utf8ToWide(saves.string()));
        again.Load();
        if (again.GetProfileCount() != count)
            __builtin_trap();
    }
    return 0;
}
