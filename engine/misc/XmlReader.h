#pragma once

#include <cstddef>
#include <cstdint>

namespace hx
{
// One open element level of ParseXml. Name and text point into the parsed buffer (or, for a text
// with entities, into the parser's scratch buffer during the text callback).
struct XmlStackEntry
{
    const char* name = nullptr;
    std::size_t nameLength = 0;
    // Free for the callbacks (the settings loader keeps its group in user1).
    void* user1 = nullptr;
    const void* user2 = nullptr;
    std::uintptr_t user3 = 0;
    // Content behind the start tag's ">", null once a child element starts.
    const char* text = nullptr;
    std::size_t textLength = 0;
};

// A name or value handed to a callback: not NUL-terminated, valid only during the call.
struct XmlSpan
{
    const char* data = nullptr;
    std::size_t length = 0;
};

constexpr int kXmlMaxDepth = 64;

using XmlElementCallback = void (*)(void* user, XmlStackEntry* stack, int depth);
using XmlAttributeCallback = void (*)(void* user, XmlStackEntry* stack, int depth, XmlSpan name,
                                      XmlSpan value, bool utf8);
using XmlTextCallback = void (*)(void* user, XmlStackEntry* stack, int depth, bool utf8);

// Parses a whole document in place and reports it through the callbacks (any may be null). The
// buffer must start with a tag containing "xml"; "utf-8" in it switches on UTF-8 mode, in which
// values and texts are stepped over by whole characters (they are handed out unconverted).
//
// Returns false for a document that cannot be read as a whole: no declaration, nesting deeper than
// kXmlMaxDepth, a closing tag with no open element, a tag, quote or comment cut off by the end of the
// buffer, a "/" inside a tag not followed by ">", or elements still open at the end. The reason goes
// to the log (category "xml") with its byte offset; callbacks may already have run for what came
// before it. Mismatched closing tag names and unknown entities are tolerated. Main thread only is not
// required: the parser keeps no state between calls.
bool ParseXml(const char* buffer, std::size_t size, void* user, XmlElementCallback onElementStart,
              XmlAttributeCallback onAttribute, XmlElementCallback onAttributesEnd,
              XmlElementCallback onElementEnd, XmlTextCallback onText);
} // namespace hx
