#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"
#include "game/ProfileSlot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace hx::game
{
// The player profiles (up to ten) and the screen settings, kept in the saves folder as one
// "<uid>.prf" per profile and one "settings.xml". It applies the current profile's volumes and
// cursor choice and the screen settings to the engine. Process-wide, created once at start-up;
// main thread only.
//
// Files are read, written and deleted only while the saves folder path has at most 241
// characters. A profile file that does not load is renamed to "<name>.bad" and kept for the
// player; nothing is ever deleted on its account, and a uid is only trusted when it is eight of
// [0-9a-z].
class CProfileStore
{
public:
    static constexpr int kMaxProfiles = 10;
    static constexpr std::size_t kMaxFolderLength = 241;

    // Creates the store once; later calls do nothing.
    static void Create(WStringView savesFolder);
    // The store, or null before Create.
    static CProfileStore* Instance();

    explicit CProfileStore(WStringView savesFolder);

    // Reads every profile file and "settings.xml" and applies the screen settings.
    void Load();
    // Writes every profile file and "settings.xml"; nothing at all while no profile is held.
    void SaveSettings();
    // The profile's save-file path; false when it would not fit in capacity characters.
    bool GetSavePath(const ProfileSlot& profile, WChar* buffer, std::size_t capacity) const;

    // The first free place with the name, a new uid and initial options; null with ten profiles.
    // Neither made current nor written.
    ProfileSlot* AddProfile(const ShortWideKey& name);
    // Deletes the profile and its files; the first remaining profile becomes current when it was.
    void DeleteProfile(ProfileSlot* profile);
    // Makes a held profile current and applies it; null leaves no current profile.
    void SelectProfile(ProfileSlot* profile);
    ProfileSlot* GetCurrentProfile() const { return m_Current; }
    // The index-th held profile in slot order, or null.
    ProfileSlot* GetProfile(int index);
    int GetProfileCount() const { return m_Count; }

    // The names of the profiles whose files the last Load set aside, oldest first, for the
    // damaged-profile notice; the menu takes each one when it shows it.
    bool HasDamagedProfile() const { return !m_DamagedNames.empty(); }
    ShortWideKey TakeDamagedProfileName();

    // A write of the saves folder failed (read-only, full): progress is not being kept.
    void NoteWriteFailed();
    // True once, the first time it is asked after progress could not be kept (a write failed, or
    // the folder path is too long to be used): the player is told so one time only.
    bool TakeUnsavableNotice();

    // While set, profile files are not written.
    void SetSuspendProfileWrites(bool suspend) { m_SuspendProfileWrites = suspend; }
    // While set, that one profile's file is not written: a profile still being named is not kept
    // when the program ends first, and the others are written as ever. Null clears it; deleting
    // the profile clears it too.
    void SetHeldBackProfile(const ProfileSlot* profile) { m_HeldBack = profile; }
    const ProfileSlot* GetHeldBackProfile() const { return m_HeldBack; }
    // Writes the profile's file, and the settings that make it current, when its file is not
    // there yet: a save must never be left without the profile that finds it.
    void KeepProfileOfSave(const ProfileSlot& profile);
    // Deletes the profile and save files named by a valid uid.
    void DeleteProfileFiles(const char* uid);

    // Options of the current profile: setters do nothing and getters give 0 or false without one.
    void SetSoundVolume(std::uint16_t value);
    void SetMusicVolume(std::uint16_t value);
    void SetVoiceVolume(std::uint16_t value);
    void SetCustomCursors(bool custom);
    void SetDifficulty(std::uint16_t value);
    std::uint16_t GetSoundVolume() const;
    std::uint16_t GetMusicVolume() const;
    std::uint16_t GetVoiceVolume() const;
    bool GetCustomCursors() const;
    std::uint16_t GetCurrentDifficulty() const;

    int GetScreenMode() const { return m_ScreenMode; }
    void SetScreenMode(int mode);
    bool GetKeepAspect() const;
    void SetKeepAspect(bool keep);

private:
    bool FolderUsable() const;
    WString FilePath(std::string_view name) const;
    bool IsHeld(const ProfileSlot* profile) const;
    bool UidInUse(const char* uid, const ProfileSlot* except) const;
    void LoadProfileFile(const WString& path);
    void ApplyCurrentProfile();
    void ApplyScreenMode();
    void SaveProfileFile(const ProfileSlot& profile);
    void SaveScreenSettings();

    // Whole, never cut.
    WString m_SavesFolder;
    int m_ScreenMode = 1;
    std::array<ProfileSlot, kMaxProfiles> m_Slots;
    int m_Count = 0;
    ProfileSlot* m_Current = nullptr;
    bool m_SuspendProfileWrites = false;
    bool m_Unsavable = false;
    bool m_UnsavableTold = false;
    const ProfileSlot* m_HeldBack = nullptr;
    std::vector<ShortWideKey> m_DamagedNames;
    // While loading: the file each slot was read from.
    std::array<WString, kMaxProfiles> m_LoadedFrom;
};
} // namespace hx::game
