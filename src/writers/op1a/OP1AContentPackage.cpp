#include "writers/op1a/OP1AContentPackage.h"

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "writers/op1a/OP1AIndexTable.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Key and 4-byte length of an element or system item.
constexpr uint32_t kKlSize = 20;
constexpr uint8_t kElementLlen = 4;

struct RateCode {
    int32_t nominalRate;
    uint8_t code;
};
// SMPTE ST 326 content package rates.
constexpr RateCode kRateCodes[] = {{24, 1}, {25, 2}, {30, 3}, {50, 5}, {60, 6}};

uint8_t contentPackageRate(const mxf::Rational& editRate)
{
    if (editRate.numerator <= 0 || editRate.denominator <= 0)
        return 0;
    const int64_t nominal = (int64_t{editRate.numerator} + editRate.denominator / 2) / editRate.denominator;
    for (const RateCode& row : kRateCodes)
        if (row.nominalRate == nominal)
            return static_cast<uint8_t>((row.code << 1) | (editRate.denominator == 1001 ? 1 : 0));
    return 0;
}

uint8_t bcd(int value, int tensMask)
{
    return static_cast<uint8_t>((((value / 10) & tensMask) << 4) | (value % 10));
}

} // namespace

uint32_t OP1AContentPackageElement::expectedSamples(int64_t frame) const
{
    if (sampleSequence.empty())
        return 1;
    return sampleSequence[static_cast<size_t>(frame % static_cast<int64_t>(sampleSequence.size()))];
}

uint64_t roundUpToKag(uint64_t size, uint32_t kagSize, uint8_t minLlen)
{
    if (kagSize <= 1 || size % kagSize == 0)
        return size;
    uint64_t fill = kagSize - size % kagSize;
    while (fill < 16u + minLlen)
        fill += kagSize;
    return size + fill;
}

// --- element data ---

OP1AContentPackageElementData::OP1AContentPackageElementData(const OP1AContentPackageElement& element, int64_t frame)
    : m_element(&element)
{
    reset(frame);
}

void OP1AContentPackageElementData::reset(int64_t frame)
{
    m_data.clear();
    m_expectedSamples = m_element->expectedSamples(frame);
    m_receivedSamples = 0;
}

uint32_t OP1AContentPackageElementData::append(const uint8_t* data, uint64_t bytes, uint32_t samples)
{
    if (samples == 0)
        return 0;
    const uint64_t sampleSize = m_element->bytesPerSample ? m_element->bytesPerSample : bytes / samples;
    const uint32_t taken = std::min(samples, m_expectedSamples - std::min(m_expectedSamples, m_receivedSamples));
    const uint64_t wanted = sampleSize * taken;
    const uint64_t copied = std::min(wanted, bytes);
    m_data.insert(m_data.end(), data, data + copied);
    m_data.resize(m_data.size() + (wanted - copied), 0);
    m_receivedSamples += taken;
    return taken;
}

uint32_t OP1AContentPackageElementData::getSize() const
{
    if (m_element->fixedSize)
        return m_element->fixedSize;
    return static_cast<uint32_t>(roundUpToKag(m_data.size() + kKlSize, m_element->kagSize, m_element->minLlen));
}

bool OP1AContentPackageElementData::write(mxf::MxfFile& file) const
{
    const uint64_t size = getSize();
    // A sound element longer than its fixed room would overwrite the next element's place.
    if (size < m_data.size() + kKlSize)
        return false;
    if (!mxf::writeFixedKl(file, m_element->key, kElementLlen, m_data.size()))
        return false;
    if (!m_data.empty() && !file.write(m_data.data(), m_data.size()))
        return false;
    const uint64_t fill = size - m_data.size() - kKlSize;
    return fill == 0 || mxf::writeFill(file, fill);
}

// --- package ---

OP1AContentPackage::OP1AContentPackage(const std::vector<std::unique_ptr<OP1AContentPackageElement>>& elements,
                                       bool systemItem, int64_t frame)
    : m_systemItem(systemItem)
{
    m_elementData.reserve(elements.size());
    for (const auto& element : elements)
        m_elementData.emplace_back(*element, frame);
}

void OP1AContentPackage::reset(int64_t frame)
{
    for (OP1AContentPackageElementData& data : m_elementData)
        data.reset(frame);
    m_indexDone = false;
}

bool OP1AContentPackage::isComplete() const
{
    return std::all_of(m_elementData.begin(), m_elementData.end(),
                       [](const OP1AContentPackageElementData& data) { return data.isComplete(); });
}

