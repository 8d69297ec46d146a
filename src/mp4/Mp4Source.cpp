#include "mp4/Mp4Source.h"

#include <algorithm>

namespace mp4 {

bool Mp4Source::holds(int64_t offset, uint64_t length)
{
    const int64_t fileSize = size();
    return offset >= 0 && offset <= fileSize && length <= uint64_t(fileSize - offset);
}

bool Mp4Source::read(int64_t offset, uint8_t* out, size_t length)
{
    if (!holds(offset, length))
        return false;
    if (m_reader.position() != offset)
        m_reader.seek(offset);
    while (length > 0) {
        // The reader hands out at most its window at a time.
        auto piece = uint32_t(std::min<size_t>(length, CachedReader::kBufferSize));
        const uint8_t* data = m_reader.read(piece);
        if (piece == 0 || !data)
            return false;
        std::copy(data, data + piece, out);
        out += piece;
        length -= piece;
    }
    return true;
}

bool Mp4Source::read(int64_t offset, size_t length, std::vector<uint8_t>& out)
{
    if (!holds(offset, length))
        return false;
    out.resize(length);
    return read(offset, out.data(), length);
}

} // namespace mp4
