/*
 * Reads an XML document in one forward pass and reports elements, attributes and texts through
 * callbacks. ParseXml builds a CParser on the stack; its Run checks the declaration, then jumps
 * from "<" to "<" and lets SkipComment, CloseTag or StartTag move the position on. Open elements
 * live in a fixed array that the callbacks see directly. Names and values point into the caller's
 * buffer, except that those containing "&" are first decoded into one reused scratch buffer. The
 * first failure is logged and ends the parse.
 */
#include "engine/misc/XmlReader.h"

#include "engine/misc/DiagnosticsHook.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace hx
{
namespace
{
// Letters, digits and "_" of the default locale; every other byte, 0x80 and up included, ends a name.
constexpr std::array<bool, 256> kNameChar = []
{
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return table;
}();

bool IsNameChar(char c)
{
    return kNameChar[static_cast<unsigned char>(c)];
}

// Takes the length from the lead byte alone: 194 to 223 start two bytes, 224 to 239 three, 240 to
// 244 four. Anything else, stray continuation bytes included, counts as one, so a scan always
// moves forward. The following bytes are not checked and may lie past the end of the buffer, so
// callers must clamp or compare with >=.
std::size_t Utf8LeadLength(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b < 194)
        return 1;
    if (b < 224)
        return 2;
    if (b < 240)
        return 3;
    if (b < 245)
        return 4;
    return 1;
}

// Returns -1 for a character that is no hex digit, which ends the digit loop in DecodeReference.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// There is no one-byte form because DecodeReference passes only values from 256 up, and it has
// already refused surrogates and values past U+10FFFF. The final continuation byte is common to
// all lengths.
void AppendUtf8(std::vector<char>& out, unsigned long cp)
{
    if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

// Holds the state of one parse. For <a x="1">hi</a> the callbacks run in the order element start,
// attribute, attributes end, text, element end, all with depth 0, the index of the element's entry
// in the stack array.
class CParser
{
public:
    CParser(const char* buffer, std::size_t size, void* user, XmlElementCallback onElementStart,
            XmlAttributeCallback onAttribute, XmlElementCallback onAttributesEnd,
            XmlElementCallback onElementEnd, XmlTextCallback onText)
        : m_Begin(buffer), m_End(buffer + size), m_User(user), m_OnElementStart(onElementStart),
          m_OnAttribute(onAttribute), m_OnAttributesEnd(onAttributesEnd), m_OnElementEnd(onElementEnd),
          m_OnText(onText)
    {
        m_Scratch.reserve(128);
    }

    bool Run();

private:
    // Always returns false, so that a caller can log and give up in one return statement.
    bool Fail(const char* at, const char* reason)
    {
        misc::ReportDiagnostic("xml", 2, "XML document rejected at byte %zu: %s",
                               static_cast<std::size_t>(at - m_Begin), reason);
        return false;
    }

    std::size_t Step(const char* p) const { return m_Utf8 ? Utf8LeadLength(*p) : 1; }
    // Null when c does not occur before the end. from may equal m_End but must not lie past it.
    const char* Find(const char* from, char c) const
    {
        return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(m_End - from)));
    }
    bool ReadDeclaration();
    bool ContainsAmpersand(const char* begin, const char* end) const;
    std::size_t Decode(const char* begin, const char* end);
    const char* DecodeReference(const char* amp, const char* end);
    bool SkipComment();
    bool CloseTag();
    bool StartTag();
    bool ReadAttributes(const char*& p);

    const char* m_Begin;
    const char* m_End;
    const char* m_Pos = nullptr;
    bool m_Utf8 = false;
    // Number of open elements, so the innermost one is at m_Stack[m_Depth - 1].
    int m_Depth = 0;
    std::array<XmlStackEntry, kXmlMaxDepth> m_Stack{};
    // Shared by attribute values and texts: each Decode overwrites the previous result, which is
    // why a decoded span lasts only for its callback.
    std::vector<char> m_Scratch;
    void* m_User;
    XmlElementCallback m_OnElementStart;
    XmlAttributeCallback m_OnAttribute;
    XmlElementCallback m_OnAttributesEnd;
    XmlElementCallback m_OnElementEnd;
    XmlTextCallback m_OnText;
};

bool CParser::ReadDeclaration()
{
    const char* close = m_Begin == m_End ? nullptr : Find(m_Begin, '>');
    if (close == nullptr)
        return Fail(m_End, "no tag at all");
    // The first tag is examined as a NUL-terminated copy of at most 255 bytes.
    std::string_view decl(m_Begin, std::min<std::size_t>(static_cast<std::size_t>(close - m_Begin + 1), 255));
    // With no NUL present, find returns npos and substr keeps the whole text.
    decl = decl.substr(0, decl.find('\0'));
    if (decl.find("xml") == std::string_view::npos)
        return Fail(m_Begin, "the first tag is not an XML declaration");
    // Only these two spellings count; with any other, the parser steps byte by byte and leaves
    // numeric references from 256 up undecoded.
    m_Utf8 = decl.find("utf-8") != std::string_view::npos || decl.find("UTF-8") != std::string_view::npos;
    m_Pos = close + 1;
    return true;
}

