#include "writers/mov/MdatWriter.h"

#include "base/FourCC.h"
#include "utils/CachedFileWriter.h"
#include "writers/mov/Property.h"

bool MdatWriter::start()
{
    m_headerOffset = m_writer.position();
    const bool sizeWritten = uint32Field(0).write(m_writer);
    return uint32Field(fourCC("mdat")).write(m_writer) && sizeWritten;
}

bool MdatWriter::append(const void* data, uint32_t length)
{
    const bool atEnd = settle();
    return m_writer.write(data, length) && atEnd;
}

int64_t MdatWriter::endOffset() { return m_writer.size(); }

bool MdatWriter::settle()
{
    // The writer reports every earlier failure from then on, so the settled end never passes one.
    if (!m_writer.seekToEnd())
        return false;
    m_settledEnd = m_writer.position();
    return true;
}

bool MdatWriter::closeChunk()
{
    m_chunkOpen = false;
    return !m_placer || m_placer();
}
