/*
 * Splits a frame into its codestreams, decodes them one after another with OpenJPEG and writes
 * each into its share of the destination's lines. decode works out a Placement for each
 * codestream; decodeCodestream checks the header and then the decoded components against it, and
 * only then lets writePicture convert and interleave the samples. No library object outlives its
 * codestream, so frames do not depend on one another.
 */
#include "decode/TessarayJ2KDecoder.h"

#include "decode/J2kMemorySource.h"

#include "base/TessarayDbg.h"
#include "codec/OpenJpegHandles.h"
#include "utils/V210Pack.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxCodestreams = 2;

// A view into the frame's bytes, not a copy: the frame's buffer must outlive it.
struct Codestream {
    const uint8_t* data;
    size_t size;
};

// A field codestream starts with the same five bytes as the first one (the start of codestream
// and picture size markers): the next codestream begins where they occur again.
std::vector<Codestream> splitCodestreams(const uint8_t* data, size_t size)
{
    std::vector<Codestream> codestreams;
    // The limit lets one codestream too many into the list, so that decode can see a third one and
    // refuse the frame. Scanning stops there, however much data is left.
    while (size > 0 && codestreams.size() <= kMaxCodestreams) {
        size_t length = size;
        // A repeat needs five bytes after the first five, so ten is the shortest piece worth
        // searching. When nothing is found, std::search gives the end and the piece takes all that
        // is left.
        if (size > 9) {
            const uint8_t* next = std::search(data + 5, data + size, data, data + 5);
            length = size_t(next - data);
        }
        codestreams.push_back({data, length});
        data += length;
        size -= length;
    }
    return codestreams;
}

void logError(const char* message, void*)
{
    TSY_LOG("JPEG 2000: %s", message);
}

void ignore(const char*, void*) {}

// Where one codestream's picture goes: `lines` lines, the first at `first`, `step` bytes apart.
struct Placement {
    uint8_t* first;
    size_t step;
    int32_t width;
    int32_t lines;
    int32_t precision; // 8 for 2vuy, 10 for v210
};

// Guards writePicture, which reads the components unchecked. Chroma must be half as wide, rounded
// up (1919 gives 960), and of full height, so 4:2:0 is refused. The precision range keeps the
// shifts in scaleLine small.
bool isPictureOf(const opj_image_t& image, const Placement& placement)
{
    if (image.numcomps != 3)
        return false;
    const uint32_t chromaWidth = uint32_t(placement.width + 1) / 2;
    for (uint32_t c = 0; c < 3; ++c) {
        const opj_image_comp_t& comp = image.comps[c];
        if (!comp.data || comp.h != uint32_t(placement.lines) || comp.sgnd || comp.prec < 1 || comp.prec > 16
            || comp.w != (c == 0 ? uint32_t(placement.width) : chromaWidth))
            return false;
    }
    return true;
}

// The component's samples of one line at the picture's precision.
void scaleLine(const opj_image_comp_t& comp, int32_t line, int32_t precision, uint16_t* out)
{
    const OPJ_INT32* samples = comp.data + size_t(line) * comp.w;
    const int32_t maximum = (1 << precision) - 1;
    const int32_t shift = int32_t(comp.prec) - precision;
    for (uint32_t x = 0; x < comp.w; ++x) {
        int32_t value = samples[x];
        // Surplus bits are rounded off, absent ones are filled with zeros. From 12 bits to 10,
        // 4095 gives (4095 + 2) >> 2 = 1024, which the clamp brings back to 1023; from 8 bits to
        // 10, 235 gives 940.
        value = shift > 0 ? (value + (1 << (shift - 1))) >> shift : value << -shift;
        out[x] = uint16_t(std::clamp(value, 0, maximum));
    }
}

