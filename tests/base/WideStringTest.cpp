/*
 * Checks two text conversions that are not inverses: wideToStdString encodes wide characters as
 * UTF-8, while toStdWString widens byte by byte without decoding.
 */
#include "base/WideString.h"

#include <gtest/gtest.h>

TEST(WideString, WideTextBecomesUtf8)
{
    // The lone surrogate 0xD800 and the negative value -23 are not valid characters, so each
    // becomes U+FFFD, bytes ef bf bd.
    const struct {
        std::wstring wide;
        std::string utf8;
    } rows[] = {
        {L"", ""},
        {L"clip_01.mov", "clip_01.mov"},
        {L"M\u00e9dia \u65e5\u672c", "M\xc3\xa9" "dia \xe6\x97\xa5\xe6\x9c\xac"},
        {std::wstring(1, static_cast<wchar_t>(0x1F3AC)), "\xf0\x9f\x8e\xac"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xef\xbf\xbd"},
        {std::wstring(1, static_cast<wchar_t>(-23)), "\xef\xbf\xbd"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(wideToStdString(row.wide.c_str()), row.utf8);
    EXPECT_EQ(wideToStdString(nullptr), "");
}

TEST(WideString, EachByteBecomesOneSignExtendedWideCharacter)
{
    EXPECT_EQ(toStdWString("E:\\clips\\a.mov"), L"E:\\clips\\a.mov");
    const std::wstring widened = toStdWString("\xc3\xa9");
    ASSERT_EQ(widened.size(), 2u);
    // Byte 0xc3 is -61 as a signed char, and the wide character keeps that value.
    EXPECT_EQ(widened[0], static_cast<wchar_t>(static_cast<signed char>(0xc3)));
    EXPECT_EQ(widened[1], static_cast<wchar_t>(static_cast<signed char>(0xa9)));
    EXPECT_EQ(toStdWString(nullptr), L"");
}
