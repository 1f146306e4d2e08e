// The XML reader over arbitrary bytes: every span it hands out is read whole, so an over-read of the
// buffer or of the scratch copy shows under the sanitizers.
#include "engine/misc/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
unsigned g_Sum = 0;

void Touch(const char* data, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        g_Sum += static_cast<unsigned char>(data[i]);
}

void OnElement(void*, hx::XmlStackEntry* stack, int depth)
{
    for (int d = 0; d <= depth && d < hx::kXmlMaxDepth; ++d)
        Touch(stack[d].name, stack[d].nameLength);
}

void OnAttribute(void*, hx::XmlStackEntry* stack, int depth, hx::XmlSpan name, hx::XmlSpan value, bool)
{
    Touch(stack[depth].name, stack[depth].nameLength);
    Touch(name.data, name.length);
    Touch(value.data, value.length);
}

void OnText(void*, hx::XmlStackEntry* stack, int depth, bool)
{
    Touch(stack[depth].text, stack[depth].textLength);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size heap copy, so reading one byte past the end is caught.
    std::vector<char> buffer(data, data + size);
    hx::ParseXml(buffer.data(), buffer.size(), nullptr, &OnElement, &OnAttribute, &OnElement, &OnElement,
                 &OnText);
    return 0;
}
