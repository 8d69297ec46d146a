#include "sdk/amt/AmtEssenceFile.h"

#include "mxf/IndexTableSegment.h"
#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"

#include <algorithm>

namespace {

// A picture of several hundred megabytes is not a frame of any format the toolkit plays.
constexpr int64_t kLargestUnit = int64_t(64) << 20;

} // namespace

bool AmtEssenceFile::open(const std::string& path)
{
    m_file = mxf::MxfFile::openRead(path);
    return m_file && scan();
}

bool AmtEssenceFile::openMemory(std::vector<uint8_t> bytes)
{
    m_file = mxf::MxfFile::openMemory(std::move(bytes));
    return m_file && scan();
}

bool AmtEssenceFile::scan()
{
    m_elementStart = -1;
    m_elementLength = 0;
    m_unitBytes = 0;
    m_offsets.clear();
    mxf::Key key;
    uint8_t llen = 0;
    uint64_t length = 0;
    while (mxf::readNextNonFillerKl(*m_file, &key, &llen, &length)) {
        if (!mxf::valueFits(*m_file, length)) {
            // A clip-wrapped element still being written may be longer than the file: it ends
            // with the file.
            if (m_elementStart < 0 && mxf::isEssenceElement(key)) {
                m_elementStart = m_file->tell();
                m_elementLength = m_file->size() - m_elementStart;
            }
            break;
        }
        const int64_t valueStart = m_file->tell();
        if (mxf::isIndexTableSegment(key)) {
            mxf::IndexTableSegment segment;
            if (mxf::readIndexTableSegment(*m_file, length, &segment)) {
                if (segment.editUnitByteCount > 0)
                    m_unitBytes = segment.editUnitByteCount;
                for (const mxf::IndexEntry& entry : segment.indexEntries)
                    m_offsets.push_back(entry.streamOffset);
            }
        } else if (m_elementStart < 0 && mxf::isEssenceElement(key)) {
            m_elementStart = valueStart;
            m_elementLength = int64_t(length);
        }
        if (!m_file->seek(valueStart + int64_t(length)))
            break;
    }
    // Offsets must rise and lie inside the element.
    if (!std::is_sorted(m_offsets.begin(), m_offsets.end()))
        m_offsets.clear();
    while (!m_offsets.empty() && int64_t(m_offsets.back()) >= m_elementLength)
        m_offsets.pop_back();
    return m_elementStart >= 0;
}

int64_t AmtEssenceFile::unitCount() const
{
    if (m_unitBytes > 0)
        return m_elementLength / m_unitBytes;
    return int64_t(m_offsets.size());
}

bool AmtEssenceFile::readUnit(int64_t unit, std::vector<uint8_t>& out)
{
    if (unit < 0 || unit >= unitCount())
        return false;
    int64_t offset, count;
    if (m_unitBytes > 0) {
        offset = unit * m_unitBytes;
        count = m_unitBytes;
    } else {
        offset = int64_t(m_offsets[size_t(unit)]);
        const int64_t end = size_t(unit) + 1 < m_offsets.size() ? int64_t(m_offsets[size_t(unit) + 1]) : m_elementLength;
        count = end - offset;
    }
    if (count <= 0 || count > kLargestUnit)
        return false;
    return readBytes(offset, count, out) && int64_t(out.size()) == count;
}

bool AmtEssenceFile::readBytes(int64_t offset, int64_t count, std::vector<uint8_t>& out)
{
    out.clear();
    if (!m_file || offset < 0 || count <= 0 || offset >= m_elementLength)
        return false;
    count = std::min({count, m_elementLength - offset, kLargestUnit});
    if (!m_file->seek(m_elementStart + offset))
        return false;
    out.resize(size_t(count));
    out.resize(m_file->read(out.data(), out.size()));
    return !out.empty();
}
