/*
 * Bridges OpenJPEG's stream callbacks to a read position in a memory block: createStream()
 * registers the callbacks with the object as user data, and they call read() and seek() on it. The
 * position lives in the object, so streams made from one source share it, and a new stream starts
 * where it stands.
 */
#include "decode/J2kMemorySource.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>

namespace {

OPJ_SIZE_T readCallback(void* buffer, OPJ_SIZE_T count, void* user)
{
    const size_t got = static_cast<J2kMemorySource*>(user)->read(static_cast<uint8_t*>(buffer), count);
    return got == 0 ? OPJ_SIZE_T(-1) : got; // OpenJPEG's end of stream
}

OPJ_OFF_T skipCallback(OPJ_OFF_T count, void* user)
{
    auto* source = static_cast<J2kMemorySource*>(user);
    const size_t from = source->position();
    // Clamped to the codestream, and the distance really moved is returned: at position 90 of 100,
    // a skip of 20 moves 10.
    const size_t to = count < 0 ? from - std::min(from, size_t(-count))
                                : from + std::min(source->size() - from, size_t(count));
    source->seek(to);
    return OPJ_OFF_T(to) - OPJ_OFF_T(from);
}

OPJ_BOOL seekCallback(OPJ_OFF_T position, void* user)
{
    return position >= 0 && static_cast<J2kMemorySource*>(user)->seek(size_t(position)) ? OPJ_TRUE : OPJ_FALSE;
}

} // namespace

size_t J2kMemorySource::read(uint8_t* out, size_t count)
{
    // m_position never exceeds m_size, as seek() refuses more, so the subtraction cannot wrap.
    const size_t taken = std::min(count, m_size - m_position);
    if (taken)
        std::memcpy(out, m_data + m_position, taken);
    m_position += taken;
    return taken;
}

bool J2kMemorySource::seek(size_t position)
{
    if (position > m_size)
        return false;
    m_position = position;
    return true;
}

opj_stream_t* J2kMemorySource::createStream()
{
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!stream)
        return nullptr;
    // No free function is given: destroying the stream leaves the source alone.
    opj_stream_set_user_data(stream, this, nullptr);
    opj_stream_set_user_data_length(stream, m_size);
    opj_stream_set_read_function(stream, readCallback);
    opj_stream_set_skip_function(stream, skipCallback);
    opj_stream_set_seek_function(stream, seekCallback);
    return stream;
}
