// The READMEs the archives carry, as configured by the build, read the way Notepad reads them.
#include "plugin_library.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The text in code page codePage, or empty when a byte sequence is not valid in it.
std::wstring Decode(UINT codePage, const std::string& bytes)
{
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, &text[0], length);
    return text;
}

// 1-based numbers of the lines whose LF has no CR before it, or that have a CR elsewhere.
std::string LinesNotEndingInCrLf(const std::wstring& text)
{
    std::string lines;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool badLf = text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r');
        const bool badCr = text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n');
        if (badLf || badCr) lines += " " + std::to_string(line);
        if (text[i] == L'\n') ++line;
    }
    if (!text.empty() && text.back() != L'\n') lines += " " + std::to_string(line) + " (no line end at all)";
    return lines;
}

struct ReadmeCase {
    const char* language;
    const char* fileName;
    UINT codePage;
    const char* byteOrderMark;
    // Text a user must find in it: the start-failure box as Japanese Windows shows it, and
    // SmartScreen's warning and the Properties box in the words Windows shows them in that language.
    std::vector<const wchar_t*> mustContain;
};

const ReadmeCase README_CASES[] = {
    {"English",
     "README.txt",
     CP_UTF8,
     "\xEF\xBB\xBF",
     {L"の起動に失敗しました", L"\"エラー\"", L"echo %ERRORLEVEL%", L"tivorn_host.exe report", L"tivorn-report-",
      L"\"Windows protected your PC\"", L"\"More info\", then \"Run anyway\"", L"tick \"Unblock\"", L"110 to 116"}},
    {"Japanese",
     "README.ja.txt",
     932,
     "",
     {L"C:\\Program Files\\Quilpen\\quilpen.exe の起動に失敗しました", L"「エラー」", L"「(32 ビット)」",
      L"tivorn_host.exe report", L"tivorn-report-", L"「Windows によって PC が保護されました」",
      L"「詳細情報」をクリックし、「実行」をクリック", L"「許可する」をオン", L"110 ～ 116"}},
};

void PrintTo(const ReadmeCase& readme, std::ostream* out)
{
    *out << readme.fileName;
}

class ConfiguredReadme : public testing::TestWithParam<ReadmeCase> {};

TEST_P(ConfiguredReadme, IsValidInItsCodePageWithCrLfAndTheRealBoxText)
{
    const ReadmeCase& readme = GetParam();
    const std::string bytes = ReadBytes(PathBesideTests(readme.fileName));
    ASSERT_FALSE(bytes.empty()) << readme.fileName << " was not copied beside the tests";
    const std::string mark = readme.byteOrderMark;
    EXPECT_EQ(bytes.compare(0, mark.size(), mark), 0) << "Notepad needs the byte order mark to read UTF-8";

    const std::wstring text = Decode(readme.codePage, bytes.substr(mark.size()));
    ASSERT_FALSE(text.empty()) << readme.fileName << " is not valid in code page " << readme.codePage;
    EXPECT_EQ(LinesNotEndingInCrLf(text), "") << "lines without CRLF in " << readme.fileName;
    for (const wchar_t* wanted : readme.mustContain) {
        EXPECT_NE(text.find(wanted), std::wstring::npos)
            << readme.fileName << " lacks a text a user looks for: " << testing::PrintToString(std::wstring(wanted));
    }
    EXPECT_EQ(text.find(L"kidou"), std::wstring::npos) << "the box text in romaji instead of as it shows";
    EXPECT_EQ(text.find(L"release_version"), std::wstring::npos) << "the version was not filled in";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ConfiguredReadme, testing::ValuesIn(README_CASES),
                         [](const testing::TestParamInfo<ReadmeCase>& readme) { return readme.param.language; });

}  // namespace
