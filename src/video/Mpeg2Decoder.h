#pragma once
// The system's own MPEG-2 video decoder (main and 4:2:2 profiles, no scalable extensions). The
// readers embed one record each, decode from the start of a GOP up to the wanted frame and take
// the picture as 8-bit Cb Y Cr Y; the IMX decoder uses the intra-only form.
//
// Known differences from the standard, kept on purpose: coded sizes come from the 12-bit size
// fields; a motion vector that would fetch outside the picture becomes 0; one call decodes the
// first picture of its data, so a frame of two field pictures given whole yields its first
// field; 1440-wide pictures are stretched to 1920 on output.

#include "video/Mpeg2BitReader.h"

#include <climits>
#include <cstdint>

struct Mpeg2Headers {
    int32_t sequenceHeaderSeen; // cleared at the start of each frame's headers
    int32_t horizontal_size_value, vertical_size_value, aspect_ratio_information, frame_rate_code;
    int32_t bit_rate_value, vbv_buffer_size_value, constrained_parameters_flag;
    int32_t load_intra_quantiser_matrix;
    uint8_t intraMatrix[64]; // raster order
    int32_t load_non_intra_quantiser_matrix;
    uint8_t nonIntraMatrix[64];
    uint8_t chromaIntraMatrix[64];
    uint8_t chromaNonIntraMatrix[64];
    int32_t sequenceDisplayExtensionSeen;
    int32_t profile_and_level_indication, progressive_sequence, chroma_format;
    int32_t horizontal_size_extension, vertical_size_extension, bit_rate_extension, vbv_buffer_size_extension;
    int32_t low_delay, frame_rate_extension_n, frame_rate_extension_d;
    double frameRate;
    int32_t video_format, colour_description, colour_primaries, transfer_characteristics, matrix_coefficients;
    int32_t display_horizontal_size, display_vertical_size;
    int32_t load_chroma_intra_quantiser_matrix, load_chroma_non_intra_quantiser_matrix;
    int32_t f_code[4]; // forward horizontal, forward vertical, backward horizontal, backward vertical
    int32_t intra_dc_precision, picture_structure, top_field_first, frame_pred_frame_dct;
    int32_t concealment_motion_vectors, q_scale_type, intra_vlc_format, alternate_scan;
    int32_t repeat_first_field, chroma_420_type, progressive_frame, composite_display_flag;
};

struct Mpeg2GopHeader {
    int32_t hours, minutes, seconds, pictures, dropFrame, closedGop, brokenLink;
    int32_t seen; // set by each parsed GOP header; the readers take the time code and clear it
};

struct Mpeg2PictureHeader {
    int32_t vbv_delay, temporal_reference, picture_coding_type;
    int32_t full_pel_forward_vector, forward_f_code, full_pel_backward_vector, backward_f_code;
    int32_t extraInformationBytes;
};

enum : int32_t { kMpeg2PictureI = 1, kMpeg2PictureP = 2, kMpeg2PictureB = 3 };
enum : int32_t { kMpeg2TopField = 1, kMpeg2BottomField = 2, kMpeg2FramePicture = 3 };
enum : int32_t { kMpeg2Chroma420 = 1, kMpeg2Chroma422 = 2, kMpeg2Chroma444 = 3 };

constexpr int kMpeg2SliceTableSize = 175;

struct Mpeg2Planes {
    uint8_t* y;
    uint8_t* cb;
    uint8_t* cr;
};

struct Mpeg2Decoder;
// Decodes all slices of the slice table into the current picture and returns when they are done.
using Mpeg2SliceCallback = void (*)(void* user, Mpeg2Decoder* decoder);

