#include "engine/misc/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx
{
namespace
{
// Records every callback as one line, so a test compares the whole event sequence at once.
struct Recorder
{
    std::vector<std::string> events;
    std::vector<bool> utf8Flags;

    static Recorder& Of(void* user) { return *static_cast<Recorder*>(user); }
    static std::string Name(const XmlStackEntry* stack, int depth)
    {
        return std::string(stack[depth].name, stack[depth].nameLength);
    }
    static void Start(void* user, XmlStackEntry* stack, int depth)
    {
        Of(user).events.push_back("start " + Name(stack, depth) + " " + std::to_string(depth));
    }
    static void Attribute(void* user, XmlStackEntry* stack, int depth, XmlSpan name, XmlSpan value, bool utf8)
    {
        Of(user).events.push_back("attr " + Name(stack, depth) + " " + std::string(name.data, name.length) +
                                  "=" + std::string(value.data, value.length));
        Of(user).utf8Flags.push_back(utf8);
    }
    static void AttributesEnd(void* user, XmlStackEntry* stack, int depth)
    {
        Of(user).events.push_back("attrs-end " + Name(stack, depth));
    }
    static void End(void* user, XmlStackEntry* stack, int depth)
    {
        Of(user).events.push_back("end " + Name(stack, depth) + " " + std::to_string(depth));
    }
    static void Text(void* user, XmlStackEntry* stack, int depth, bool utf8)
    {
        Of(user).events.push_back("text " + Name(stack, depth) + " [" +
                                  std::string(stack[depth].text, stack[depth].textLength) + "]");
        Of(user).utf8Flags.push_back(utf8);
    }
};

bool Parse(const std::string& doc, Recorder& recorder)
{
    return ParseXml(doc.data(), doc.size(), &recorder, &Recorder::Start, &Recorder::Attribute,
                    &Recorder::AttributesEnd, &Recorder::End, &Recorder::Text);
}

std::vector<std::string> Events(const std::string& doc)
{
    Recorder recorder;
    EXPECT_TRUE(Parse(doc, recorder)) << doc;
    return recorder.events;
}

using Lines = std::vector<std::string>;

TEST(XmlReader, DeliversElementsAttributesAndTextInDocumentOrder)
{
    EXPECT_EQ(
        Events("<?xml version=\"1.0\"?>\r\n<root a=\"1\" b='two'>\r\n  <child>x</child>\r\n</root>\r\n"),
        (Lines{"start root 0", "attr root a=1", "attr root b=two", "attrs-end root", "start child 1",
               "attrs-end child", "text child [x]", "end child 1", "end root 0"}));
}

TEST(XmlReader, ElementWithAChildDeliversNoText)
{
    EXPECT_EQ(Events("<?xml?><a><b/>x</a>"),
              (Lines{"start a 0", "attrs-end a", "start b 1", "attrs-end b", "end b 1", "end a 0"}));
}

TEST(XmlReader, CommentsAreSkippedAndEmptyClosingTagOnlyLowersDepth)
{
    EXPECT_EQ(Events("<?xml?><!-- <x a=\"1\"/> --><a><b>t</><c/></a>"),
              (Lines{"start a 0", "attrs-end a", "start b 1", "attrs-end b", "start c 1", "attrs-end c",
                     "end c 1", "end a 0"}));
}

TEST(XmlReader, NamesStopAtPunctuation)
{
    // "ns:item" is the element "ns" with an attribute "item", which takes the next quoted value; the
    // rest of "data-x" is skipped over on the way to that quote.
    EXPECT_EQ(Events("<?xml?><ns:item data-x=\"1\" a.b=\"2\"/>"),
              (Lines{"start ns 0", "attr ns item=1", "attr ns a=2", "attrs-end ns", "end ns 0"}));
}

TEST(XmlReader, DecodesEntitiesInValuesAndTexts)
{
    struct Case
    {
        const char* encoded;
        const char* decoded;
    };
    const Case cases[] = {
        {"a&amp;b", "a&b"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#65;&#x41;&#9;&#x0A;", "AA\t\n"},
        {"&#x4a;", "J"},                          // lower-case hexadecimal is accepted too
        {"&#065;", "A"},                          // more digits, same value
        {"&foo; & &#;&#xZ;", "&foo; & &#;&#xZ;"}, // not references: kept as written
        {"tail&", "tail&"},
        {"&#12", "&#12"},
    };
    for (const Case& c : cases)
    {
        const std::string doc = std::string("<?xml?><e v=\"") + c.encoded + "\">" + c.encoded + "</e>";
        Recorder recorder;
        ASSERT_TRUE(Parse(doc, recorder)) << doc;
        EXPECT_EQ(recorder.events[1], std::string("attr e v=") + c.decoded) << c.encoded;
        EXPECT_EQ(recorder.events[3], std::string("text e [") + c.decoded + "]") << c.encoded;
    }
}

TEST(XmlReader, Utf8ModeHandsOutBytesUnchangedWithTheFlag)
{
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e v=\"\xC3\xA9t\xC3\xA9\">\xE2\x82\xAC &amp; "
        "&#x20AC;</e>";
    Recorder recorder;
    ASSERT_TRUE(Parse(doc, recorder));
    EXPECT_EQ(recorder.events[1], "attr e v=\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(recorder.events[3], "text e [\xE2\x82\xAC & \xE2\x82\xAC]");
    EXPECT_EQ(recorder.utf8Flags, (std::vector<bool>{true, true}));

    Recorder plain;
    ASSERT_TRUE(Parse("<?xml?><e v=\"x\"/>", plain));
    EXPECT_EQ(plain.utf8Flags, (std::vector<bool>{false}));
}

TEST(XmlReader, Utf8ModeStepsOverWholeCharacters)
{
    // 0xE0 claims the two bytes after it, so the first quote is inside that character.
    const std::string doc = "<?xml encoding=\"utf-8\"?><e v=\"a\xE0\"x\" w=\"1\"/>";
    Recorder recorder;
    ASSERT_TRUE(Parse(doc, recorder));
    EXPECT_EQ(recorder.events[1], "attr e v=a\xE0\"x");
    EXPECT_EQ(recorder.events[2], "attr e w=1");
}

TEST(XmlReader, FirstTagIsTakenAsTheDeclaration)
{
    // Without a declaration the first tag is still consumed as one when it contains "xml".
    EXPECT_EQ(Events("<xmlroot k=\"v\"/><b/>"), (Lines{"start b 0", "attrs-end b", "end b 0"}));
    EXPECT_EQ(Events("<?xml version=\"1.0\"?>"), Lines{});
}

TEST(XmlReader, NullCallbacksAreAllowed)
{
    const std::string doc = "<?xml?><a b=\"c\">t</a>";
    EXPECT_TRUE(ParseXml(doc.data(), doc.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(XmlReader, SixtyFourLevelsAreReadAndSixtyFiveRefused)
{
    auto nested = [](int levels)
    {
        std::string doc = "<?xml?>";
        for (int i = 0; i < levels; ++i)
            doc += "<e>";
        for (int i = 0; i < levels; ++i)
            doc += "</e>";
        return doc;
    };
    Recorder ok;
    EXPECT_TRUE(Parse(nested(64), ok));
    Recorder refused;
    EXPECT_FALSE(Parse(nested(65), refused));
}

TEST(XmlReader, RefusesBrokenDocuments)
{
    const char* cases[] = {
        "",
        "no tag",
        "<root/>",            // no declaration
        "<?xml?><a></a></b>", // closing tag with nothing open
        "<?xml?></a>",
        "<?xml?><a>", // left open
        "<?xml?><a><b></a>",
        "<?xml?><a",          // start tag cut off
        "<?xml?><a b=\"1",    // value cut off
        "<?xml?><a b",        // attribute without value
        "<?xml?><a/ >",       // "/" not followed by ">"
        "<?xml?><a></a",      // closing tag cut off
        "<?xml?><!-- no end", // comment cut off
        "<?xml?><a><!-- -- ></a>",
        "<?xml?><",
        "<?xml encoding=\"UTF-8\"?><a b=\"\xF0\"/>", // quote swallowed by a cut-off character
    };
    for (const char* doc : cases)
    {
        Recorder recorder;
        const std::string text(doc);
        EXPECT_FALSE(Parse(text, recorder)) << doc;
    }
}

TEST(XmlReader, ReadsNothingPastTheBuffer)
{
    // The buffer is a slice of a larger string: what follows the slice must stay unseen.
    const std::string whole = "<?xml?><a>text</a>EXTRA\"</a>";
    const std::size_t sliceSize = whole.find("EXTRA");
    const std::string cut = "<?xml?><a v=\"abc\"></a>";
    Recorder recorder;
    EXPECT_TRUE(ParseXml(whole.data(), sliceSize, &recorder, &Recorder::Start, &Recorder::Attribute,
                         &Recorder::AttributesEnd, &Recorder::End, &Recorder::Text));
    EXPECT_EQ(recorder.events.back(), "end a 0");
    for (std::size_t size = 0; size < cut.size(); ++size)
    {
        if (size == 7)
            continue; // the declaration alone is a document without elements
        // Every prefix is a heap copy of exactly that size, so ASan sees any over-read.
        std::vector<char> prefix(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(size));
        Recorder partial;
        EXPECT_FALSE(ParseXml(prefix.data(), prefix.size(), &partial, &Recorder::Start, &Recorder::Attribute,
                              &Recorder::AttributesEnd, &Recorder::End, &Recorder::Text))
            << size;
    }
}

TEST(XmlReader, UserWordsTravelWithTheElement)
{
    struct Tagger
    {
        static void Start(void*, XmlStackEntry* stack, int depth)
        {
            stack[depth].user1 = &stack[depth];
            stack[depth].user3 = static_cast<std::uintptr_t>(depth) + 100;
        }
        static void End(void* user, XmlStackEntry* stack, int depth)
        {
            auto& seen = *static_cast<std::vector<std::uintptr_t>*>(user);
            seen.push_back(stack[depth].user1 == &stack[depth] ? stack[depth].user3 : 0);
            if (depth > 0)
                seen.push_back(stack[depth - 1].user3);
        }
    };
    std::vector<std::uintptr_t> seen;
    const std::string doc = "<?xml?><a><b/></a>";
    ASSERT_TRUE(
        ParseXml(doc.data(), doc.size(), &seen, &Tagger::Start, nullptr, nullptr, &Tagger::End, nullptr));
    EXPECT_EQ(seen, (std::vector<std::uintptr_t>{101, 100, 100}));
}
} // namespace
} // namespace hx
