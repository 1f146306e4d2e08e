#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace hx::misc::anim
{
class CClipObject;

// The sounds clip objects started and still follow: (object, handle) pairs. Removal moves the last
// entry into the freed place. Main thread only.
class ClipSoundList
{
public:
    static ClipSoundList& Instance();

    void Add(const CClipObject* object, int handle) { m_Entries.emplace_back(object, handle); }
    // Entries of the object whose sound no longer plays leave the list.
    void DropFinished(const CClipObject* object);
    void RemoveAt(std::size_t index);
    // The handles tracked for the object, in list order.
    std::vector<int> HandlesOf(const CClipObject* object) const;
    void RemoveObject(const CClipObject* object);
    std::size_t Size() const { return m_Entries.size(); }

private:
    std::vector<std::pair<const CClipObject*, int>> m_Entries;
};
} // namespace hx::misc::anim
