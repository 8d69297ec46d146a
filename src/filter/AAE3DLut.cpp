#include "filter/AAE3DLut.h"

#include "base/TessarayDbg.h"
#include "filter/LutTextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

bool startsWithNumber(const char* line)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    return (*line >= '0' && *line <= '9') || *line == '-' || *line == '+' || *line == '.';
}

} // namespace

AAE3DLut::AAE3DLut(const std::string& path, LutProcessingType type, ColourMatrix matrix,
                   LutInterpolation interpolation)
    : m_type(type), m_matrix(matrix), m_interpolation(interpolation)
{
    bool loaded = false;
    try {
        loaded = load(path);
    } catch (const std::bad_alloc&) {
        TSY_LOG("3D LUT %s: no memory for its tables", path.c_str());
    }
    if (!loaded)
        clear();
}

bool AAE3DLut::apply(const LutImage& image, int32_t stripes)
{
    if (m_gridSize == 0 || m_type == LutTableOnly)
        return false;
    if (!image.source || !image.destination || image.width <= 0 || image.height <= 0 ||
        static_cast<size_t>(std::max(image.pitch, 0)) < lutLineBytes(m_type, image.width))
        return false;
    applyLutStriped(m_grid, image, stripes);
    return true;
}

bool AAE3DLut::load(const std::string& path)
{
    if (m_type < LutTableOnly || m_type > LutRgb12) {
        TSY_LOG("3D LUT %s: no pixel layout %d", path.c_str(), static_cast<int>(m_type));
        return false;
    }
    LutTextFile file(path);
    if (!file.isOpen()) {
        TSY_LOG("3D LUT %s: cannot open the file", path.c_str());
        return false;
    }
    int32_t size = 0;
    bool sized = false;
    while (const char* line = file.nextLine()) {
        if (std::strstr(line, "LUT_3D_SIZE")) {
            sized = std::sscanf(line, "LUT_3D_SIZE %i", &size) == 1;
            break;
        }
    }
    if (!sized) {
        TSY_LOG("3D LUT %s: no \"LUT_3D_SIZE\" line with a grid size", path.c_str());
        return false;
    }
    if (size < 2 || size > kMaxLutGridSize) {
        TSY_LOG("3D LUT %s: grid size %d is outside 2 to %d, not loaded", path.c_str(), size, kMaxLutGridSize);
        return false;
    }

    const size_t entries = size_t(size) * size * size;
    if (!file.canHold(entries))
        return false;
    allocate(entries);
    size_t entry = 0;
    while (const char* line = file.nextLine()) {
        if (!startsWithNumber(line))
            continue;
        if (entry < entries) {
            double values[3];
            parseNumbers(line, values, 3);
            store(entry, values);
        }
        ++entry;
    }
    if (entry < entries) {
        TSY_LOG("3D LUT %s: %zu of the %zu entries of a grid of %d, not loaded", path.c_str(), entry, entries, size);
        return false;
    }

    m_gridSize = size;
    m_tableBytes = static_cast<int32_t>(entries * 6);
    m_axis = makeLutAxis(size, lutAxisCodes(m_type));
    m_grid.type = m_type;
    m_grid.matrix = m_matrix;
    m_grid.interpolation = m_interpolation;
    m_grid.size = size;
    m_grid.axis = m_axis.data();
    for (int column = 0; column < 3; ++column) {
        m_grid.bytes[column] = m_bytes[column].empty() ? nullptr : m_bytes[column].data();
        m_grid.words[column] = m_words[column].empty() ? nullptr : m_words[column].data();
    }
    if (m_type == LutYuv8 || m_type == LutYuv10 || m_type == LutRgb10) {
        m_points = makeLutPoints(m_grid);
        m_grid.points = m_points.empty() ? nullptr : m_points.data();
    }
    return true;
}

void AAE3DLut::allocate(size_t entries)
{
    if (m_type == LutTableOnly) {
        m_table.resize(entries * 3);
        return;
    }
    for (int column = 0; column < 3; ++column) {
        if (m_type == LutYuv8)
            m_bytes[column].resize(entries);
        else
            m_words[column].resize(entries);
    }
}

void AAE3DLut::store(size_t entry, const double (&values)[3])
{
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = values[i] > 0 ? std::min(values[i], 1.0) : 0.0; // NaN too becomes 0
    switch (m_type) {
    case LutTableOnly:
        for (int i = 0; i < 3; ++i)
            m_table[entry * 3 + i] = static_cast<uint16_t>(65535 * c[i]); // toward zero
        break;
    case LutYuv8:
    case LutYuv10: {
        // Studio range: Y from 16 to 235 and Cb, Cr from 16 to 240 in 8 bits, four times that
        // in 10 bits.
        const double scale = m_type == LutYuv8 ? 1 : 4;
        const LumaWeights w = lumaWeights(m_matrix);
        const double luma = w.kr * c[0] + (1 - w.kr - w.kb) * c[1] + w.kb * c[2];
        const double codes[3] = {scale * (16 + 219 * luma), scale * (128 + 112 * (c[0] - luma) / (1 - w.kr)),
                                 scale * (128 + 112 * (c[2] - luma) / (1 - w.kb))};
        for (int i = 0; i < 3; ++i) {
            if (m_type == LutYuv8)
                m_bytes[i][entry] = static_cast<uint8_t>(std::lround(codes[i]));
            else
                m_words[i][entry] = static_cast<uint16_t>(std::lround(codes[i]));
        }
        break;
    }
    case LutRgb10:
        for (int i = 0; i < 3; ++i)
            m_words[i][entry] = static_cast<uint16_t>(std::lround(1023 * c[i]));
        break;
    case LutRgb12:
        for (int i = 0; i < 3; ++i)
            m_words[i][entry] = static_cast<uint16_t>(std::lround(4095 * c[i]) << 4);
        break;
    }
}

void AAE3DLut::clear()
{
    m_table.clear();
    for (int column = 0; column < 3; ++column) {
        m_bytes[column].clear();
        m_words[column].clear();
    }
    m_axis.clear();
    m_points.clear();
    m_grid = LutGrid();
    m_gridSize = 0;
    m_tableBytes = 0;
}
