/*
 * Bounds checks and reads on the movie file; the vector overload checks the range first, so a
 * damaged length never sizes the buffer.
 */
#include "mp4/Mp4Source.h"

namespace mp4 {

bool Mp4Source::holds(int64_t offset, uint64_t length)
{
    const int64_t fileSize = size();
    // Subtracting from the file size avoids the overflow that offset plus length could cause.
    return offset >= 0 && offset <= fileSize && length <= uint64_t(fileSize - offset);
}

bool Mp4Source::read(int64_t offset, uint8_t* out, size_t length)
{
    return m_reader.readAt(offset, out, length);
}

bool Mp4Source::read(int64_t offset, size_t length, std::vector<uint8_t>& out)
{
    if (!holds(offset, length))
        return false;
    out.resize(length);
    return read(offset, out.data(), length);
}

} // namespace mp4