// Plain record: zero it (or call init) before open.
struct Mpeg2Decoder {
    Mpeg2BitReader reader;
    Mpeg2Headers headers;
    Mpeg2GopHeader gop;
    Mpeg2PictureHeader picture;
    int32_t secondField;
    int32_t mbColumns, mbRows, codedWidth, codedHeight, chromaWidth, chromaHeight, blocksPerMacroblock;
    int32_t state; // 1 waiting for the first I picture, 2 first I picture decoded, 0 running
    int32_t pictureType; // type of the picture last handed out
    int32_t streamSeen;
    struct SliceEntry {
        uint32_t offset, length;
    } slices[kMpeg2SliceTableSize];
    int32_t sliceCount;
    Mpeg2Planes forward, backward, bStore, current, output, stretch;
    uint8_t* allocations[4]; // three frame stores and the stretch buffer
    // Stores that reset() left to read as black-level zeros: each is cleared when a picture is
    // about to predict from it, and struck off when a picture is decoded into it, so that a GOP
    // that never predicts from before its start costs no clearing.
    const uint8_t* blankStores[3];
    void* sliceUser;
    Mpeg2SliceCallback sliceCallback;

    // Zeroes the record and installs the slice callback (null: slices decode on the caller).
    void init(Mpeg2SliceCallback callback);
    // Long-GOP use: finds the sequence header, allocates the stores; false when there is none
    // (or the sizes are unusable, or memory runs out), with nothing allocated.
    bool open(const uint8_t* data, uint32_t length);
    // Intra-only use: zeroes the record first, two stores.
    bool openIntra(const uint8_t* data, uint32_t length);
    // One coded frame: -1 error, 1 no picture yet, 0 output chosen (or B picture skipped).
    // Null data flushes the last anchor picture.
    int decodeFrame(const uint8_t* data, uint32_t length, bool skipB);
    // vertical_size_value lines of (coded width, or 1920 for 1440) x 2 bytes.
    void getPictureUYVY(uint8_t* destination, int pitch);
    // Before decoding from a GOP start: every store reads as zero until a picture is decoded
    // into it.
    void reset();
    void close();
    int decodeIntraPicture(const uint8_t* data, uint32_t length);
    void copyIntraPictureUYVY(uint8_t* destination, int height, int pitch);

    // Slice decoding into the current picture; decodeSlice returns false at the end of the picture.
    bool decodeSlice(struct Mpeg2SliceState& slice) const;
    // Decodes slice table entries first to end - 1, writing only macroblock rows firstRow to
    // endRow - 1 (slices elsewhere are passed over).
    void decodeSliceRange(int first, int end, int32_t firstRow = 0, int32_t endRow = INT32_MAX) const;
    // The macroblock row that slice table entry i starts (INT32_MAX past the table's end).
    int32_t sliceRow(int i) const;

private:
    bool openStores(const uint8_t* data, uint32_t length, int storeCount);
    bool readHeaders();
    void decodePicture(uint32_t length);
    void buildSliceTable(uint32_t length);
    void clearIfBlank(const Mpeg2Planes& store);
    void strikeBlank(const Mpeg2Planes& store);
};

// Header parsers, also used on their own with a stand-alone reader (stream inspection). Each
// starts after its start code; the extension parser returns the start code that ends it, left
// unconsumed in the reader (kMpeg2NoStartCode at the end of the data).
uint32_t parseSequenceHeader(Mpeg2BitReader& reader, Mpeg2Headers& headers);
uint32_t parseExtensionsAndUserData(Mpeg2BitReader& reader, Mpeg2Headers& headers);
uint32_t parseGopHeader(Mpeg2BitReader& reader, Mpeg2GopHeader& gop, Mpeg2Headers& headers);
uint32_t parsePictureHeader(Mpeg2BitReader& reader, Mpeg2PictureHeader& picture, Mpeg2Headers& headers);

constexpr uint32_t kMpeg2PictureStartCode = 0x100;
constexpr uint32_t kMpeg2UserDataStartCode = 0x1B2;
constexpr uint32_t kMpeg2SequenceHeaderCode = 0x1B3;
constexpr uint32_t kMpeg2ExtensionStartCode = 0x1B5;
constexpr uint32_t kMpeg2SequenceEndCode = 0x1B7;
constexpr uint32_t kMpeg2GopStartCode = 0x1B8;
