/*
 * Loads a whole file into one malloc block as a C string and cuts it after the first closing tag.
 */
#include "utils/AmtMediaAttributes.h"

#include "utils/InputFile.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kClosingTag = "</AmtMediaAttributes>";

} // namespace

int readAmtMediaAttributes(const std::string& path, char** text)
{
    InputFile in;
    if (!text || !in.open(path) || in.size <= 0)
        return 0;
    const auto size = static_cast<size_t>(in.size);
    // The extra byte holds the terminator, which lands at index `size` when every byte was read.
    char* buffer = static_cast<char*>(std::malloc(size + 1));
    *text = buffer;
    if (!buffer)
        return 0;
    const size_t got = std::fread(buffer, 1, size, in.file);
    // A short read without a stream error is accepted and simply gives a shorter text.
    if (got < size && std::ferror(in.file)) {
        std::free(buffer);
        *text = nullptr;
        return 0;
    }
    buffer[got] = '\0';
    if (char* tag = std::strstr(buffer, kClosingTag))
        tag[std::strlen(kClosingTag)] = '\0';
    return 1;
}