void OP1AContentPackage::finalizeIndex(OP1AIndexTable& indexTable)
{
    if (m_indexDone)
        return;
    std::vector<uint32_t> sizes;
    sizes.reserve(m_elementData.size() + 1);
    if (m_systemItem)
        sizes.push_back(OP1AContentPackageManager::kSystemItemSize);
    uint64_t total = 0;
    for (const OP1AContentPackageElementData& data : m_elementData)
        sizes.push_back(data.getSize());
    for (uint32_t size : sizes)
        total += size;
    indexTable.addContentPackage(total, sizes);
    m_indexDone = true;
}

bool OP1AContentPackage::writeElements(mxf::MxfFile& file) const
{
    bool ok = true;
    for (const OP1AContentPackageElementData& data : m_elementData)
        ok = data.write(file) && ok;
    return ok;
}

OP1AContentPackageElementData* OP1AContentPackage::dataAt(size_t position)
{
    return position < m_elementData.size() ? &m_elementData[position] : nullptr;
}

// --- manager ---

OP1AContentPackageManager::OP1AContentPackageManager(uint32_t kagSize, uint8_t minLlen, bool systemItemEnabled)
    : m_kagSize(kagSize), m_minLlen(minLlen), m_systemItemEnabled(systemItemEnabled)
{
}

OP1AContentPackageManager::~OP1AContentPackageManager() = default;

void OP1AContentPackageManager::addElement(std::unique_ptr<OP1AContentPackageElement> element)
{
    element->kagSize = m_kagSize;
    element->minLlen = m_minLlen;
    m_positionByIndex[element->elementIndex] = m_elements.size();
    m_elements.push_back(std::move(element));
}

void OP1AContentPackageManager::registerElement(int32_t elementIndex, const mxf::Key& key)
{
    registerFixedElement(elementIndex, key, 0);
}

void OP1AContentPackageManager::registerFixedElement(int32_t elementIndex, const mxf::Key& key, uint32_t bytesPerFrame)
{
    auto element = std::make_unique<OP1AContentPackageElement>();
    element->elementIndex = elementIndex;
    element->key = key;
    element->bytesPerSample = bytesPerFrame;
    addElement(std::move(element));
}

void OP1AContentPackageManager::registerBoundedElement(int32_t elementIndex, const mxf::Key& key, uint32_t maxBytes)
{
    auto element = std::make_unique<OP1AContentPackageElement>();
    element->elementIndex = elementIndex;
    element->key = key;
    // Room for a fill item after the longest value too.
    element->fixedSize =
        static_cast<uint32_t>(roundUpToKag(uint64_t{maxBytes} + kKlSize + 16 + m_minLlen, m_kagSize, m_minLlen));
    addElement(std::move(element));
}

void OP1AContentPackageManager::registerSoundElement(int32_t elementIndex, const mxf::Key& key,
                                                     uint32_t bytesPerSample, std::vector<uint32_t> sampleSequence)
{
    auto element = std::make_unique<OP1AContentPackageElement>();
    element->elementIndex = elementIndex;
    element->key = key;
    element->bytesPerSample = bytesPerSample;
    if (sampleSequence.empty())
        sampleSequence.push_back(0);
    const uint64_t longest = uint64_t{*std::max_element(sampleSequence.begin(), sampleSequence.end())} * bytesPerSample;
    uint64_t fixedSize = roundUpToKag(longest + kKlSize, m_kagSize, m_minLlen);
    // Frames of different lengths all take the room of the longest, which then also carries
    // a fill item, so that every package has the same size.
    if (std::set<uint32_t>(sampleSequence.begin(), sampleSequence.end()).size() > 1)
        fixedSize = std::max(fixedSize, roundUpToKag(longest + kKlSize + 16 + m_minLlen, m_kagSize, m_minLlen));
    element->fixedSize = static_cast<uint32_t>(fixedSize);
    element->sampleSequence = std::move(sampleSequence);
    addElement(std::move(element));
}

void OP1AContentPackageManager::initSystemItem(const mxf::Ul& label, const mxf::Rational& editRate)
{
    std::memset(m_systemItemPack, 0, sizeof m_systemItemPack);
    m_systemItemPack[0] = m_elements.size() > 1 ? 0x5c : 0x58;
    m_systemItemPack[1] = contentPackageRate(editRate);
    std::memcpy(m_systemItemPack + 7, label.bytes, 16);
    m_systemItemPack[40] = 0x81;
}

