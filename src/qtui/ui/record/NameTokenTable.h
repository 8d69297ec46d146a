#pragma once
// The name tokens of one encoder's file names and tape id as the record side fills them in:
// the table of token texts and their values (which the capture engine also receives, to fill
// in the take number and name its side files) and the expansion applied to directory
// templates, file paths and tape ids before a recording. The take number "%t" and the date and
// time tokens are left for the engine, which knows them only when a take starts.

#include "utils/NameTemplate.h"

#include <map>
#include <string>

// Token text ("%P", "%4" ...) -> value, 8-bit text.
using NameTokenTable = std::map<std::string, std::string>;

// Every name token with its value: "%P" "%t" "%R" "%S" "%u" "%I" "%i" "%E" "%x", "%1" to "%3"
// (user lists), "%4" to "%9" (project wildcards) and "%A" "%B" "%F" "%J" "%K" "%L" (global
// wildcards); take and roll as three digits with leading zeros.
NameTokenTable makeNameTokenTable(const NameTemplateValues& values);

// Trims blanks and tabs, replaces every token of `tokens` but "%t" by its value, makes each
// run of backslashes one, turns blanks into "_" unless `allowSpaces`, and removes trailing
// "/" and "\". The text is read once from left to right and an inserted value is not searched
// again, so a value that holds a token (a project named "%P") is inserted as it stands and
// the expansion always ends.
std::string expandNameTokens(const std::string& text, const NameTokenTable& tokens, bool allowSpaces);
