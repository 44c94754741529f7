/*
 * Feeds small texts to XMLParser and compares everything it yields with a list of expected lines.
 * ReadAll writes the text to a file, pulls elements until the parser stops and turns each into a
 * line through Describe, with a last line for the end or the error. Most tests are therefore
 * tables of input and expected lines, and a new case needs only a new row. The remaining tests
 * call the parser directly, for a file that cannot be opened and for adding attributes.
 */
#include "framework/resources/XMLParser.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;

namespace
{

// One line per item: kind, value, section, then attributes or instruction text.
std::string Describe(const XMLElement& e)
{
    // The letter is picked by the numeric value of mType, so the string has to follow the order of
    // the parser's type constants.
    static const char* kKinds = "?SETIC";
    std::string text = std::string(1, kKinds[e.mType]) + ":" + e.mValue + " @" + e.mSection;
    for (const auto& [name, value] : e.mAttributes)
        text += " " + name + "=" + value;
    if (!e.mInstruction.empty())
        text += " [" + e.mInstruction + "]";
    return text;
}

// Reads a whole file; the last entry is "end" or "error <text> line <n>".
std::vector<std::string> ReadAll(const std::string& content)
{
    TempFolder folder;
    XMLParser parser;
    EXPECT_TRUE(parser.OpenFile(folder.Write("t.xml", content)));
    std::vector<std::string> items;
    XMLElement element;
    // One element object is used for all calls, so attributes or text left over from the previous
    // item would show up in the next line.
    while (parser.NextElement(&element))
        items.push_back(Describe(element));
    // NextElement returns false both at the end of the file and on an error; only HasFailed tells
    // the two apart.
    if (parser.HasFailed())
        items.push_back("error " + parser.GetErrorText() + " line " +
                        std::to_string(parser.GetCurrentLineNum()));
    else
        items.push_back("end");
    return items;
}

// The name is printed when a case fails; the expected lines include the closing "end" or error
// line.
struct Case
{
    const char* name;
    std::string input;
    std::vector<std::string> expected;
};

} // namespace

TEST(XMLParser, ReadsItems)
{
    // A self-closing tag yields a start and an end item. The section of a start tag is its parent,
    // while that of an end tag includes the element itself: S:b @a, then E:b @a/b. Sections keep
    // names undecoded, so a&b appears there as a&amp;b. Entities are decoded in one pass, so
    // &amp;lt; becomes &lt; and stays so.
    const Case cases[] = {
        {"nesting and sections",
         "<a><b>t</b></a>",
         {"S:a @", "S:b @a", "T:t @a/b", "E:b @a/b", "E:a @a", "end"}},
        {"self-closing forms",
         "<r><a/><b /><c k=\"v\"/><d k=\"v\" /></r>",
         {"S:r @", "S:a @r", "E:a @r/a", "S:b @r", "E:b @r/b", "S:c @r k=v", "E:c @r/c",
          "S:d @r k=v", "E:d @r/d", "E:r @r", "end"}},
        {"value ending in a slash closes the tag",
         "<r><a x=\"x/\">t</a></r>",
         {"S:r @", "S:a @r x=x", "E:a @r/a", "T:t @r",
          "error End 'a' Doesn't Match Start 'r' line 1"}},
        {"bare name before slash is an attribute", "<r b/>", {"S:r @ b/=", "end"}},
        {"attribute forms",
         "<r b=1 c d=\"\" e = \"x y\" f=\"1=2\" g=\"<>\"></r>",
         {"S:r @ b=1 c= d= e=x y f=12 g=<>", "E:r @r", "end"}},
        {"a later attribute replaces an earlier one",
         "<r a=1 a=2/>",
         {"S:r @ a=2", "E:r @r", "end"}},
        {"comments are skipped", "<!-- one -- two --><r/><!--\tx-->", {"S:r @", "E:r @r", "end"}},
        {"comment opener without whitespace is a name", "<!--x>", {"S:!--x @", "end"}},
        {"text whitespace collapses",
         "<r>  two\n\t\twords  </r>",
         {"S:r @", "T:two words @r", "E:r @r", "end"}},
        {"quotes in text are kept",
         "<r> say \"a  <b>\" now </r>",
         {"S:r @", "T:say \"a  <b>\" now @r", "E:r @r", "end"}},
        {"instruction", "<?xml version=\"1.0\"?>", {"I:xml @ [ version=\"1.0\"]", "end"}},
        {"empty file", "", {"end"}},
        {"only whitespace and comments", " \n<!-- c -->\n ", {"end"}},
        {"entities in names and values",
         "<a&amp;b x&lt;=\"&gt;&quot;&apos;&nbsp;&cr;&;\"></a&amp;b>",
         {"S:a&b @ x<=>\"' \n&", "E:a&b @a&amp;b", "end"}},
        {"decoding runs once and unknown names give an ampersand",
         "<r>&amp;lt; &CR; &bogus; a & b; c &</r>",
         {"S:r @", "T:&lt; & & a & c & @r", "E:r @r", "end"}},
        {"control bytes inside quotes, comments and instructions",
         "<r a=\"\x01\"/><!-- \x01 --><?p \x01?>",
         {"S:r @ a=\x01", "E:r @r", "I:p @ [ \x01]", "end"}},
        {"carriage returns of line ends are dropped",
         "<r a=\"1\r\n2\">\r\n</r>\r\n",
         {"S:r @ a=1\n2", "E:r @r", "end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.input), c.expected) << c.name;
}

TEST(XMLParser, ReportsErrorsWithTheirLine)
{
    // An open element at the end of the file is no error by itself, as the case of the bare name
    // above shows. Text not yet followed by a tag, an unfinished tag and an unfinished comment are
    // errors.
    const Case cases[] = {
        {"end tag at top level", "\n</a>", {"error Unexpected End line 2"}},
        {"mismatched end",
         "<a>\n\n</b>",
         {"S:a @", "error End 'b' Doesn't Match Start 'a' line 3"}},
        {"illegal character", "<r>\n\x01</r>", {"S:r @", "error Illegal Character line 2"}},
        {"'<' inside a tag", "<a\n<", {"error Unexpected '<' line 2"}},
        {"'>' outside a tag", "a>", {"error Unexpected '>' line 1"}},
        {"text at the end of the file",
         "<r>\ntext",
         {"S:r @", "error Unexpected End of File line 2"}},
        {"unfinished tag", "<r", {"error Unexpected End of File line 1"}},
        {"unfinished comment", "<!-- x", {"error Unexpected End of File line 1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.input), c.expected) << c.name;
}

TEST(XMLParser, FailedOpenKeepsNoLineOrName)
{
    TempFolder folder;
    XMLParser parser;
    // The path appears in the error text only; line number and file name stay as they were before
    // any file was opened.
    EXPECT_FALSE(parser.OpenFile(folder.Path("missing.xml")));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), "Unable to open file " + folder.Path("missing.xml"));
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    EXPECT_EQ(parser.GetFileName(), "");
    XMLElement element;
    // Asking for elements after a failed open is allowed and returns false.
    EXPECT_FALSE(parser.NextElement(&element));
}

TEST(XMLParser, AddAttributeTellsNewNames)
{
    XMLElement element;
    EXPECT_TRUE(XMLParser::AddAttribute(&element, "a", "1"));
    // False means that the name was already there, not that the call was refused: the new value 2
    // replaces 1.
    EXPECT_FALSE(XMLParser::AddAttribute(&element, "a", "2"));
    EXPECT_EQ(element.mAttributes.at("a"), "2");
}
