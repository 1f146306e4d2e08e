// The settings loader over arbitrary bytes, then every lookup form over the tree it built.
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using hx::core::CSettingsGroup;

// Calls the typed getters on every attribute whatever its text holds, and drops the results: the
// run only has to survive the lookups.
void Walk(const CSettingsGroup& group, int depth)
{
    for (int i = 0; i < group.GetAttributeCount(); ++i)
    {
        const hx::FixedString& key = group.GetAttributeName(i);
        (void)group.GetAttributeFloat(key);
        (void)group.GetAttributeInt(key);
        (void)group.GetWString(key);
        (void)group.FindChildByAttributeOrNull(group.GetName(), key, group.GetAttribute(key), true);
    }
    (void)group.FindNamedChildOrNull("name", true);
    (void)group.CountChildren(group.GetName());
    // The limit is tested per child, so groups at depths 0 to 80 are walked and anything nested
    // deeper is skipped, which bounds this function's own recursion.
    for (const CSettingsGroup* child = group.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        if (depth < 80)
            Walk(*child, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The copy is exactly as long as the input, with no terminating zero added, so the loader has
    // to stop at the size it is given.
    std::vector<char> buffer(data, data + size);
    CSettingsGroup root;
    if (hx::CSettings::LoadXmlBuffer(root, buffer.data(), buffer.size(), "fuzz.xml"))
    {
        Walk(root, 0);
        for (const CSettingsGroup* top = root.GetFirstChildOrNull(); top != nullptr;
             top = top->GetNextSibling())
        {
            CSettingsGroup copy;
            top->CloneInto(copy);
            Walk(copy, 0);
        }
    }
    return 0;
}
