#pragma once

#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"
#include "game/ProfileOptions.h"

namespace hx::game
{
// One of the store's ten profile places: the player's name, the uid that names the profile's files,
// its options, and whether the place is free or its file was found damaged. Main thread only.
class ProfileSlot
{
public:
    static constexpr int kUidLength = 8;

    // Whether text is a uid this game makes: exactly eight of [0-9a-z]. Only such a uid ever
    // becomes part of a file name, so a hostile profile file cannot point outside the saves folder.
    static bool IsValidUid(std::string_view text);

    // Back to a free place with initial options and no damage mark; name and uid stay.
    void Reset();
    // Reads a profile file into this place (which starts from initial options). False when the file
    // cannot be read as XML, or holds a bad uid or a bad number; the latter two mark the place
    // damaged. A name longer than the field is cut to it.
    bool Load(WStringView path);
    // Writes the profile file through the engine's replace-on-success writer; false (logged by the
    // writer) when it cannot be written, the old file then stays.
    bool Save(WStringView path) const;

    void SetName(const ShortWideKey& name) { m_Name = name; }
    const ShortWideKey& GetName() const { return m_Name; }
    const char* GetUid() const { return m_Uid; }
    void SetUid(const char* uid);
    ProfileOptions& GetOptions() { return m_Options; }
    const ProfileOptions& GetOptions() const { return m_Options; }
    void SetCompleted(bool completed) { m_Options.completed = completed; }
    bool IsDamaged() const { return m_Damaged; }
    bool IsFree() const { return m_Free; }
    void SetFree(bool free) { m_Free = free; }

private:
    ShortWideKey m_Name;
    char m_Uid[kUidLength + 1] = {};
    ProfileOptions m_Options;
    bool m_Damaged = false;
    bool m_Free = true;
};
} // namespace hx::game