void writePicture(const opj_image_t& image, const Placement& placement)
{
    const size_t chromaWidth = size_t(placement.width + 1) / 2;
    std::vector<uint16_t> y(size_t(placement.width)), cb(chromaWidth), cr(chromaWidth);
    for (int32_t line = 0; line < placement.lines; ++line) {
        scaleLine(image.comps[0], line, placement.precision, y.data());
        scaleLine(image.comps[1], line, placement.precision, cb.data());
        scaleLine(image.comps[2], line, placement.precision, cr.data());
        uint8_t* out = placement.first + size_t(line) * placement.step;
        if (placement.precision == 10) {
            packV210Line(y.data(), cb.data(), cr.data(), placement.width, out);
            continue;
        }
        // The bytes run Cb, Y, Cr, Y: pixel 0 writes Cb 0 and Y 0, pixel 1 writes Cr 0 and Y 1.
        for (int32_t x = 0; x < placement.width; ++x) {
            out[2 * x + 1] = uint8_t(y[size_t(x)]);
            out[2 * x] = uint8_t(x % 2 ? cr[size_t(x) / 2] : cb[size_t(x) / 2]);
        }
    }
}

bool decodeCodestream(const Codestream& codestream, const Placement& placement)
{
    // Declared before the stream, so that it is destroyed after it.
    J2kMemorySource source(codestream.data, codestream.size);
    OpenJpegStream stream(source.createStream());
    OpenJpegCodec codec(opj_create_decompress(OPJ_CODEC_J2K));
    if (!stream || !codec)
        return false;
    opj_set_error_handler(codec.get(), logError, nullptr);
    opj_set_warning_handler(codec.get(), ignore, nullptr);
    opj_set_info_handler(codec.get(), ignore, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // Strict: a truncated codestream fails instead of giving a partly decoded picture.
    if (!opj_setup_decoder(codec.get(), &parameters) || !opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE))
        return false;
    opj_image_t* header = nullptr;
    const bool readHeader = opj_read_header(stream.get(), codec.get(), &header);
    OpenJpegImage image(header);
    // The picture size is checked against the destination before anything is allocated for it.
    if (!readHeader || !image || image->numcomps != 3 || image->x1 - image->x0 != uint32_t(placement.width)
        || image->y1 - image->y0 != uint32_t(placement.lines))
        return false;
    // The header test covers only the component count and the overall size; subsampling, sign,
    // precision and the presence of samples are checked once the picture is decoded.
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get())
        || !isPictureOf(*image, placement))
        return false;
    writePicture(*image, placement);
    return true;
}

} // namespace

TessarayResult TessarayJ2KDecoder::decode(const uint8_t* data, uint64_t size, uint8_t* destination)
{
    if (m_pixelFormat != TsyPixelFormat::YUV8 && m_pixelFormat != TsyPixelFormat::YUV10)
        return TSY_E_DECODER_PIXEL_FORMAT;
    // An empty frame has to stop here: it would split into no codestreams, and the loop below
    // would report success with nothing written.
    if (!data || !destination || size == 0 || m_width <= 0 || m_height <= 0)
        return TSY_E_FAIL;
    const std::vector<Codestream> codestreams = splitCodestreams(data, size);
    if (codestreams.size() > kMaxCodestreams) {
        TSY_LOG("JPEG 2000: the frame holds more than two codestreams\n");
        return TSY_E_DECODER_DECODE;
    }
    const int32_t precision = m_pixelFormat == TsyPixelFormat::YUV10 ? 10 : 8;
    const size_t fields = codestreams.size();
    for (size_t field = 0; field < fields; ++field) {
        // Two fields: the first takes the even lines (one more when the count is odd).
        const int32_t lines = fields == 1 ? m_height : (m_height + 1 - int32_t(field)) / 2;
        // For two fields of 1080 lines, the second starts one pitch down, steps two pitches and
        // has 540 lines; a 5-line picture splits into 3 and 2.
        const Placement placement{destination + field * m_pitch, fields * m_pitch, m_width, lines, precision};
        // When the second field fails, the first is already in the destination, so a refused frame
        // can leave it partly overwritten.
        if (!decodeCodestream(codestreams[field], placement)) {
            TSY_LOG("JPEG 2000: codestream %zu of %zu failed to decode\n", field + 1, fields);
            return TSY_E_DECODER_DECODE;
        }
    }
    return TSY_OK;
}