bool CParser::ContainsAmpersand(const char* begin, const char* end) const
{
    // Lets values without a reference be handed out straight from the buffer, without a copy.
    for (const char* p = begin; p < end; p += Step(p))
        if (*p == '&')
            return true;
    return false;
}

// Reads the reference at amp; returns the byte behind it after appending its value, or null when
// it is no reference the reader knows (the "&" is then taken literally).
const char* CParser::DecodeReference(const char* amp, const char* end)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    const auto rest = static_cast<std::size_t>(end - amp);
    for (const auto& [entity, value] : kNamed)
    {
        // The length test comes first so that memcmp never reads behind the value.
        if (rest >= entity.size() && std::memcmp(amp, entity.data(), entity.size()) == 0)
        {
            m_Scratch.push_back(value);
            return amp + entity.size();
        }
    }
    if (rest < 3 || amp[1] != '#')
        return nullptr;
    // Only a lower-case "x" marks hex. After "&#X" no decimal digit is found, so the reference
    // stays literal.
    const bool hex = amp[2] == 'x';
    const char* p = amp + (hex ? 3 : 2);
    unsigned long value = 0;
    int digits = 0;
    // Up to seven digits: enough for any code point, few enough that the value cannot overflow.
    for (; p < end && digits < 7; ++p, ++digits)
    {
        const int digit = hex ? HexValue(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    // "&#x41;" gives 4 * 16 + 1 = 65, an "A". With an eighth digit the loop stops on that digit
    // instead of the ";", so the reference is refused.
    if (digits == 0 || p >= end || *p != ';')
        return nullptr;
    if (value < 256)
        m_Scratch.push_back(static_cast<char>(value));
    else if (m_Utf8 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
        AppendUtf8(m_Scratch, value);
    else
        return nullptr;
    return p + 1;
}

// Decodes [begin, end) into the scratch buffer and returns its length.
std::size_t CParser::Decode(const char* begin, const char* end)
{
    m_Scratch.clear();
    const char* p = begin;
    while (p < end)
    {
        if (*p == '&')
        {
            // On null the "&" falls through and is copied like any other character, so an unknown
            // entity appears in the result as written.
            if (const char* next = DecodeReference(p, end))
            {
                p = next;
                continue;
            }
        }
        // Clamped because a character cut off at the end of the range would otherwise carry the
        // copy past it.
        const char* charEnd = std::min(end, p + Step(p));
        m_Scratch.insert(m_Scratch.end(), p, charEnd);
        p = charEnd;
    }
    return m_Scratch.size();
}

bool CParser::SkipComment()
{
    static constexpr std::string_view kCloser = "-->";
    // The search starts behind the four characters of the opener, so the dashes of "<!-->" cannot
    // also serve as the closer.
    const std::string_view rest(m_Pos + 4, static_cast<std::size_t>(m_End - m_Pos - 4));
    const auto at = rest.find(kCloser);
    if (at == std::string_view::npos)
        return Fail(m_Pos, "comment not closed");
    m_Pos = rest.data() + at + kCloser.size();
    return true;
}

bool CParser::CloseTag()
{
    const char* lt = m_Pos;
    if (m_Depth == 0)
        return Fail(lt, "closing tag with no open element");
    // Run has checked that two bytes are left, so lt + 2 is at most m_End.
    const char* gt = Find(lt + 2, '>');
    if (gt == nullptr)
        return Fail(lt, "closing tag cut off");
    // Lowered before the callbacks so that they get the same index as at the element's start. The
    // entry keeps its contents until the next start tag at this level resets it.
    --m_Depth;
    m_Pos = gt + 1;
    if (gt == lt + 2)
        return true; // "</>" only closes the level
    XmlStackEntry& entry = m_Stack[static_cast<std::size_t>(m_Depth)];
    // Non-null only if no child element started, so only elements without children report text.
    // "<a></a>" still reports one, of length 0.
    if (entry.text != nullptr)
    {
        entry.textLength = static_cast<std::size_t>(lt - entry.text);
        if (m_OnText != nullptr)
        {
            if (ContainsAmpersand(entry.text, lt))
            {
                const char* raw = entry.text;
                const std::size_t length = Decode(raw, lt);
                // The terminator is not counted in the length. Adding it can move the buffer, so
                // data() must be taken afterwards.
                m_Scratch.push_back('\0');
                entry.text = m_Scratch.data();
                entry.textLength = length;
                m_OnText(m_User, m_Stack.data(), m_Depth, m_Utf8);
                // Puts the raw span back, so the element end callback sees the parsed buffer and
                // not the scratch copy.
                entry.text = raw;
                entry.textLength = static_cast<std::size_t>(lt - raw);
            }
            else
                m_OnText(m_User, m_Stack.data(), m_Depth, m_Utf8);
        }
    }
    if (m_OnElementEnd != nullptr)
        m_OnElementEnd(m_User, m_Stack.data(), m_Depth);
    return true;
}

// Reports each attribute in turn and leaves p on the "/" or ">" that ends the list, which StartTag
// then examines. On success p is therefore always before m_End.
bool CParser::ReadAttributes(const char*& p)
{
    for (;;)
    {
        while (p < m_End && !IsNameChar(*p) && *p != '/' && *p != '>')
            ++p;
        if (p == m_End)
            return Fail(p, "start tag cut off");
        if (*p == '/' || *p == '>')
            return true;
        const char* nameBegin = p;
        while (p < m_End && IsNameChar(*p))
            ++p;
        const XmlSpan attrName{nameBegin, static_cast<std::size_t>(p - nameBegin)};
        // Everything between the name and the opening quote is skipped, "=" and spaces included.
        while (p < m_End && *p != '"' && *p != '\'')
            ++p;
        if (p == m_End)
            return Fail(attrName.data, "attribute without a quoted value");
        // Only the same kind of quote closes the value, so the other kind may stand inside it.
        const char quote = *p++;
        const char* valueBegin = p;
        while (p < m_End && *p != quote)
            p += Step(p);
        // Step can jump past the end on a character that is cut off, so testing for equality would
        // miss that case.
        if (p >= m_End)
            return Fail(valueBegin, "attribute value not closed");
        XmlSpan value{valueBegin, static_cast<std::size_t>(p - valueBegin)};
        ++p;
        if (ContainsAmpersand(value.data, value.data + value.length))
        {
            // The raw span must be decoded before data is switched to the scratch buffer, since
            // Decode clears that buffer first.
            value.length = Decode(value.data, value.data + value.length);
            value.data = m_Scratch.data();
        }
        if (m_OnAttribute != nullptr)
            m_OnAttribute(m_User, m_Stack.data(), m_Depth, attrName, value, m_Utf8);
    }
}

bool CParser::StartTag()
{
    // Must come before the entry is used: m_Depth is the index of the new element and the array
    // ends at kXmlMaxDepth - 1.
    if (m_Depth >= kXmlMaxDepth)
        return Fail(m_Pos, "elements nested deeper than 64 levels");
    // The parent now has a child, so its closing tag will report no text.
    if (m_Depth > 0)
        m_Stack[static_cast<std::size_t>(m_Depth - 1)].text = nullptr;
    const char* p = m_Pos + 1;
    while (p < m_End && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    while (p < m_End && !IsNameChar(*p))
        ++p;
    if (p == m_End)
        return Fail(m_Pos, "start tag cut off");
    XmlStackEntry& entry = m_Stack[static_cast<std::size_t>(m_Depth)];
    // Clears what an earlier element at this level left behind, the callbacks' user fields
    // included.
    entry = XmlStackEntry{};
    entry.name = p;
    while (p < m_End && IsNameChar(*p))
        ++p;
    entry.nameLength = static_cast<std::size_t>(p - entry.name);
    if (m_OnElementStart != nullptr)
        m_OnElementStart(m_User, m_Stack.data(), m_Depth);
    if (!ReadAttributes(p))
        return false;
    if (m_OnAttributesEnd != nullptr)
        m_OnAttributesEnd(m_User, m_Stack.data(), m_Depth);
    // A self-closing element never raises m_Depth: it gets its end callback here, with the same
    // index as its start, and no text callback.
    if (*p == '/')
    {
        if (p + 1 >= m_End || p[1] != '>')
            return Fail(p, "\"/\" inside a tag not followed by \">\"");
        if (m_OnElementEnd != nullptr)
            m_OnElementEnd(m_User, m_Stack.data(), m_Depth);
        m_Pos = p + 2;
        return true;
    }
    entry.text = p + 1;
    ++m_Depth;
    // The check keeps the deepest allowed element from writing behind the array.
    if (m_Depth < kXmlMaxDepth)
        m_Stack[static_cast<std::size_t>(m_Depth)].text = nullptr;
    m_Pos = p + 1;
    return true;
}

bool CParser::Run()
{
    if (m_Begin == nullptr || !ReadDeclaration())
        return false;
    for (;;)
    {
        m_Pos = Find(m_Pos, '<');
        if (m_Pos == nullptr)
            break;
        const auto rest = static_cast<std::size_t>(m_End - m_Pos);
        bool ok = false;
        // Comments are tested first, since StartTag would otherwise take them for elements.
        if (rest >= 4 && std::memcmp(m_Pos, "<!--", 4) == 0)
            ok = SkipComment();
        else if (rest >= 2 && m_Pos[1] == '/')
            ok = CloseTag();
        else
            ok = StartTag();
        if (!ok)
            return false;
    }
    // Reached once no "<" is left; whatever follows the last tag is ignored.
    if (m_Depth != 0)
        return Fail(m_End, "elements still open at the end of the document");
    return true;
}
} // namespace

bool ParseXml(const char* buffer, std::size_t size, void* user, XmlElementCallback onElementStart,
              XmlAttributeCallback onAttribute, XmlElementCallback onAttributesEnd,
              XmlElementCallback onElementEnd, XmlTextCallback onText)
{
    CParser parser(buffer, size, user, onElementStart, onAttribute, onAttributesEnd, onElementEnd, onText);
    return parser.Run();
}
} // namespace hx
