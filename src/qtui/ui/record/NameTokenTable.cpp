/*
 * Builds a table from token text to value and applies it to name templates. makeNameTokenTable()
 * fills it from the template values, and expandNameTokens() replaces tokens in one pass, then
 * cleans up separators and blanks. The cleanup runs last, so it covers the inserted values as well
 * as the template.
 */
#include "qtui/ui/record/NameTokenTable.h"

#include "utils/PathHelpers.h"

#include <cstdio>

namespace {

// Three digits is a minimum width: 7 becomes "007", and 1234 stays "1234".
std::string threeDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

void collapseBackslashes(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\' && !out.empty() && out.back() == '\\')
            continue;
        out += c;
    }
    text = std::move(out);
}

} // namespace

NameTokenTable makeNameTokenTable(const NameTemplateValues& values)
{
    NameTokenTable table = {
        {std::string(name_token::project), values.project},
        {std::string(name_token::take), threeDigits(values.take)},
        {std::string(name_token::roll), threeDigits(values.roll)},
        {std::string(name_token::scene), values.scene},
        {std::string(name_token::subScene), values.subScene},
        {std::string(name_token::inputName), values.inputName},
        {std::string(name_token::inputLabel), values.inputLabel},
        {std::string(name_token::encoder), values.encoderName.empty() ? values.encoderProfile : values.encoderName},
        {std::string(name_token::proxy), values.proxy},
    };
    for (size_t i = 0; i < values.userLists.size(); ++i)
        table[std::string{'%', char('1' + i)}] = values.userLists[i];
    // The digit continues after the user lists: index 0 is "%4" and index 5 is "%9".
    for (size_t i = 0; i < values.projectWildcards.size(); ++i)
        table[std::string{'%', char('4' + i)}] = values.projectWildcards[i];
    for (size_t i = 0; i < kGlobalWildcardTokens.size(); ++i)
        table[std::string(kGlobalWildcardTokens[i])] = values.globalWildcards[i];
    return table;
}

std::string expandNameTokens(const std::string& text, const NameTokenTable& tokens, bool allowSpaces)
{
    std::string in = text;
    trimString(in);
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // A "%" at the very end has no second character and is copied as it is, like an unknown
        // token.
        if (in[i] == '%' && i + 1 < in.size()) {
            const std::string token = in.substr(i, 2);
            // The take token is in the table but is treated as not found, so with roll 7 "%R_%t"
            // becomes "007_%t".
            const auto found = token == name_token::take ? tokens.end() : tokens.find(token);
            if (found != tokens.end()) {
                out += found->second;
                // Steps over the token's second character; the loop itself steps over the "%".
                ++i;
                continue;
            }
        }
        out += in[i];
    }
    collapseBackslashes(out);
    if (!allowSpaces)
        replaceAll(out, " ", "_");
    normalizePath(out, {.stripTrailingSeparators = true});
    return out;
}
