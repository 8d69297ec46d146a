#include "settings/NumberListText.h"

std::string intVectorToString(const std::vector<int>& numbers)
{
    return joinNumbers(numbers, "%d");
}

bool intVectorFromString(std::string_view text, std::vector<int>& numbers)
{
    std::optional<std::vector<int>> parsed = parseNumberList<int>(text);
    numbers = parsed ? std::move(*parsed) : std::vector<int>();
    return parsed.has_value();
}
