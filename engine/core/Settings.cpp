#include "engine/core/Settings.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/SettingsGroup.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlReader.h"

#include <array>
#include <memory>
#include <vector>

namespace hx
{
namespace
{
using core::CSettingsGroup;

struct LoadState
{
    std::shared_ptr<const std::string> source;
    // The name of the named_object open at each depth (its value may lie in the reader's scratch
    // buffer, which the next decoded value overwrites, so it is copied).
    std::array<std::string, kXmlMaxDepth> names;
    // Top groups wait here until the whole document has been read, so a document that turns out
    // broken half-way leaves the receiver as it was.
    std::vector<std::shared_ptr<CSettingsGroup>> tops;
};

bool EqualsIgnoringCase(const char* text, std::size_t length, std::string_view expected)
{
    if (length != expected.size())
        return false;
    for (std::size_t i = 0; i < length; ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i])
            return false;
    }
    return true;
}

bool IsNamedObject(const XmlStackEntry& entry)
{
    return EqualsIgnoringCase(entry.name, entry.nameLength, "named_object");
}

// A named_object that can hand its children on: it has an element with a group around it.
bool IsHandingOn(const XmlStackEntry* stack, int depth)
{
    return IsNamedObject(stack[depth]) && stack[depth].user1 == nullptr;
}

void OnXmlElementStart(void* user, XmlStackEntry* stack, int depth)
{
    auto& state = *static_cast<LoadState*>(user);
    XmlStackEntry& entry = stack[depth];
    if (IsNamedObject(entry))
    {
        if (depth > 0 && !IsHandingOn(stack, depth - 1))
        {
            entry.user1 = nullptr;
            state.names[static_cast<std::size_t>(depth)].clear();
            entry.user3 = 0;
            return;
        }
        // At the top or right inside another named_object there is no group to hand children
        // to: it is read as an ordinary element instead.
        CLog::Instance().Write("core", kLogWarning, "%s: named_object %s is read as an ordinary element",
                               state.source->c_str(),
                               depth == 0 ? "at the top of the file" : "inside another named_object");
    }
    auto group = std::make_shared<CSettingsGroup>(std::string_view(entry.name, entry.nameLength));
    group->SetSourceFile(state.source);
    entry.user1 = group.get();
    if (depth == 0)
    {
        state.tops.push_back(std::move(group));
        return;
    }
    const XmlStackEntry& outer = stack[depth - 1];
    if (IsHandingOn(stack, depth - 1))
    {
        auto* around = static_cast<CSettingsGroup*>(stack[depth - 2].user1);
        const std::string& name = state.names[static_cast<std::size_t>(depth - 1)];
        if (outer.user3 != 0)
            around->AddChild(std::move(group), name);
        else
            around->AddChild(std::move(group), CSettingsGroup::EmptyKey());
        return;
    }
    static_cast<CSettingsGroup*>(outer.user1)->AddChild(std::move(group), CSettingsGroup::EmptyKey());
}

void OnXmlAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name, XmlSpan value, bool)
{
    auto& state = *static_cast<LoadState*>(user);
    XmlStackEntry& entry = stack[depth];
    if (entry.user1 != nullptr)
    {
        static_cast<CSettingsGroup*>(entry.user1)
            ->AddAttribute(std::string_view(name.data, name.length),
                           std::string_view(value.data, value.length));
        return;
    }
    if (EqualsIgnoringCase(name.data, name.length, "name"))
    {
        state.names[static_cast<std::size_t>(depth)].assign(value.data, value.length);
        entry.user3 = 1;
    }
}

// A relative path is taken from the working folder; an absolute one stays as it is.
WString MakeAbsolutePath(WStringView path)
{
    WString folder;
    if (!IsRelativePath(path) || !GetCurrentDir(folder))
        return WString(path);
    return JoinPath(folder, path);
}
} // namespace

bool CSettings::LoadXmlBuffer(core::CSettingsGroup& receiver, const char* bytes, std::size_t size,
                              const std::string& sourceName)
{
    LoadState state{std::make_shared<const std::string>(sourceName), {}, {}};
    if (!ParseXml(bytes, size, &state, &OnXmlElementStart, &OnXmlAttribute, nullptr, nullptr, nullptr))
        return false;
    for (auto& top : state.tops)
        receiver.AddChild(std::move(top), CSettingsGroup::EmptyKey());
    return true;
}

bool CSettings::LoadXml(core::CSettingsGroup& receiver, const char* path)
{
    CLog::Instance().Write("core", kLogDetail, "CSettings::LoadXml loading %s", path);
    CPackFileSystem& files = CPackFileSystem::Instance();
    std::size_t size = 0;
    const unsigned char* data = files.MapFile(path, size);
    const bool ok =
        data != nullptr && LoadXmlBuffer(receiver, reinterpret_cast<const char*>(data), size, path);
    if (data != nullptr)
        files.UnmapFile(data);
    if (!ok)
        CLog::Instance().Write("core", kLogError, "CSettings::LoadXml failed on file %s", path);
    return ok;
}

bool CSettings::LoadXml(core::CSettingsGroup& receiver, WStringView path)
{
    const std::string shown = WideToUtf8(path);
    CLog::Instance().Write("core", kLogDetail, "CSettings::LoadXml loading %s", shown.c_str());
    std::size_t size = 0;
    const unsigned char* data = MapWholeFileW(MakeAbsolutePath(path), size);
    const bool ok =
        data != nullptr && LoadXmlBuffer(receiver, reinterpret_cast<const char*>(data), size, shown);
    if (data != nullptr)
        UnmapWholeFile(data);
    if (!ok)
        CLog::Instance().Write("core", kLogError, "CSettings::LoadXml failed on file %s", shown.c_str());
    return ok;
}
} // namespace hx
