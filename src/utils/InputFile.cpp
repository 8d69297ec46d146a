#include "utils/InputFile.h"

#include <sys/stat.h>

bool InputFile::open(const std::string& path)
{
    close();
    file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // The C library opens a folder for reading here; it has no size and no bytes to give.
    struct stat info {};
    const bool measured = fstat(fileno(file), &info) == 0 && !S_ISDIR(info.st_mode) &&
                          fseeko(file, 0, SEEK_END) == 0 && (size = ftello(file)) >= 0 &&
                          fseeko(file, 0, SEEK_SET) == 0;
    if (!measured) {
        close();
        return false;
    }
    return true;
}

void InputFile::close()
{
    if (file)
        std::fclose(file);
    file = nullptr;
    size = 0;
}
