#pragma once

#include <string>
#include <string_view>

namespace hx
{
// Wide text is UTF-16 everywhere, as the content and save files store it; it becomes UTF-8 only
// where the operating system or SDL is called.
using WChar = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;
} // namespace hx
