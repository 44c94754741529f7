/*
 * Checks the descriptor parser from whole files down to single tokens. LoadDescriptor cuts a file
 * into commands and hands each to HandleCommand, which a recording subclass logs as text.
 * ParseToList is tested on its own by printing the list it builds, and the DataTo conversions are
 * tested on parsed elements, with names looked up in mDefineMap. Failures arrive through Error,
 * which leaves its message in mError.
 */
#include "framework/fonts/DescParser.h"
#include "framework/fonts/SingleDataElement.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;

namespace
{

// Records every command with its line; the command FAIL fails.
class RecordingParser : public DescParser
{
public:
    std::vector<std::string> mLog;

    // Logs before passing the message on, while the line number and command text still describe
    // the failing command; both are reset by the time LoadDescriptor returns.
    bool Error(const std::string& message) override
    {
        mLog.push_back("error " + message + " at " + std::to_string(mCurrentLineNum) + " [" +
                       mCurrentLine + "]");
        return DescParser::Error(message);
    }
    bool HandleCommand(const ListDataElement& params) override
    {
        if (ElementToString(params[0]) == "FAIL")
            return Error("boom");
        mLog.push_back(std::to_string(mCurrentLineNum) + ":" + ElementToString(&params));
        return true;
    }
    // Writes straight into mDefineMap, so the name must be given in upper case for lookups to find
    // it. The map takes a duplicate because the parsed list is local.
    void Define(const std::string& name, const std::string& text)
    {
        ListDataElement list;
        size_t position = 0;
        ASSERT_TRUE(ParseToList(text, &list, false, &position)) << text;
        mDefineMap[name].reset(list[0]->Duplicate());
    }
};

std::string Tokenize(const std::string& text)
{
    RecordingParser parser;
    ListDataElement list;
    if (!parser.ParseToList(text, &list, false, nullptr))
        return "error " + parser.mError;
    return DescParser::ElementToString(&list);
}

// Nested(2) gives "((1))". The tests use 64 levels as the deepest accepted text and 65 as the
// first refused.
std::string Nested(int depth)
{
    return std::string(depth, '(') + "1" + std::string(depth, ')');
}

} // namespace

TEST(DescParser, SplitsFilesIntoCommands)
{
    struct Case
    {
        const char* content;
        bool result;
        std::vector<std::string> log;
    } cases[] = {
        {"A 1;\nB 2", true, {"1:(A, 1)", "2:(B, 2)"}},
        {"A 1; # a note\nB;", true, {"1:(A, 1)", "2:(B)"}},
        {"# c\n   # d\n\n  A x#y;", true, {"4:(A, x#y)"}},
        {"A 'x;y' \"p q\";", true, {"1:(A, 'x;y', \"p q\")"}},
        {"A 'it\\'s';B", true, {"1:(A, 'it's')", "1:(B)"}},
        {"A\r\n  1,\r\n  # skipped\r\n  2;B", true, {"1:(A, 1, 2)", "4:(B)"}},
        {"A;\n\nFAIL 1,\n 2,\n 3;B;", false, {"1:(A)", "error boom at 3 [FAIL 1,\n2,\n3]"}},
        {"A;\n\nB (1;C;", false, {"1:(A)", "error Unterminated List at 3 [B (1]"}},
        {"(x) 1;", false, {"error Missing Command at 1 [(x) 1]"}},
        {";;\n;", true, {}},
    };
    for (const auto& c : cases)
    {
        TempFolder folder;
        RecordingParser parser;
        EXPECT_EQ(parser.LoadDescriptor(folder.Write("f.txt", c.content)), c.result) << c.content;
        EXPECT_EQ(parser.mLog, c.log) << c.content;
        EXPECT_EQ(parser.mCurrentLineNum, 0);
        EXPECT_EQ(parser.mCurrentLine, "");
    }

    RecordingParser parser;
    // A file that can't be opened fails without a call to Error.
    EXPECT_FALSE(parser.LoadDescriptor("/nonexistent/f.txt"));
    EXPECT_TRUE(parser.mLog.empty());
}

// Quotes stay on the token, while a backslash is dropped and the character after it taken
// literally. A list may be followed directly by a token, as in "(1,2)bar", but may not follow one
// directly, as in "Foo(1)".
TEST(DescParser, Tokenizes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"(1, (2, 3))", "((1, (2, 3)))"},
        {"Foo (1,2)bar", "(Foo, (1, 2), bar)"},
        {"a\t b\n,c", "(a, b, c)"},
        {"'a b' \"c d\"", "('a b', \"c d\")"},
        {"\"a\\\"b\" c", "(\"a\"b\", c)"},
        {"a\\,b \\(", "(a,b, ()"},
        {"'x\"y' \"x'y\"", "('x\"y', \"x'y\")"},
        {"Foo(1)", "error Unexpected List Start"},
        {"1)", "error Unexpected List End"},
        {"(1", "error Unterminated List"},
        {"'a", "error Unterminated Single Quotes"},
        {"\"a", "error Unterminated Double Quotes"},
        {Nested(64), std::string("(").append(Nested(64)).append(")")},
        {Nested(65), "error List Nesting Too Deep"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Tokenize(text), expected) << text;
}

