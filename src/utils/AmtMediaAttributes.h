#pragma once
// Codec attribute descriptions ("XML/dv100_1080i_25_2A.XML") read whole into memory.

#include <string>

// Reads the file at `path` into a text allocated with malloc, which the caller frees with
// free. The text ends directly after the closing tag "</AmtMediaAttributes>" when it holds
// one, else after the last byte read. Returns 1 with `text` set; 0 when the file cannot be
// opened or is empty (`text` untouched), or when the memory or the read fails (`text` null).
int readAmtMediaAttributes(const std::string& path, char** text);
