#include "sdk/aecltc/BoardSetup.h"

#include <charconv>
#include <cstdlib>

std::vector<int> parseBoardTypes(std::string_view text)
{
    std::vector<int> types;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        int type = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), type);
        if (item.empty() || error != std::errc() || end != item.data() + item.size() || type < 0 ||
            types.size() == kMaxSimulatedBoards)
            return {};
        types.push_back(type);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        if (text.empty())
            return {};
    }
    return types;
}

std::optional<uint32_t> parseRegisterValue(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<SimulatedLtcBoard> boardsFromEnvironment()
{
    const char* types = std::getenv("TSY_AEC_BOARDS");
    const char* held = std::getenv("TSY_AEC_LTC");
    const std::optional<uint32_t> heldReader = held ? parseRegisterValue(held) : std::nullopt;
    std::vector<SimulatedLtcBoard> boards;
    for (int type : types ? parseBoardTypes(types) : std::vector<int>{5})
        boards.emplace_back(type, heldReader);
    return boards;
}
