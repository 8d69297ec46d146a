#pragma once
// The video sample entry of a movie track, read from its raw bytes (from its size field to its
// end): which kind of picture the four-character type names, what the type alone tells of the
// codec, quality and pixel layout, the entry's raster, the field count of its 'fiel' extension
// and, for H.264, the decoder configuration of its 'avcC' extension.

#include "mp4/MovEntryBytes.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class MovVideoKind { Uncompressed, Dv, Dnx, AvcIntra, CineForm, ProRes, H264, Imx, Xdcam };

struct MovVideoEntry {
    uint32_t sampleType = 0; // 'apcn', 'avc1' ...
    MovVideoKind kind = MovVideoKind::Uncompressed;
    // The raster the entry states; the track header's raster is the one the reader reports.
    int32_t width = 0;
    int32_t height = 0;
    // 1 for two fields ('fiel'); DV is always interlaced and H.264 starts progressive.
    int32_t interlaced = 0;
    // 0 8-bit 4:2:2, 1 10-bit 4:2:2, 2 10-bit RGB, 3 12-bit RGB; for DV 1 marks DVCPRO HD.
    // ProRes, DNx and AVC-Intra leave it to the first picture's probe.
    int32_t pixelFormatIndex = 0;
    // The codec of the kind. DNx is told apart from DNxHR by the first picture's compression
    // ID (movDnxCodecQuality).
    TessarayCodec codec = -1;
    // The quality when the type alone tells it (ProRes, IMX, uncompressed), else -1: the first
    // picture tells it.
    TessarayQuality quality = -1;
    // The body of the 'avcC' extension (avc1 only), as long as the file says; empty without one.
    std::vector<uint8_t> avcConfig;
};

// The kind a video sample-description type names; nothing for a type the system does not play.
std::optional<MovVideoKind> movVideoKind(uint32_t sampleType);

// Reads a video sample entry. Unsupported for a type without a kind; Damaged (with `problem`)
// when the entry is shorter than the 86-byte video description or an extension's size runs past
// its end.
MovEntryVerdict interpretMovVideoEntry(std::span<const uint8_t> entry, MovVideoEntry& out,
                                       std::string* problem = nullptr);
