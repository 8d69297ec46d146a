/*
 * Turns the bit fields of the sequence, GOP and picture headers into plain records.
 * findNextStartCode carries the reader from one header to the next, and each of the three header
 * parsers ends by letting parseExtensionsAndUserData take the extensions that follow, passing on
 * the code it stopped at. They share one Mpeg2Headers, in which later data replaces or refines
 * earlier values, so headers must be parsed in stream order.
 */
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2Tables.h"

#include <cstring>

// Leaves a found code unconsumed: a caller must skip its 32 bits before searching again, or it
// gets the same code back.
uint32_t Mpeg2BitReader::findNextStartCode()
{
    // Start codes are byte aligned, so the rest of a partly read byte is dropped first: with 11
    // bits buffered, 3 go.
    if (valid > 0)
        skipBits(valid & 7);
    if (valid >= 32 && (buffer >> 40) == 1)
        return showBits(32);
    // Scan the bytes from the current one for 00 00 01: each 01 byte (found by memchr, which is
    // much faster than a loop over the bytes of a slice) is checked for two zeros before it.
    for (uint32_t at = bytePosition(); at + 2 < length;) {
        // The 01 is the third byte of a prefix, hence the search from at + 2; the loop condition
        // keeps the count above zero.
        const void* one = std::memchr(data + at + 2, 1, length - at - 2);
        if (!one)
            break;
        const uint32_t k = uint32_t(static_cast<const uint8_t*>(one) - data);
        if (data[k - 1] == 0 && data[k - 2] == 0) {
            seekBit(uint64_t(k - 2) * 8);
            // The code is whole only when its fourth byte is there.
            return k + 1 < length ? showBits(32) : kMpeg2NoStartCode;
        }
        // Resumes just past this 01: after a lone one at byte 5, at becomes 4 and the next search
        // starts at byte 6.
        at = k - 1;
    }
    // With no prefix left the reader moves to the end, so a repeated call does not scan the same
    // bytes again.
    seekBit(uint64_t(length) * 8);
    return kMpeg2NoStartCode;
}

namespace {

// Entries arrive in zigzag order and are stored at their raster positions.
void readMatrix(Mpeg2BitReader& reader, uint8_t* matrix)
{
    for (int i = 0; i < 64; ++i)
        matrix[kMpeg2ZigZag[i]] = uint8_t(reader.getBits(8));
}

// Indexed by the 4-bit frame_rate_code; codes without a rate here give 0, which the extension's
// scaling leaves at 0.
const double kFrameRates[16] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60, 0, 0, 0, 0, 0, 0, 0};

void parseSequenceExtension(Mpeg2BitReader& r, Mpeg2Headers& h)
{
    h.profile_and_level_indication = int32_t(r.getBits(8));
    h.progressive_sequence = int32_t(r.getBits(1));
    h.chroma_format = int32_t(r.getBits(2));
    h.horizontal_size_extension = int32_t(r.getBits(2));
    h.vertical_size_extension = int32_t(r.getBits(2));
    h.bit_rate_extension = int32_t(r.getBits(12));
    r.skipBits(1); // marker
    h.vbv_buffer_size_extension = int32_t(r.getBits(8));
    h.low_delay = int32_t(r.getBits(1));
    h.frame_rate_extension_n = int32_t(r.getBits(2));
    h.frame_rate_extension_d = int32_t(r.getBits(5));
    // Recomputed from the code, not from the previous frameRate, so a repeated extension does not
    // scale twice. Code 3 (25) with n = 1 and d = 0 gives 25 x 2 / 1 = 50.
    h.frameRate = kFrameRates[h.frame_rate_code & 15] * (h.frame_rate_extension_n + 1) / (h.frame_rate_extension_d + 1);
}

void parseSequenceDisplayExtension(Mpeg2BitReader& r, Mpeg2Headers& h)
{
    h.sequenceDisplayExtensionSeen = 1;
    h.video_format = int32_t(r.getBits(3));
    h.colour_description = int32_t(r.getBits(1));
    // Without a colour description the three colour fields keep their earlier values, so check the
    // flag before using them.
    if (h.colour_description) {
        h.colour_primaries = int32_t(r.getBits(8));
        h.transfer_characteristics = int32_t(r.getBits(8));
        h.matrix_coefficients = int32_t(r.getBits(8));
    }
    h.display_horizontal_size = int32_t(r.getBits(14));
    r.skipBits(1);
    h.display_vertical_size = int32_t(r.getBits(14));
}

// A matrix that is not sent stays as it was. A new luma matrix is copied to chroma first, and only
// then may a chroma matrix of its own replace the copy; the other order would lose it.
void parseQuantMatrixExtension(Mpeg2BitReader& r, Mpeg2Headers& h)
{
    if (r.getBit()) {
        readMatrix(r, h.intraMatrix);
        std::memcpy(h.chromaIntraMatrix, h.intraMatrix, 64);
    }
    if (r.getBit()) {
        readMatrix(r, h.nonIntraMatrix);
        std::memcpy(h.chromaNonIntraMatrix, h.nonIntraMatrix, 64);
    }
    h.load_chroma_intra_quantiser_matrix = int32_t(r.getBits(1));
    if (h.load_chroma_intra_quantiser_matrix)
        readMatrix(r, h.chromaIntraMatrix);
    h.load_chroma_non_intra_quantiser_matrix = int32_t(r.getBits(1));
    if (h.load_chroma_non_intra_quantiser_matrix)
        readMatrix(r, h.chromaNonIntraMatrix);
}

