#pragma once
// The two string conversions used across the system.

#include <string>

// A wide C string (one code point per wchar_t) as UTF-8; a value that is no Unicode scalar
// (a surrogate, a negative or too large value) becomes U+FFFD. Null gives an empty string.
std::string wideToStdString(const wchar_t* text);

// An 8-bit C string widened one byte to one wide character, bytes above 0x7F sign-extended
// (as a range construction from char does): only 7-bit text comes through unchanged.
// Null gives an empty string.
std::wstring toStdWString(const char* text);
