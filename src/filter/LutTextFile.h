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

private:
    struct Closer {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, Closer> m_file;
    char m_line[1024];
};

// Parses up to `count` numbers separated by blanks from the start of `text`, whatever the
// locale; the numbers that are missing or do not parse are 0. True when all `count` parsed.
bool parseNumbers(const char* text, double* numbers, int count);
