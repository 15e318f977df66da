// The checks text from outside passes before it reaches the XML parser: UTF-8, nesting
// depth, size, and the forms of XML accepted.
#include "core/KoXmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each element e0, e1, … opens inside the one before, so the depth equals the count. When closed
// is false, the innermost element is an empty-element tag with an attribute, so the end tags start
// one level lower. For example, nested (2, false) gives "<e0><e1 a='1'/></e0>" and nested (2,
// true) gives "<e0><e1></e1></e0>". Both have depth 2.
std::string nested (int depth, bool closed)
{
    std::string t;

    for (int i = 0; i < depth; ++i)
        t += "<e" + std::to_string (i) + (i == depth - 1 && ! closed ? " a='1'/>" : ">");

    // The loop starts at depth - 1 when every element has an end tag, and at depth - 2 when the
    // innermost closed itself.
    for (int i = depth - (closed ? 1 : 2); i >= 0; --i)
        t += "</e" + std::to_string (i) + ">";

    return t;
}
} // namespace

TEST (XmlText, Utf8)
{
    // The zero-byte case uses the length constructor. From a bare literal, the string would stop
    // at the zero byte and hold only valid ASCII.
    const std::vector<std::pair<std::string, bool>> cases {
        { "plain ASCII", true },
        { "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x8e\xb9 \xf4\x8f\xbf\xbf \xed\x9f\xbf \xee\x80\x80", true },
        { "cut short: \xc3", false },
        { "cut short: \xe2\x82", false },
        { "cut short: \xf0\x9f\x8e", false },
        { "cut short, then ASCII: \xe2\x82x", false },
        { "lone continuation \x80", false },
        { "overlong \xc0\xaf", false },
        { "overlong \xc1\xbf", false },
        { "overlong \xe0\x80\xaf", false },
        { "overlong \xf0\x80\x80\xaf", false },
        { "surrogate \xed\xa0\x80", false },
        { "beyond U+10FFFF \xf4\x90\x80\x80", false },
        { "no such lead byte \xf8\x88\x80\x80\x80", false },
        { "\xff", false },
        { std::string ("zero \0 byte", 11), false },
    };

    // data() and size() hand over every byte, including the zero byte. On failure, the text is
    // printed next to the expectation.
    for (const auto& [text, valid] : cases)
        EXPECT_EQ (KoXmlText::isValidUtf8 (text.data(), text.size()), valid) << text;
}

// The accepted forms include leading whitespace, an XML declaration, comments and processing
// instructions around the root, both quote styles, spaces around '=', character references, an
// undeclared entity reference, CDATA, and a space before '>' in an end tag.
TEST (XmlText, DocumentForms)
{
    // A DOCTYPE is rejected wherever it stands, as are a second root, trailing text, and non-ASCII
    // names.
    const std::vector<std::pair<std::string, bool>> cases {
        { "<A/>", true },
        { "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><A b='1' c = \"&lt;&#60;&#x3C;&amp;&foo;\"/>\n<?pi?>\n", true },
        { "<A><B x=\"1\">text &gt; more<![CDATA[ <not/> ]]><!-- <C> --><?p <D>?></B><E/></A>", true },
        { "<A></A >", true },
        { "", false },
        { "   ", false },
        { "text", false },
        { "<A>", false },                        // never closed
        { "<A><B></A>", false },
        { "<A b='1'", false },                   // cut off inside the start tag
        { "<A b=1/>", false },                   // value without quotes
        { "<A b/>", false },
        { "<A b='<'/>", false },
        { "<A b='&'/>", false },
        { "<A b='&#;'/>", false },
        { "<A b='&#0;'/>", false },
        { "<A b='&#xD800;'/>", false },
        { "<A b='&#x110000;'/>", false },
        { "<A b='&#12345678;'/>", false },
        { "<A>&unfinished</A>", false },
        { "< A/>", false },
        { "<A <!-- /> -->/>", false },          // a comment inside a start tag
        { "<A><!-- never closed </A>", false },
        { "<A><![CDATA[ never closed </A>", false },
        { "<!DOCTYPE A [<!ENTITY e \"&e;&e;\">]><A>&e;</A>", false },
        { "<A><!DOCTYPE B></A>", false },
        { "<A/><B/>", false },                   // two elements
        { "<A/>trailing", false },
        { "<\xc3\xa4/>", false },                // names are ASCII
    };

    for (const auto& [text, plain] : cases)
        EXPECT_EQ (KoXmlText::isPlainDocument (text.data(), text.size()), plain) << text;
}

TEST (XmlText, NestingDepthAndSize)
{
    // Both shapes are run, so the limit holds whether the innermost element is self-closing or has
    // an end tag.
    for (bool closed : { true, false })
    {
        const auto atLimit = nested (KoXmlText::maxDepth, closed);
        const auto beyond = nested (KoXmlText::maxDepth + 1, closed);
        EXPECT_TRUE (KoXmlText::isPlainDocument (atLimit.data(), atLimit.size()));
        EXPECT_FALSE (KoXmlText::isPlainDocument (beyond.data(), beyond.size()));
    }

    // Depth is nesting, not the number of elements.
    std::string wide = "<A>";

    // 10000 repetitions give 20001 elements but a nesting depth of only 3, well under maxDepth.
    for (int i = 0; i < 10000; ++i)
        wide += "<B><C/></B>";

    wide += "</A>";
    // The third argument bounds the text's size. A limit equal to wide.size() parses, and one byte
    // less yields nullptr.
    EXPECT_NE (KoXmlText::parse (wide.data(), wide.size(), wide.size()), nullptr);
    EXPECT_EQ (KoXmlText::parse (wide.data(), wide.size(), wide.size() - 1), nullptr);

    const std::string text = "<A b=\"\xe2\x82\xac\"/>";
    const auto element = KoXmlText::parse (text.data(), text.size(), 1024);
    ASSERT_NE (element, nullptr);
    // The three-byte UTF-8 attribute value comes back as the same text that juce::String::fromUTF8
    // builds from those bytes.
    EXPECT_EQ (element->getStringAttribute ("b"), juce::String::fromUTF8 ("\xe2\x82\xac"));
    // A null pointer with length 0 yields nullptr.
    EXPECT_EQ (KoXmlText::parse (nullptr, 0, 1024), nullptr);
}
