/*
 * Checks the string helpers at their edges: formatting into a growing buffer, ASCII case and white
 * space, searching, and parsing and printing numbers. The two parsers report success through their
 * return value and also write the output on failure, so the tables give an expected value for the
 * rejected texts too.
 */
#include "framework/app/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{

TEST(StrFormat, ResultsOfAnyLengthComeBackWhole)
{
    EXPECT_EQ(Vela::StrFormat("%s %d-%03d %.2f", "abc", -7, 5, 1.5), "abc -7-005 1.50");
    EXPECT_EQ(Vela::StrFormat("%s", ""), "");
    // Around the local buffer, the first doublings and beyond the doubling limit.
    for (int length : {159, 160, 161, 320, 321, 5000, 1000001, 1400000})
    {
        std::string text(static_cast<size_t>(length), 'x');
        // A different last character makes a result cut short by one visible even where its length
        // looks right.
        text.back() = 'e';
        EXPECT_EQ(Vela::StrFormat("%s", text.c_str()), text) << length;
        // The brackets and the number add four characters, so a text of 159 also crosses the 160
        // mark here.
        EXPECT_EQ(Vela::StrFormat("<%s>%d", text.c_str(), 42), "<" + text + ">42") << length;
    }
}

TEST(StrFormat, FormatterFailureStaysInsideTheBuffer)
{
    // A wide character the C locale cannot convert: the formatter gives -1 at
    // every size, up to the doubling limit.
    std::string result = Vela::StrFormat("abc%ls", L"\x100");
    // 1310720 is 160 doubled thirteen times, the largest size the doubling reaches. The text
    // returned after a failure is not fixed, but its length may not exceed that buffer.
    EXPECT_LE(result.size(), 1310720u);
}

TEST(StringUtils, CaseConversionTouchesOnlyAsciiLetters)
{
    // The signs @, [, ` and { sit directly beside the letter ranges in ASCII, so a range check off
    // by one would change them. The two high bytes are letters in Latin-1 and must pass unchanged.
    const std::string mixed = "aZ09 _-@[`{\xC4\xE4";
    EXPECT_EQ(Vela::StringToUpper(mixed), "AZ09 _-@[`{\xC4\xE4");
    EXPECT_EQ(Vela::StringToLower(mixed), "az09 _-@[`{\xC4\xE4");
}

TEST(StringUtils, Trim)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},   {" \t\n\v\f\r", ""},        {"  a b  ", "a b"}, {"\tword\r\n", "word"},
        {"x", "x"}, {"\xA0x\xA0", "\xA0x\xA0"}, // not white space without a locale
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vela::Trim(c.text), c.expected) << c.text;
}

TEST(StringUtils, StrFindNoCase)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        int expected;
    };
    // An empty pattern is found at 0 in a text with characters, yet an empty text gives -1 even
    // for an empty pattern.
    const Case cases[] = {
        {"Hello World", "world", 6},
        {"Hello World", "HELLO", 0},
        {"Hello", "lo", 3},
        {"Hello", "low", -1},
        {"abc", "", 0},
        {"", "", -1},
        {"", "a", -1},
        {"aab", "ab", 1},
        {"ab", "abc", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vela::StrFindNoCase(c.text, c.pattern), c.expected)
            << c.text << " / " << c.pattern;
}

TEST(StringUtils, StringToInt)
{
    struct Case
    {
        const char* text;
        bool ok;
        int expected;
    };
    // The minus sign goes after the 0 but before the x in a hexadecimal number: "-x1F" is -31
    // while "-0x10" is refused. A leading zero does not mean octal, so "08" is 8. Digits may be
    // absent after a valid prefix, giving 0.
    const Case cases[] = {
        {"12", true, 12},
        {"-7", true, -7},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"-x1F", true, -31},
        {"08", true, 8},
        {"0x", true, 0},
        {"-", true, 0},
        {"0", true, 0},
        {"0xFFFFFFFF", true, -1},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"4294967297", true, 1}, // no overflow check: the value wraps
        {"", false, 0},
        {"x10", false, 0},
        {"-0x10", false, 0},
        {"0x-1", false, 0},
        {"1.5", false, 0},
        {" 3", false, 0},
        {"3 ", false, 0},
        {"1F", false, 0},
        {"+1", false, 0},
        {"0x1G", false, 0},
        {"00x1", false, 0},
    };
    for (const Case& c : cases)
    {
        // The starting value shows that a refused text sets the output to 0 instead of leaving it
        // alone.
        int value = 12345;
        EXPECT_EQ(Vela::StringToInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(StringUtils, StringToDouble)
{
    struct Case
    {
        const char* text;
        bool ok;
        double expected;
    };
    // Digits may be missing on either side of the point, but an exponent, a plus sign or
    // surrounding space is refused.
    const Case cases[] = {
        {"3", true, 3.0},       {"3.", true, 3.0},   {".5", true, 0.5},     {"-0.25", true, -0.25},
        {"12.75", true, 12.75}, {"1e5", false, 0.0}, {"1.2.3", false, 0.0}, {"+1", false, 0.0},
        {"", false, 0.0},       {" 1", false, 0.0},  {"1.5x", false, 0.0},  {"-.", true, 0.0},
    };
    for (const Case& c : cases)
    {
        double value = 99.0;
        EXPECT_EQ(Vela::StringToDouble(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }

    // The fraction is summed digit by digit, as the data files were tuned with.
    double value = 0.0;
    ASSERT_TRUE(Vela::StringToDouble("0.3", value));
    // Three times the double 0.1 gives this value, one step above the double nearest to 0.3, so
    // the comparison has to be exact.
    EXPECT_EQ(value, 0.30000000000000004);

    ASSERT_TRUE(Vela::StringToDouble("-", value));
    EXPECT_EQ(value, 0.0);
    // Negative zero compares equal to zero, so the sign has to be checked by itself.
    EXPECT_TRUE(std::signbit(value));
}

TEST(StringUtils, CommaSeparate)
{
    struct Case
    {
        int value;
        const char* expected;
    };
    // INT_MIN has no positive counterpart in an int, so it catches a conversion that simply
    // negates the value first.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {-1234, "-1,234"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vela::CommaSeparate(c.value), c.expected) << c.value;
}

} // namespace
