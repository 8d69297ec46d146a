#pragma once
// The lines of a LUT text file as both loaders read them: at most 1023 characters a read (a
// longer line arrives in pieces), and lines that are empty or start with "#" skipped.

#include <cstdio>
#include <memory>
#include <string>

class LutTextFile {
public:
    explicit LutTextFile(const std::string& path);

    bool isOpen() const { return m_file != nullptr; }
    // The next line that is not skipped (with its line end), or null at the end of the file.
    const char* nextLine();
    // Whether the rest of the file is long enough for `entries` entry lines (each at least a
    // character and a line end, the last line end aside), so that a table is never made for
    // more entries than the file could hold; logs the refusal.
    bool canHold(size_t entries);

private:
    struct Closer {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::string m_path;
    std::unique_ptr<FILE, Closer> m_file;
    char m_line[1024];
};

// Parses up to `count` numbers separated by blanks from the start of `text`, whatever the
// locale; the numbers that are missing or do not parse are 0. True when all `count` parsed.
bool parseNumbers(const char* text, double* numbers, int count);
