/*
 * Builds pinout commands and cuts the first marker out of an answer, keeping any text before and
 * after it.
 */
#include "deckctrl/RS422SwitchBoxReplies.h"

namespace rs422switch {

namespace {

constexpr char kPrompt[] = "\r\n>";
// Starts with the same characters as kPrompt, so echoOf also accepts a version answer and leaves
// "VER:" in it.
constexpr char kVersionMarker[] = "\r\n>VER:";

// `text` with the first `marker` in it taken out; none when there is none.
std::optional<std::string> withoutMarker(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    std::string rest = text;
    rest.erase(at, marker.size());
    return rest;
}

} // namespace

std::string pinoutCommand(unsigned port, bool slave)
{
    std::string command = "SW";
    command += std::to_string(port);
    // Port 3 gives "SW3,1;" as slave and "SW3,2;" as master.
    command += slave ? ",1;" : ",2;";
    return command;
}

std::optional<std::string> versionOf(const std::string& answer)
{
    return withoutMarker(answer, kVersionMarker);
}

std::optional<std::string> echoOf(const std::string& answer)
{
    return withoutMarker(answer, kPrompt);
}

} // namespace rs422switch