void OP1AContentPackageManager::setSystemItemTimecode(int hours, int minutes, int seconds, int frames, bool dropFrame)
{
    mxf::storeBE(m_systemItemPack + 5, static_cast<uint64_t>(m_frameCounter % 65536), 2);
    m_systemItemPack[41] = static_cast<uint8_t>((dropFrame ? 0x40 : 0) | bcd(frames, 0x3));
    m_systemItemPack[42] = bcd(seconds, 0xf);
    m_systemItemPack[43] = bcd(minutes, 0xf);
    m_systemItemPack[44] = bcd(hours, 0xf);
}

OP1AContentPackage& OP1AContentPackageManager::packageAt(size_t position)
{
    while (position >= m_pending.size()) {
        const int64_t frame = m_frameCounter + static_cast<int64_t>(m_pending.size());
        if (m_free.empty()) {
            m_pending.push_back(std::make_unique<OP1AContentPackage>(m_elements, m_systemItemEnabled, frame));
        } else {
            m_pending.push_back(std::move(m_free.back()));
            m_free.pop_back();
            m_pending.back()->reset(frame);
        }
    }
    return *m_pending[position];
}

void OP1AContentPackageManager::addElementData(int32_t elementIndex, const uint8_t* data, uint64_t size,
                                               uint32_t sampleCount)
{
    const auto found = m_positionByIndex.find(elementIndex);
    if (found == m_positionByIndex.end() || sampleCount == 0)
        return;
    const size_t elementPosition = found->second;
    const OP1AContentPackageElement& element = *m_elements[elementPosition];

    size_t position = 0;
    while (position < m_pending.size()) {
        const OP1AContentPackageElementData* existing = m_pending[position]->dataAt(elementPosition);
        if (existing && !existing->isComplete())
            break;
        ++position;
    }
    const uint64_t sampleSize = element.bytesPerSample ? element.bytesPerSample : size / sampleCount;
    uint64_t remainingBytes = size;
    while (sampleCount > 0) {
        OP1AContentPackageElementData* target = packageAt(position).dataAt(elementPosition);
        if (!target)
            return;
        const uint32_t taken = target->append(data, remainingBytes, sampleCount);
        const uint64_t advance = std::min(remainingBytes, taken * sampleSize);
        data += advance;
        remainingBytes -= advance;
        sampleCount -= taken;
        ++position;
    }
}

bool OP1AContentPackageManager::isReadyToWrite() const
{
    return m_pending.size() >= 2 && m_pending[0]->isComplete() && m_pending[1]->isComplete();
}

void OP1AContentPackageManager::finalizeFirstPackages(OP1AIndexTable& indexTable)
{
    if (m_pending.empty())
        return;
    m_pending[0]->finalizeIndex(indexTable);
    if (isReadyToWrite())
        m_pending[1]->finalizeIndex(indexTable);
}

bool OP1AContentPackageManager::writeSystemItem(mxf::MxfFile& file) const
{
    // The system item is the metadata pack alone: a package metadata set would carry nothing,
    // and readers warn of an empty one. The fill keeps the item one KAG long.
    return mxf::writeFixedKl(file, mxf::kSystemMetadataPackKey, kElementLlen, kSystemPackSize) &&
           file.write(m_systemItemPack, kSystemPackSize) &&
           mxf::writeFill(file, kSystemItemSize - kKlSize - kSystemPackSize);
}

bool OP1AContentPackageManager::writeNextPackage(mxf::MxfFile& file, OP1AIndexTable& indexTable)
{
    if (m_pending.empty())
        return false;
    OP1AContentPackage& package = *m_pending.front();
    package.finalizeIndex(indexTable);
    if (m_bodyStartOffset == 0)
        m_bodyStartOffset = file.tell();
    bool ok = true;
    if (m_systemItemEnabled)
        ok = writeSystemItem(file);
    ok = package.writeElements(file) && ok;
    m_free.push_back(std::move(m_pending.front()));
    m_pending.pop_front();
    ++m_frameCounter;
    return ok;
}

int64_t OP1AContentPackageManager::resetToFrame(int64_t frame)
{
    m_frameCounter = frame;
    while (!m_pending.empty()) {
        m_free.push_back(std::move(m_pending.front()));
        m_pending.pop_front();
    }
    return m_bodyStartOffset;
}
