#pragma once
// Reading back what a program wrote: its lines, the names in a folder, whole-line patterns and
// the texts of logged lines.

#include <filesystem>
#include <regex.h>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A POSIX extended regular expression matched against a whole text (std::regex draws a false
// maybe-uninitialized warning from g++ 12 at -O1).
class Pattern {
public:
    explicit Pattern(const std::string& ere) { m_compiled = regcomp(&m_regex, ("^" + ere + "$").c_str(), REG_EXTENDED) == 0; }
    ~Pattern()
    {
        if (m_compiled)
            regfree(&m_regex);
    }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // True when the whole text matches; `groups` then holds the text of each group, 0 being the whole.
    bool match(const std::string& text, std::vector<std::string>* groups = nullptr) const
    {
        regmatch_t found[10];
        if (!m_compiled || regexec(&m_regex, text.c_str(), 10, found, 0) != 0)
            return false;
        for (size_t i = 0; groups && i < 10 && found[i].rm_so >= 0; ++i)
            groups->push_back(text.substr(found[i].rm_so, found[i].rm_eo - found[i].rm_so));
        return true;
    }

private:
    regex_t m_regex{};
    bool m_compiled = false;
};

// The text of each captured line after the debugger copy's "file(line) :[t:0x...] " prefix,
// whose "file(line)" part must match the extended regular expression `source`; a line that
// does not match comes back marked "unexpected: ".
inline std::vector<std::string> loggedTexts(const std::string& captured, const std::string& source = R"([^ ]*\([0-9]+\))")
{
    std::vector<std::string> texts;
    const Pattern line(source + R"( :\[t:0x[0-9a-f]+\] (.*))");
    for (const std::string& text : splitLines(captured)) {
        std::vector<std::string> groups;
        texts.push_back(line.match(text, &groups) ? groups.back() : "unexpected: " + text);
    }
    return texts;
}
