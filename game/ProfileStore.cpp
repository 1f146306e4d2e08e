/*
 * Holds the player profiles in a fixed set of places, each kept on disk as a .prf file named after
 * its uid, beside one settings.xml for the screen and the current profile. Load fills the places;
 * the setters then change the running game and the stored value together, and SaveSettings writes
 * the result out. m_Count must equal the number of places that are not free, and m_Current and
 * m_HeldBack point into those places, so loading, adding and deleting keep them in step. Failed
 * writes raise one flag, which TakeUnsavableNotice reports.
 */
#include "game/ProfileStore.h"

#include "engine/core/Application.h"
#include "engine/core/CursorManager.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/FixedCString.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlElementWriter.h"
#include "engine/misc/XmlWriter.h"
#include "engine/sound/AudioManager.h"

#include <algorithm>
#include <string>

namespace hx::game
{
namespace
{
constexpr std::uint16_t kMaxVolume = 100;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

std::unique_ptr<CProfileStore>& TheStore()
{
    static std::unique_ptr<CProfileStore> store;
    return store;
}

void SetGroupVolume(const char* group, std::uint16_t value)
{
    AudioManager::Instance().SetGroupVolume(NameKey(group), float(value));
}

// The file is kept for the player under a name of its own, out of the "*.prf" listing.
void SetAside(const WString& path)
{
    const std::string kept = SetPathAside(path);
    if (kept.empty())
        CLog::Instance().Write("game", kLogWarning, "Damaged profile %s could not be set aside",
                               WideToUtf8(path).c_str());
    else
        CLog::Instance().Write("game", kLogWarning, "Damaged profile kept as %s", kept.c_str());
}

std::string FileNameOf(const WString& path)
{
    // Accepts either separator: "saves/ab12cd34.prf" gives "ab12cd34.prf", and a text without one
    // comes back whole.
    const std::string text = WideToUtf8(path);
    const std::size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}
} // namespace

// Only the first call counts: a later one with another folder leaves the existing store as it is.
void CProfileStore::Create(WStringView savesFolder)
{
    if (TheStore() == nullptr)
    {
        TheStore() = std::make_unique<CProfileStore>(savesFolder);
    }
}

// Null until Create has run, so callers have to test the result.
CProfileStore* CProfileStore::Instance()
{
    return TheStore().get();
}

CProfileStore::CProfileStore(WStringView savesFolder) : m_SavesFolder(savesFolder)
{
    // A path that does not fit is never cut: a cut one names some other folder.
    if (!FolderUsable())
    {
        CLog::Instance().Write("game", kLogError,
                               "Saves folder path too long (%zu characters); progress is not kept",
                               m_SavesFolder.size());
        m_Unsavable = true;
        return;
    }
    if (CheckFileAccessW(m_SavesFolder, 0) != 0)
    {
        // Whether this worked shows at the first write, which raises m_Unsavable when it fails.
        CreateDirectoryTree(m_SavesFolder);
    }
}

// SaveProfileFile and SaveScreenSettings do not ask this themselves; their callers here do so
// first, and a new caller must too.
bool CProfileStore::FolderUsable() const
{
    return m_SavesFolder.size() <= kMaxFolderLength;
}

void CProfileStore::NoteWriteFailed()
{
    m_Unsavable = true;
}

// Returns true on the first call after a failure. Later calls return false however many more
// writes fail, because m_UnsavableTold is set here.
bool CProfileStore::TakeUnsavableNotice()
{
    if (!m_Unsavable || m_UnsavableTold)
    {
        return false;
    }
    m_UnsavableTold = true;
    return true;
}

WString CProfileStore::FilePath(std::string_view name) const
{
    WString path(m_SavesFolder);
    // Adds a separator only where one is needed: "saves" and "saves/" both give
    // "saves/settings.xml", and an empty folder gives the bare name.
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
    {
        path.push_back(u'/');
    }
    return path + Utf8ToWide(name);
}

// True only for an occupied place of this store. A pointer kept after DeleteProfile fails the test
// while the place is free, but passes again once AddProfile has reused the place for someone else.
bool CProfileStore::IsHeld(const ProfileSlot* profile) const
{
    return profile != nullptr && profile >= m_Slots.data() && profile < m_Slots.data() + kMaxProfiles &&
           !profile->IsFree();
}

// Free places are skipped because they keep the uid of their last profile. Pass null as except to
// compare against all the occupied ones.
bool CProfileStore::UidInUse(const char* uid, const ProfileSlot* except) const
{
    return std::any_of(m_Slots.begin(), m_Slots.end(),
                       [&](const ProfileSlot& slot) {
                           return &slot != except && !slot.IsFree() &&
                                  FixedCString::Equals(slot.GetUid(), uid);
                       });
}

void CProfileStore::Load()
{
    // These refer to the old contents of the places, so they are cleared before the places are
    // reset and refilled.
    m_Current = nullptr;
    m_Count = 0;
    m_HeldBack = nullptr;
    m_DamagedNames.clear();
    m_LoadedFrom = {};
    for (ProfileSlot& slot : m_Slots)
    {
        slot.Reset();
    }
    if (!FolderUsable())
    {
        ApplyScreenMode();
        SetKeepAspect(true);
        return;
    }
    std::vector<WString> files;
    ListMatchingFiles(files, FilePath("*.prf"));
    for (WString& file : files)
    {
        // Listings spell the folder with "\"; every later use and log line wants "/".
        std::replace(file.begin(), file.end(), u'\\', u'/');
        // Damaged files and repeated uids do not raise m_Count, so they use up no place. Once all
        // places are taken, the remaining files stay on disk untouched.
        if (m_Count == kMaxProfiles)
        {
            CLog::Instance().Write("game", kLogWarning,
                                   "Can't load profile: maximum number of profiles reached.");
            break;
        }
        LoadProfileFile(file);
    }
    // A folder under a profile's name is no profile, but the player may take it for theirs: say why
    // their profile is not there.
    std::vector<WString> folders;
    ListMatchingFolders(folders, FilePath("*.prf"));
    for (WString& folder : folders)
    {
        std::replace(folder.begin(), folder.end(), u'\\', u'/');
        CLog::Instance().Write("game", kLogWarning, "Profile %s is a folder, not a file; left as it is",
                               WideToUtf8(folder).c_str());
    }

    core::CSettingsGroup root;
    // A first start has no settings yet: nothing to report.
    const WString settingsPath = FilePath("settings.xml");
    // A settings file that exists but cannot be parsed takes the else branch as well, and so gets
    // the first-start handling.
    if (PathExists(settingsPath) && CSettings::LoadXml(root, settingsPath))
    {
        const core::CSettingsGroup& settings = root.GetFirstChild();
        // A malformed number is logged by the settings tree and reads as 0, a window.
        m_ScreenMode = settings.GetAttributeInt("screen_mode");
        ApplyScreenMode();
        SetKeepAspect(settings.GetAttribute("preserve_aspect_ratio") == "true");
        const std::string& uid = settings.GetAttribute("current_profile_uid");
        if (ProfileSlot::IsValidUid(uid))
        {
            // If the named profile was not loaded, for instance because its file was set aside,
            // m_Current stays null. A match only sets the pointer here; volumes and cursors are
            // applied through SelectProfile.
            for (ProfileSlot& slot : m_Slots)
            {
                if (!slot.IsFree() && FixedCString::Equals(slot.GetUid(), uid.c_str()))
                {
                    m_Current = &slot;
                    break;
                }
            }
        }
    }
    else
    {
        // The first start is full screen on a display of any shape: a stretched picture would
        // distort every scene there, so the picture keeps its shape until the player says otherwise.
        ApplyScreenMode();
        SetKeepAspect(true);
    }
    root.Destruct();
}

void CProfileStore::LoadProfileFile(const WString& path)
{
    // The place found stays marked free until the very end, so each early exit leaves it available
    // for the next file.
    auto slot = std::find_if(m_Slots.begin(), m_Slots.end(), [](const ProfileSlot& s) { return s.IsFree(); });
    if (slot == m_Slots.end())
    {
        return;
    }
    // A file that cannot even be opened may be a passing fault: leave it for the next start.
    if (CheckFileAccessW(path, 4) != 0)
    {
        CLog::Instance().Write("game", kLogWarning, "Profile %s cannot be read; left as it is",
                               WideToUtf8(path).c_str());
        return;
    }
    // Reset keeps the old name, and ProfileSlot::Load leaves it alone when the file is not XML.
    // Without this, a broken file could be reported under the name of an earlier profile.
    slot->SetName(ShortWideKey());
    if (!slot->Load(path))
    {
        SetAside(path);
        // A file too broken to name its player is still reported, by its file name.
        m_DamagedNames.push_back(slot->GetName().Empty()
                                     ? ShortWideKey(WStringView(Utf8ToWide(FileNameOf(path))))
                                     : slot->GetName());
        slot->Reset();
        return;
    }
    // A copied profile file would share the other's save: the file named after the uid keeps it,
    // whatever the listing order, and the copy is set aside once rather than met at every start.
    const auto other = std::find_if(m_Slots.begin(), m_Slots.end(),
                                    [&](const ProfileSlot& s) {
                                        // The slot being filled is still free, so this finds a
                                        // profile accepted earlier in the same listing.
                                        return &s != &*slot && !s.IsFree() &&
                                               FixedCString::Equals(s.GetUid(), slot->GetUid());
                                    });
    const std::string fileName = FileNameOf(path);
    if (other != m_Slots.end())
    {
        // Say "copy.prf" was loaded first and holds the uid ab12cd34. When "ab12cd34.prf" comes
        // up, named is true, "copy.prf" is set aside and the new contents take over its place. In
        // the other order named is false and "copy.prf" is set aside as the current path.
        const bool named = fileName == std::string(slot->GetUid()) + ".prf";
        // This may refer to the entry of m_LoadedFrom that is overwritten below, so the log line
        // and the move must both come before that.
        const WString& copy = named ? m_LoadedFrom[std::size_t(other - m_Slots.begin())] : path;
        CLog::Instance().Write("game", kLogWarning, "Profile %s repeats the uid %s; set aside",
                               FileNameOf(copy).c_str(), slot->GetUid());
        SetPathAside(copy);
        if (named)
        {
            *other = *slot;
            // The assignment also copied the free mark, which is still set on slot. Left so, the
            // place would look empty although m_Count includes it. The count itself stays, as one
            // profile replaced another.
            other->SetFree(false);
            m_LoadedFrom[std::size_t(other - m_Slots.begin())] = path;
        }
        slot->Reset();
        return;
    }
    m_LoadedFrom[std::size_t(slot - m_Slots.begin())] = path;
    slot->SetFree(false);
    ++m_Count;
}

// Writes each occupied place, not just the current one. Without a profile nothing is written, so
// screen settings alone do not create settings.xml.
void CProfileStore::SaveSettings()
{
    if (m_Count == 0 || !FolderUsable())
    {
        return;
    }
    for (const ProfileSlot& slot : m_Slots)
    {
        if (!slot.IsFree())
        {
            SaveProfileFile(slot);
        }
    }
    SaveScreenSettings();
}

void CProfileStore::SaveProfileFile(const ProfileSlot& profile)
{
    // A profile passed over here is no failure and raises no notice. The uid is tested because it
    // becomes the file name.
    if (!m_SuspendProfileWrites && &profile != m_HeldBack && ProfileSlot::IsValidUid(profile.GetUid()))
    {
        if (!profile.Save(FilePath(std::string(profile.GetUid()) + ".prf")))
        {
            NoteWriteFailed();
        }
    }
}

// Writes a profile that has no .prf file yet, together with the settings that name the current
// one. Once the file exists this does nothing, so later option changes still need SaveSettings.
void CProfileStore::KeepProfileOfSave(const ProfileSlot& profile)
{
    if (!FolderUsable() || !IsHeld(&profile) || !ProfileSlot::IsValidUid(profile.GetUid()) ||
        PathExists(FilePath(std::string(profile.GetUid()) + ".prf")))
    {
        return;
    }
    SaveProfileFile(profile);
    SaveScreenSettings();
}

void CProfileStore::SaveScreenSettings()
{
    CXmlWriter writer(true);
    CXmlElementWriter element(writer, "GameSettings");
    element.WriteAttribute("screen_mode", std::to_string(m_ScreenMode).c_str());
    // The aspect switch is read back from the renderer, since the store keeps no copy of its own.
    element.WriteAttribute("preserve_aspect_ratio", GetKeepAspect() ? "true" : "false");
    // With no current profile the attribute is left out, and the next Load then selects none.
    if (m_Current != nullptr)
    {
        element.WriteAttribute("current_profile_uid", m_Current->GetUid());
    }
    element.Close();
    if (!writer.SaveToFile(FilePath("settings.xml")))
    {
        NoteWriteFailed();
    }
}

// Hands out the names in the order they were found, one per call; an empty name means that none
// are left. The name is copied before the erase, which would invalidate a reference to it.
ShortWideKey CProfileStore::TakeDamagedProfileName()
{
    if (m_DamagedNames.empty())
    {
        return ShortWideKey();
    }
    const ShortWideKey name = m_DamagedNames.front();
    m_DamagedNames.erase(m_DamagedNames.begin());
    return name;
}

bool CProfileStore::GetSavePath(const ProfileSlot& profile, WChar* buffer, std::size_t capacity) const
{
    // The 14 is a separator, eight uid characters and ".save". A folder of 20 characters gives a
    // path of up to 34, so a capacity of 35 is enough for it with the terminator, while 34 is
    // refused.
    if (buffer == nullptr || !FolderUsable() || m_SavesFolder.size() + 14u >= capacity ||
        !ProfileSlot::IsValidUid(profile.GetUid()))
    {
        return false;
    }
    const WString path = FilePath(std::string(profile.GetUid()) + ".save");
    // After the test above the path always fits, so this limit cuts nothing.
    const std::size_t length = std::min(path.size(), capacity - 1);
    std::copy_n(path.data(), length, buffer);
    buffer[length] = 0;
    return true;
}

// Returns null when all places are taken. The result points into the store, which keeps ownership.
// The new profile is neither selected nor written to disk here.
ProfileSlot* CProfileStore::AddProfile(const ShortWideKey& name)
{
    auto slot = std::find_if(m_Slots.begin(), m_Slots.end(), [](const ProfileSlot& s) { return s.IsFree(); });
    if (slot == m_Slots.end())
    {
        return nullptr;
    }
    char uid[ProfileSlot::kUidLength + 1];
    // Draws again until the uid differs from that of each held profile, since two profiles with
    // one uid would share their files.
    do
    {
        MakeRandomUid(uid);
    } while (UidInUse(uid, nullptr));
    // Clears the options left by an earlier profile. It also marks the place free, so
    // SetFree(false) has to come after it.
    slot->Reset();
    slot->SetName(name);
    slot->SetUid(uid);
    slot->SetFree(false);
    ++m_Count;
    return &*slot;
}

void CProfileStore::DeleteProfileFiles(const char* uid)
{
    // A uid that is not well formed must not reach the delete calls, as it would name some other
    // file.
    if (!FolderUsable() || !ProfileSlot::IsValidUid(uid))
    {
        return;
    }
    DeleteFilePath(FilePath(std::string(uid) + ".prf"));
    DeleteFilePath(FilePath(std::string(uid) + ".save"));
}

void CProfileStore::DeleteProfile(ProfileSlot* profile)
{
    if (m_Count == 0 || !IsHeld(profile))
    {
        return;
    }
    DeleteProfileFiles(profile->GetUid());
    // Otherwise a new profile put in this place would be taken for the held-back one, and
    // SaveProfileFile would skip it.
    if (profile == m_HeldBack)
    {
        m_HeldBack = nullptr;
    }
    profile->SetFree(true);
    // Must come before GetProfile(0), which checks its index against m_Count. After the last
    // profile is deleted the count is 0, GetProfile returns null, and SelectProfile then leaves no
    // current profile.
    --m_Count;
    if (profile == m_Current)
    {
        m_Current = nullptr;
        SelectProfile(GetProfile(0));
    }
}

// Null deselects, but a pointer that is not an occupied place is ignored and the current profile
// stays.
void CProfileStore::SelectProfile(ProfileSlot* profile)
{
    if (profile == nullptr)
    {
        m_Current = nullptr;
        return;
    }
    if (!IsHeld(profile))
    {
        return;
    }
    // Set before applying, because the setters act on m_Current and do nothing while it is null.
    m_Current = profile;
    ApplyCurrentProfile();
}

// Needs a current profile. Going through the setters also brings a volume above 100 from a file
// down to 100, in the stored options as well as in the audio groups.
void CProfileStore::ApplyCurrentProfile()
{
    const ProfileOptions& options = m_Current->GetOptions();
    SetSoundVolume(options.soundVol);
    SetMusicVolume(options.musicVol);
    SetVoiceVolume(options.voiceVol);
    CCursorManager::Instance().SetCustomCursors(options.customCursors);
}

// Counts occupied places only, so an index is no fixed place number and can shift after a
// deletion.
ProfileSlot* CProfileStore::GetProfile(int index)
{
    if (index < 0 || index >= m_Count)
    {
        return nullptr;
    }
    for (ProfileSlot& slot : m_Slots)
    {
        // The index drops only at occupied places: with the first taken, the second free and the
        // third taken, index 1 becomes 0 at the first, skips the second and returns the third.
        if (!slot.IsFree() && index-- == 0)
        {
            return &slot;
        }
    }
    return nullptr;
}

// One value drives both the sound and the voice group and is stored for both. Without a current
// profile neither the audio nor any option changes, as in the other option setters.
void CProfileStore::SetSoundVolume(std::uint16_t value)
{
    if (m_Current == nullptr)
    {
        return;
    }
    value = std::min(value, kMaxVolume);
    SetGroupVolume("sound", value);
    SetGroupVolume("voice", value);
    m_Current->GetOptions().soundVol = value;
    m_Current->GetOptions().voiceVol = value;
}

void CProfileStore::SetMusicVolume(std::uint16_t value)
{
    if (m_Current == nullptr)
    {
        return;
    }
    value = std::min(value, kMaxVolume);
    SetGroupVolume("music", value);
    m_Current->GetOptions().musicVol = value;
}

// Changes the voice group alone; the next SetSoundVolume overwrites it.
void CProfileStore::SetVoiceVolume(std::uint16_t value)
{
    if (m_Current == nullptr)
    {
        return;
    }
    value = std::min(value, kMaxVolume);
    SetGroupVolume("voice", value);
    m_Current->GetOptions().voiceVol = value;
}

void CProfileStore::SetCustomCursors(bool custom)
{
    if (m_Current == nullptr)
    {
        return;
    }
    CCursorManager::Instance().SetCustomCursors(custom);
    m_Current->GetOptions().customCursors = custom;
}

// Only stored: unlike the volumes it is neither limited nor passed on to another part of the game
// here.
void CProfileStore::SetDifficulty(std::uint16_t value)
{
    if (m_Current != nullptr)
    {
        m_Current->GetOptions().difficulty = value;
    }
}

// Like the getters below, this returns 0 when no profile is current, which cannot be told apart
// from a volume set to 0.
std::uint16_t CProfileStore::GetSoundVolume() const
{
    return m_Current != nullptr ? m_Current->GetOptions().soundVol : 0;
}

std::uint16_t CProfileStore::GetMusicVolume() const
{
    return m_Current != nullptr ? m_Current->GetOptions().musicVol : 0;
}

std::uint16_t CProfileStore::GetVoiceVolume() const
{
    return m_Current != nullptr ? m_Current->GetOptions().voiceVol : 0;
}

bool CProfileStore::GetCustomCursors() const
{
    return m_Current != nullptr && m_Current->GetOptions().customCursors;
}

std::uint16_t CProfileStore::GetCurrentDifficulty() const
{
    return m_Current != nullptr ? m_Current->GetOptions().difficulty : 0;
}

// The mode belongs to the store and not to a profile, so it can be changed with no profile
// selected.
void CProfileStore::SetScreenMode(int mode)
{
    m_ScreenMode = mode;
    ApplyScreenMode();
}

// Any mode other than 1 gives a window of 1280 by 800. Without an application nothing is applied,
// but m_ScreenMode keeps its value for a later call.
void CProfileStore::ApplyScreenMode()
{
    core::CApplication* application = core::CApplication::GetInstance();
    if (application == nullptr)
    {
        return;
    }
    if (m_ScreenMode == 1)
    {
        application->SetDisplayMode(true, true, 0, 0);
    }
    else
    {
        application->SetDisplayMode(false, true, kWindowWidth, kWindowHeight);
    }
}

// The switch lives in the renderer, so with no application this reports false and SetKeepAspect
// has no effect.
bool CProfileStore::GetKeepAspect() const
{
    core::CApplication* application = core::CApplication::GetInstance();
    return application != nullptr && application->GetRenderer().GetKeepAspect() != 0;
}

void CProfileStore::SetKeepAspect(bool keep)
{
    if (core::CApplication* application = core::CApplication::GetInstance())
    {
        application->GetRenderer().SetKeepAspect(keep ? 1 : 0);
    }
}
} // namespace hx::game
