#pragma once
// Lists of numbers kept as one text in the legacy XML forms (routings, levels, delays): the
// numbers in order, separated by "," with nothing else between them.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every piece of `text` between commas read whole as a number, with an optional sign and no
// blanks; none when any piece is not one (an empty text, two neighbouring commas or a comma at
// either end each make an empty piece) or lies outside the range of T.
template <class T>
std::optional<std::vector<T>> parseNumberList(std::string_view text)
{
    std::vector<T> values;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find(',', start), text.size());
        std::string_view piece = text.substr(start, end - start);
        // from_chars takes a "-" but no "+"; a "+" may only stand before digits.
        if (piece.size() > 1 && piece[0] == '+' && piece[1] != '-')
            piece.remove_prefix(1);
        T value{};
        const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error != std::errc() || last != piece.data() + piece.size())
            return std::nullopt;
        values.push_back(value);
        if (end == text.size())
            return values;
        start = end + 1;
    }
}

// Each value printed with the printf `format`, joined by ",".
template <class T>
std::string joinNumbers(const std::vector<T>& values, const char* format)
{
    std::string text;
    char number[32];
    for (const T& value : values) {
        std::snprintf(number, sizeof number, format, value);
        if (!text.empty())
            text += ',';
        text += number;
    }
    return text;
}

// The int lists of the routings: "-1,0,12"; an empty list is the empty text.
std::string intVectorToString(const std::vector<int>& numbers);
// Fills `numbers` and returns true when every piece of `text` is an int; otherwise leaves
// `numbers` empty and returns false.
bool intVectorFromString(std::string_view text, std::vector<int>& numbers);
