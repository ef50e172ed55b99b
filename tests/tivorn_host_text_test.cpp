// The tool's text as pure functions of their inputs: conversions between UTF-16 and a code page,
// numbers as the messages write them, and the layout of lines.
#include "case_name.h"
#include "text_conversion.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

namespace {

// Redirected output names every character the code page lacks instead of a look-alike or "?".
struct EncodingCase {
    const char* name;
    std::wstring text;
    UINT codePage;
    std::string bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* out)
{
    *out << c.name;
}

class RedirectedOutput : public testing::TestWithParam<EncodingCase> {};

TEST_P(RedirectedOutput, HoldsEveryCharacter)
{
    EXPECT_EQ(EncodeForCodePage(GetParam().text, GetParam().codePage), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, RedirectedOutput,
    testing::Values(EncodingCase{"AsciiAsItIs", L"Inbox - Quilpen", 932, "Inbox - Quilpen"},
                    EncodingCase{"JapaneseIn932", L"\u53D7\u4FE1 - Quilpen", 932, "\x8E\xF3\x90\x4D - Quilpen"},
                    EncodingCase{"DiaeresisNotIn932", L"Zo\u00EB", 932, "Zo<U+00EB>"},
                    EncodingCase{"DiaeresisIn1252", L"Zo\u00EB", 1252, "Zo\xEB"},
                    EncodingCase{"EnDashNoBestFitHyphen", L"a \u2013 Quilpen", 932, "a <U+2013> Quilpen"},
                    EncodingCase{"SurrogatePairAsOneCharacter", L"\U00020BB7\u91CE\u5BB6", 932,
                                 "<U+20BB7>\x96\xEC\x89\xC6"},
                    EncodingCase{"SurrogatePairInUtf8", L"\U00020BB7", CP_UTF8, "\xF0\xA0\xAE\xB7"}),
    CaseName());

// Numbers in the tool's words, written without printf.
TEST(NumberText, FixedPointRoundsToItsPlaces)
{
    const struct {
        double value;
        int decimals;
        const wchar_t* text;
    } cases[] = {{23.17, 1, L"23.2"}, {0.04, 1, L"0.0"},        {1.96, 1, L"2.0"}, {0.05, 2, L"0.05"},
                 {3.0, 0, L"3"},      {100000.4, 0, L"100000"}, {-2.5, 1, L"-2.5"}};
    for (const auto& c : cases) EXPECT_EQ(FixedPoint(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberText, HexNumberIsUpperCaseAndAtLeastItsDigits)
{
    EXPECT_EQ(HexNumber(0xEB, 4), L"00EB");
    EXPECT_EQ(HexNumber(0x20BB7, 4), L"20BB7");
    EXPECT_EQ(HexNumber(0, 4), L"0000");
    EXPECT_EQ(HexNumber(0x685C1CA0, 8), L"685C1CA0");
    EXPECT_EQ(HexNumber(0x7FF6A0001000ull, 16), L"00007FF6A0001000");
}

// What GetWindowTextA gives for a title, in any ANSI code page: also in UTF-8, where Windows' "Use
// Unicode UTF-8" setting puts it, and which refuses the default-character check.
TEST(AnsiFromWide, GivesTheBytesAndWhetherACharacterWasLostInEveryCodePage)
{
    const struct {
        const wchar_t* text;
        UINT codePage;
        const char* bytes;
        bool lost;
    } cases[] = {{L"Inbox - Quilpen", 932, "Inbox - Quilpen", false},
                 {L"\u53D7\u4FE1", 932, "\x8E\xF3\x90\x4D", false},
                 {L"\u2013", 932, "?", true},
                 {L"Zo\u00EB", 1252, "Zo\xEB", false},
                 {L"Zo\u00EB", CP_UTF8, "Zo\xC3\xAB", false},
                 {L"\U00020BB7", CP_UTF8, "\xF0\xA0\xAE\xB7", false},
                 {L"", 932, "", false}};
    for (const auto& c : cases) {
        bool lost = !c.lost;
        EXPECT_EQ(AnsiFromWide(c.text, c.codePage, &lost), c.bytes) << c.codePage;
        EXPECT_EQ(lost, c.lost) << c.codePage;
    }
}

TEST(CodePoints, NameEachCharacterAPairAsOne)
{
    EXPECT_EQ(CodePointsText(L"\u00EB"), L"U+00EB");
    EXPECT_EQ(CodePointsText(L"\U00020BB7\u91CE"), L"U+20BB7 U+91CE");
    EXPECT_EQ(CodePointsText(std::wstring(1, static_cast<wchar_t>(0xD842))), L"U+D842") << "a lone half";
    EXPECT_EQ(CharacterUnits(L"\U0001F4E7x", 0), 2u);
    EXPECT_EQ(CharacterUnits(L"\U0001F4E7x", 2), 1u);
}

TEST(NumberText, HexBytesAndHandlesAsTheToolShowsThem)
{
    EXPECT_EQ(HexBytes("\x81\x5B Q"), L"81 5B 20 51");
    EXPECT_EQ(HexBytes(""), L"");
    EXPECT_EQ(HandleText(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x1002A))), L"0x0001002A");
    EXPECT_EQ(Thousands(1023), L"1,023");
    EXPECT_EQ(Thousands(999), L"999");
    EXPECT_EQ(Thousands(1234567), L"1,234,567");
}

}  // namespace
