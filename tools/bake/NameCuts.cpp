/*
 * Finds attribute values that are too long for the fixed-size key they end up in. One pass of the
 * XML reader over the document hands attributes to OnAttribute; the settings and the counter
 * travel there through the reader's user pointer. The result goes out as messages through the
 * context and as a count.
 */
#include "tools/bake/NameCuts.h"

#include "engine/misc/XmlReader.h"

#include <cctype>
#include <string_view>

namespace hx::bake
{
namespace
{
// Borrows everything but the flag and the counter: the pointers refer to the arguments of
// ReportNameCuts, so it must not outlive that call.
struct ScanState
{
    const BakeContext* context;
    const char* module;
    const std::string* file;
    const std::vector<NameField>* fields;
    bool ignoreCase;
    std::size_t cuts = 0;
};

bool Same(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // std::tolower is undefined for negative values other than EOF, which a plain char may
        // hold for bytes above 127, hence the unsigned copies.
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (ignoreCase ? std::tolower(x) != std::tolower(y) : x != y)
            return false;
    }
    return true;
}

void OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name, XmlSpan value, bool)
{
    ScanState& state = *static_cast<ScanState*>(user);
    const std::string_view element(stack[depth].name, stack[depth].nameLength);
    const std::string_view attribute(name.data, name.length);
    for (const NameField& field : *state.fields)
    {
        if (field.element != nullptr && !Same(element, field.element, state.ignoreCase))
            continue;
        if (!Same(attribute, field.attribute, state.ignoreCase))
            continue;
        // With a capacity of 32, a value of 31 bytes passes and one of 32 is reported; a capacity
        // of 0 counts as no limit. The first matching field settles the attribute, so an entry for
        // one element must precede an entry for any element.
        if (field.capacity == 0 || value.length <= std::size_t(field.capacity) - 1)
            return;
        ++state.cuts;
        state.context->ReportProblem(std::string(state.module) + ": warning: " + *state.file + ": " +
                                     std::string(element) + " " + std::string(attribute) + "=\"" +
                                     std::string(value.data, value.length) + "\" is cut at capacity " +
                                     std::to_string(field.capacity) + " (" + std::to_string(value.length) +
                                     " bytes)");
        return;
    }
}
} // namespace

std::size_t ReportNameCuts(const BakeContext& context, const char* module, const std::string& file,
                           const std::vector<unsigned char>& xml, const std::vector<NameField>& fields,
                           bool ignoreCase)
{
    ScanState state{&context, module, &file, &fields, ignoreCase};
    ParseXml(reinterpret_cast<const char*>(xml.data()), xml.size(), &state, nullptr, &OnAttribute, nullptr,
             nullptr, nullptr);
    return state.cuts;
}
} // namespace hx::bake
