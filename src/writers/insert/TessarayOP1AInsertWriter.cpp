/*
 * Overwrites elements inside content packages, at positions computed from the layout that
 * describe() reads once. Each new value first has readElementHead() compare the package on disk
 * with that layout; unless a picture keeps its length, rewriteElement() then writes the element's
 * whole room after the key from one buffer. That room, element.span, never changes, so whatever
 * follows keeps its offset. A failed element does not stop the others of its frame, but makes
 * writeFrame() return false.
 */
#include "writers/insert/TessarayOP1AInsertWriter.h"

#include "mxf/Klv.h"
#include "mxf/MxfKeys.h"
#include "writers/PcmChannels.h"
#include "writers/op1a/TessarayOP1AWriter.h"
#include "writers/op1a/AncPacketsSt436.h"
#include "writers/op1a/Aes3Element.h"

#include <algorithm>
#include <cstring>

namespace {

// Every length written here takes four bytes: 0x83 and three bytes.
constexpr uint64_t kMaxLength = 0xFFFFFF;
constexpr uint32_t kLengthBytes = 4;
// The size of a fill with an empty value, and so the smallest leftover a fill can cover.
constexpr uint32_t kFillHeadBytes = 16 + kLengthBytes;

// 0x83 announces three length bytes, most significant first: 1000 becomes 83 00 03 E8. The caller
// makes sure that the length fits.
void putLength(uint8_t* out, uint64_t length)
{
    out[0] = 0x83;
    mxf::storeBE(out + 1, length, 3);
}

} // namespace

bool TessarayOP1AInsertWriter::describe(std::string* why)
{
    return readOP1AInsertLayout(m_path, &m_layout, why);
}

void TessarayOP1AInsertWriter::close()
{
    m_open = false;
    m_file.reset();
    m_layout = OP1AInsertLayout{};
    m_frame = 0;
    m_element.clear();
}

void TessarayOP1AInsertWriter::getFileList(std::vector<WriterFileEntry>& files)
{
    files.clear();
    files.push_back({m_path, TsyMediaFileType::MXFOP1a});
}

bool TessarayOP1AInsertWriter::writeFrame(uint32_t, const std::shared_ptr<TessarayFrameBuffer>& video,
                                          const std::shared_ptr<TessarayAudioFrameBuffer>& audio,
                                          const TessarayTimecode&, int32_t&)
{
    if (!m_open || m_frame >= m_layout.frameCount)
        return false;
    // Opened for update only when a frame is written. A failure here leaves m_frame as it is, so
    // the next call tries the same frame again.
    if (!m_file) {
        m_file = mxf::MxfFile::openModify(m_path);
        if (!m_file)
            return false;
    }
    // A negative position means that the package cannot be located: nothing is written, but the
    // frame still counts.
    const int64_t package = m_layout.packagePosition(m_frame);
    bool ok = package >= 0;
    if (ok && video && video->data() && video->usedLength() > 0)
        ok = writePicture(package, *video);
    // Tests the position and not ok, so a failed picture does not hold back the sound or the ANC
    // data.
    if (package >= 0 && audio)
        ok = writeSound(package, *audio) && ok;
    // Needs no picture bytes: a buffer may bring ancillary data alone.
    if (package >= 0 && video)
        ok = writeAnc(package, *video) && ok;
    ok = m_file->flush() && ok;
    ++m_frame;
    return ok;
}

bool TessarayOP1AInsertWriter::isRecorded(uint32_t channel) const
{
    return insertRecordsChannel(m_params, channel);
}

bool TessarayOP1AInsertWriter::readElementHead(int64_t package, const OP1AInsertElement& element, uint8_t* llen,
                                               uint64_t* length)
{
    uint8_t head[16 + mxf::kMaxLlen];
    // Limited to the element's room, so that the head of a very small element is not read on into
    // its neighbour.
    const size_t headSize = std::min<size_t>(sizeof head, size_t{16} + element.span);
    // Read past the stream's buffer: a buffered read would fill it from here for a few bytes.
    if (m_file->readAt(package + element.offset, head, headSize) != headSize)
        return false;
    if (std::memcmp(head, element.key.bytes, 16) != 0 || !mxf::decodeBer(head + 16, headSize - 16, length, llen))
        return false;
    return *llen + *length <= element.span;
}

