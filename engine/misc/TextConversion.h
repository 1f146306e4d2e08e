#pragma once

#include "engine/misc/WideChar.h"

#include <string>
#include <string_view>

namespace hx
{
// Conversions between the ANSI code page, UTF-8 and wide (UTF-16) text. On this platform the ANSI
// code page is UTF-8, so the Ansi and Utf8 forms are the same bytes. Malformed input never fails:
// a broken UTF-8 sequence or a lone surrogate becomes U+FFFD, so a damaged content file still shows
// text. Texts of any length are converted whole. Thread-safe.
WString AnsiToWide(std::string_view text);
WString Utf8ToWide(std::string_view text);
std::string WideToAnsi(WStringView text);
std::string WideToUtf8(WStringView text);
// UTF-8 to wide and back to the ANSI code page: passes text through, mending broken sequences.
std::string Utf8ToAnsi(std::string_view text);

// Escapes a narrow text for an attribute value: the five markup characters become entities and every
// byte below 32 becomes "&#xHH;" (so tabs and line breaks survive a round trip); bytes from 0x80 up
// pass unchanged.
std::string XmlEscape(std::string_view text);
// WideToUtf8, then XmlEscape.
std::string WideToXmlText(WStringView text);
} // namespace hx