void parsePictureCodingExtension(Mpeg2BitReader& r, Mpeg2Headers& h)
{
    for (int32_t& f : h.f_code)
        f = int32_t(r.getBits(4));
    h.intra_dc_precision = int32_t(r.getBits(2));
    h.picture_structure = int32_t(r.getBits(2));
    h.top_field_first = int32_t(r.getBits(1));
    h.frame_pred_frame_dct = int32_t(r.getBits(1));
    h.concealment_motion_vectors = int32_t(r.getBits(1));
    h.q_scale_type = int32_t(r.getBits(1));
    h.intra_vlc_format = int32_t(r.getBits(1));
    h.alternate_scan = int32_t(r.getBits(1));
    h.repeat_first_field = int32_t(r.getBits(1));
    h.chroma_420_type = int32_t(r.getBits(1));
    h.progressive_frame = int32_t(r.getBits(1));
    h.composite_display_flag = int32_t(r.getBits(1));
}

} // namespace

uint32_t parseExtensionsAndUserData(Mpeg2BitReader& reader, Mpeg2Headers& headers)
{
    for (;;) {
        const uint32_t code = reader.findNextStartCode();
        if (code == kMpeg2UserDataStartCode) {
            // Only the start code is skipped; the next search passes over the user data itself.
            reader.skipBits(32);
            continue;
        }
        if (code != kMpeg2ExtensionStartCode)
            return code;
        reader.skipBits(32);
        switch (reader.getBits(4)) {
        case 1: parseSequenceExtension(reader, headers); break;
        case 2: parseSequenceDisplayExtension(reader, headers); break;
        case 3: parseQuantMatrixExtension(reader, headers); break;
        case 8: parsePictureCodingExtension(reader, headers); break;
        // An extension of another kind is ignored, and the search moves on past its contents.
        default: break;
        }
    }
}

// Sets both matrices every time, sent or default, so none survives from an earlier sequence. The
// chroma copies and the plain frame rate must be in place before the extensions are parsed, since
// those may override them.
uint32_t parseSequenceHeader(Mpeg2BitReader& r, Mpeg2Headers& h)
{
    h.sequenceHeaderSeen = 1;
    h.horizontal_size_value = int32_t(r.getBits(12));
    h.vertical_size_value = int32_t(r.getBits(12));
    h.aspect_ratio_information = int32_t(r.getBits(4));
    h.frame_rate_code = int32_t(r.getBits(4));
    h.bit_rate_value = int32_t(r.getBits(18));
    r.skipBits(1);
    h.vbv_buffer_size_value = int32_t(r.getBits(10));
    h.constrained_parameters_flag = int32_t(r.getBits(1));
    h.load_intra_quantiser_matrix = int32_t(r.getBits(1));
    if (h.load_intra_quantiser_matrix)
        readMatrix(r, h.intraMatrix);
    else
        std::memcpy(h.intraMatrix, kMpeg2DefaultIntraMatrix, 64);
    h.load_non_intra_quantiser_matrix = int32_t(r.getBits(1));
    if (h.load_non_intra_quantiser_matrix)
        readMatrix(r, h.nonIntraMatrix);
    else
        std::memset(h.nonIntraMatrix, 16, 64);
    std::memcpy(h.chromaIntraMatrix, h.intraMatrix, 64);
    std::memcpy(h.chromaNonIntraMatrix, h.nonIntraMatrix, 64);
    h.frameRate = kFrameRates[h.frame_rate_code & 15];
    h.sequenceDisplayExtensionSeen = 0;
    return parseExtensionsAndUserData(r, h);
}

uint32_t parseGopHeader(Mpeg2BitReader& r, Mpeg2GopHeader& gop, Mpeg2Headers& h)
{
    gop.dropFrame = int32_t(r.getBits(1));
    gop.hours = int32_t(r.getBits(5));
    gop.minutes = int32_t(r.getBits(6));
    r.skipBits(1);
    gop.seconds = int32_t(r.getBits(6));
    gop.pictures = int32_t(r.getBits(6));
    gop.closedGop = int32_t(r.getBits(1));
    gop.brokenLink = int32_t(r.getBits(1));
    gop.seen = 1;
    return parseExtensionsAndUserData(r, h);
}

uint32_t parsePictureHeader(Mpeg2BitReader& r, Mpeg2PictureHeader& p, Mpeg2Headers& h)
{
    p.temporal_reference = int32_t(r.getBits(10));
    p.picture_coding_type = int32_t(r.getBits(3));
    p.vbv_delay = int32_t(r.getBits(16));
    // The vector fields are present only for the picture types that use them; for other types the
    // record keeps its old values.
    if (p.picture_coding_type == kMpeg2PictureP || p.picture_coding_type == kMpeg2PictureB) {
        p.full_pel_forward_vector = int32_t(r.getBits(1));
        p.forward_f_code = int32_t(r.getBits(3));
    }
    if (p.picture_coding_type == kMpeg2PictureB) {
        p.full_pel_backward_vector = int32_t(r.getBits(1));
        p.backward_f_code = int32_t(r.getBits(3));
    }
    p.extraInformationBytes = 0;
    // A 1 bit announces one more extra byte and a 0 bit ends the list, so 1, eight bits, 0 counts
    // one byte. The atEnd test stops the loop when the data runs out before that 0.
    while (r.getBit() && !r.atEnd()) {
        r.skipBits(8);
        ++p.extraInformationBytes;
    }
    return parseExtensionsAndUserData(r, h);
}