// Unquoting removes the outer pair and turns a doubled single quote inside into one. The literal
// cases turn on the first character alone: "-x" counts although it is no number, and "a1" does
// not.
TEST(DescParser, UnquotesAndClassifiesTokens)
{
    const std::pair<std::string, std::string> unquoted[] = {
        {"'a''b'", "a'b"}, {"'It''s'", "It's"}, {"\"x\"", "x"}, {"abc", "abc"},
        {"", ""},          {"'''", "'"},
    };
    for (const auto& [text, expected] : unquoted)
        EXPECT_EQ(DescParser::Unquote(text), expected) << text;

    for (const char* literal : {"1", "-x", "+", "'a", "\"a"})
        EXPECT_TRUE(DescParser::IsLiteralToken(literal)) << literal;
    for (const char* name : {"a1", "", "_x"})
        EXPECT_FALSE(DescParser::IsLiteralToken(name)) << name;
}

TEST(DescParser, ConvertsParameters)
{
    RecordingParser parser;
    parser.Define("LIST", "(1, 2)");
    parser.Define("STR", "'str'");
    parser.Define("NUM", "5");
    parser.Define("DEEP", Nested(64));
    // Returns a duplicate of the first element, since the list that holds it ends with the call.
    auto parse = [&](const std::string& text)
    {
        ListDataElement list;
        EXPECT_TRUE(parser.ParseToList(text, &list, false, nullptr)) << text;
        return std::unique_ptr<DataElement>(list[0]->Duplicate());
    };

    struct IntCase
    {
        const char* text;
        bool result;
        std::vector<int> values;
        const char* error;
    } ints[] = {
        {"(1, 0x10, -3)", true, {1, 16, -3}, ""},
        {"list", true, {1, 2}, ""},
        {"(1, x)", false, {}, "Unable to Dereference \"x\""},
        {"undefined", false, {}, "Unable to Dereference \"undefined\""},
        {"num", false, {}, ""},
        {"(1, (2))", false, {}, ""},
        {"(1, list)", false, {}, ""},
        {"(1, 1.5)", false, {}, ""},
        {"(deep)", false, {}, "List Nesting Too Deep"},
    };
    for (const auto& c : ints)
    {
        parser.mError.clear();
        // The 99 shows that the output is emptied even on failure: "(1, x)" leaves no values, not
        // the 1 already read. An unknown name sets mError, while a value of the wrong type just
        // returns false. In "(deep)" the 64 levels of the define sit one level down, which makes
        // 65.
        std::vector<int> values = {99};
        auto element = parse(c.text);
        EXPECT_EQ(parser.DataToIntVector(element.get(), &values), c.result) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
        EXPECT_EQ(parser.mError, c.error) << c.text;
    }

    std::vector<double> doubles;
    EXPECT_TRUE(parser.DataToDoubleVector(parse("(1, 0.5, -.25)").get(), &doubles));
    // These fractions are exact in binary, so comparing for equality is sound.
    EXPECT_EQ(doubles, (std::vector<double>{1.0, 0.5, -0.25}));

    std::vector<std::string> strings;
    EXPECT_TRUE(parser.DataToStringVector(parse("('a b', \"c\", 7x, STR)").get(), &strings));
    // A define used inside a list keeps its quotes, giving 'str', while the direct lookup below
    // gives str without them.
    EXPECT_EQ(strings, (std::vector<std::string>{"a b", "c", "7x", "'str'"}));

    std::string text;
    EXPECT_TRUE(parser.DataToString(parse("Str").get(), &text));
    EXPECT_EQ(text, "str");
    EXPECT_TRUE(parser.DataToString(parse("'q''s'").get(), &text));
    EXPECT_EQ(text, "q's");
    // An unknown name is taken as plain text here, unlike in the integer conversion, where it is
    // an error.
    EXPECT_TRUE(parser.DataToString(parse("unknown").get(), &text));
    EXPECT_EQ(text, "unknown");
    EXPECT_FALSE(parser.DataToString(parse("LIST").get(), &text));
    EXPECT_FALSE(parser.DataToString(parse("(a)").get(), &text));

    ListDataElement list;
    EXPECT_TRUE(parser.DataToList(parse("list").get(), &list));
    EXPECT_EQ(DescParser::ElementToString(&list), "(1, 2)");
    EXPECT_FALSE(parser.DataToList(parse("str").get(), &list));
    EXPECT_EQ(parser.GetDefine("Num"), parser.GetDefine("NUM"));
}