// With a span of 1000 and a value of 900 bytes, 96 bytes are free: a 20-byte fill head and 76 zero
// bytes. With 990 bytes only 6 are free, too few for a fill, so the value is either refused or
// given the length 996 with 6 zeros at its end.
bool TessarayOP1AInsertWriter::rewriteElement(int64_t package, const OP1AInsertElement& element, const uint8_t* value,
                                              uint64_t length, Leftover leftover)
{
    uint8_t llen = 0;
    uint64_t oldLength = 0;
    // Testing length against the limit first keeps the sum from overflowing, and the sum's test
    // keeps the subtraction below from going under zero.
    if (length > kMaxLength || kLengthBytes + length > element.span ||
        !readElementHead(package, element, &llen, &oldLength))
        return false;
    const uint64_t free = element.span - kLengthBytes - length;
    // Both lengths must fit the four-byte form; this also bounds the buffer below.
    if (free >= kFillHeadBytes && free - kFillHeadBytes > kMaxLength)
        return false;
    // The zeros become the fill's value or the padding, so no old bytes remain in the room.
    m_element.assign(element.span, 0);
    if (free == 0 || free >= kFillHeadBytes) {
        putLength(m_element.data(), length);
        if (free > 0) {
            uint8_t* fill = m_element.data() + kLengthBytes + length;
            std::memcpy(fill, mxf::kFillKeyV1.bytes, 16);
            putLength(fill + 16, free - kFillHeadBytes);
        }
    } else if (leftover == Leftover::PadWithZeros && element.span - kLengthBytes <= kMaxLength) {
        putLength(m_element.data(), element.span - kLengthBytes);
    } else {
        return false;
    }
    std::memcpy(m_element.data() + kLengthBytes, value, length);
    // Starts behind the 16-byte key, which has just been compared and stays, and covers exactly
    // span bytes.
    return m_file->seek(package + element.offset + 16) && m_file->write(m_element.data(), m_element.size());
}

bool TessarayOP1AInsertWriter::writePicture(int64_t package, const TessarayFrameBuffer& video)
{
    const OP1AInsertElement& element = m_layout.elements[m_layout.pictureElement];
    const uint64_t length = std::min(video.usedLength(), video.size());
    uint8_t llen = 0;
    uint64_t oldLength = 0;
    if (!readElementHead(package, element, &llen, &oldLength))
        return false;
    // A frame of the element's size leaves its key and length as they are.
    if (length == oldLength)
        return m_file->seek(package + element.offset + 16 + llen) && m_file->write(video.data(), length);
    // From here the four-byte length applies, so a picture of more than 0xFFFFFF bytes is accepted
    // only at the recorded length, above.
    return rewriteElement(package, element, video.data(), length, Leftover::PadWithZeros);
}

bool TessarayOP1AInsertWriter::writeSound(int64_t package, const TessarayAudioFrameBuffer& audio)
{
    const std::vector<size_t>& elements = m_layout.soundElements;
    if (elements.empty())
        return true;
    if (!isUsableSound(audio))
        return false;
    const uint32_t width = m_layout.audioBytesPerSample;
    bool ok = true;
    // Padding would become part of the value and so add sound to the frame; a leftover that no
    // fill covers is refused instead.
    auto rewrite = [&](size_t element, const std::vector<uint8_t>& value) {
        ok = rewriteElement(package, m_layout.elements[element], value.data(), value.size(), Leftover::Refuse) && ok;
    };
    switch (m_layout.audioLayout) {
    case kSoundPerPair: {
        // An odd last channel is left out: five channels make two pairs.
        const size_t pairs = std::min<size_t>(audio.channelCount() / 2, elements.size());
        for (uint32_t p = 0; p < pairs; ++p) {
            if (isRecorded(2 * p) && isRecorded(2 * p + 1))
                rewrite(elements[p], packChannels(audio, 2 * p, 2, width));
        }
        break;
    }
    case kSoundInterleaved: {
        // One element holds every channel: written only when the buffer brings all of them.
        const uint32_t channels = m_layout.audioChannels;
        if (audio.channelCount() < channels)
            return true;
        for (uint32_t c = 0; c < channels; ++c) {
            if (!isRecorded(c))
                return true;
        }
        if (!m_layout.aes3) {
            rewrite(elements.front(), packChannels(audio, 0, channels, width));
            break;
        }
        // Packed in the buffer's own sample width, which the AES3 builder is told in bits; the
        // layout's width plays no part here.
        const std::vector<uint8_t> pcm = packChannels(audio, 0, channels, audio.bytesPerSample());
        const std::vector<uint8_t> element =
            buildAes3Element(pcm.data(), channels, audio.sampleCount(), audio.bytesPerSample() * 8);
        // No element has been rewritten yet, so this assignment hides no earlier failure.
        ok = !element.empty();
        if (ok)
            rewrite(elements.front(), element);
        break;
    }
    default: {
        const size_t channels = std::min<size_t>(audio.channelCount(), elements.size());
        for (uint32_t c = 0; c < channels; ++c) {
            if (isRecorded(c))
                rewrite(elements[c], packChannels(audio, c, 1, width));
        }
        break;
    }
    }
    return ok;
}

bool TessarayOP1AInsertWriter::writeAnc(int64_t package, const TessarayFrameBuffer& video)
{
    const FrameBufferMetadata& metadata = video.metadata();
    if (!m_layout.hasAnc || !metadata.ancillaryData || metadata.ancillaryLength == 0)
        return true;
    // An ST 436 value begins with its packet count, so zeros behind the last packet are not taken
    // for another one.
    const std::vector<uint8_t> value = packAncPacketsSt436(metadata.ancillaryData.get(), metadata.ancillaryLength);
    return rewriteElement(package, m_layout.elements[m_layout.ancElement], value.data(), value.size(),
                          Leftover::PadWithZeros);
}
