#pragma once
// The record that tells one encoder and the files it feeds everything about a recording: video
// standard and codec, wrapping, audio layout, burn-ins, segmenting, side files, captions,
// programme metadata, timecode options and the asset-service check-in. It is a plain value:
// encoders, writers and the take record keep copies of it.
//
// It carries no password. The record is copied into every engine, so a secret in it would
// spread to each of them; whoever checks a clip in reads the credentials from their own store.

#include "buffers/TessarayAudioRoutingData.h"
#include "utils/AudioLabel.h"
#include "utils/DppMetadata.h"
#include "utils/MediaCodes.h"
#include "utils/TessarayTimecode.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A burnt-in line of text. `enabled` holds only when both the element and the channel's
// burn-ins as a whole are on.
struct TessarayTextBurnIn {
    bool enabled = false;
    int32_t position = 0; // top-left 0 ... bottom-right 8
    int32_t safe = 95; // safe-area percentage
    int64_t size = 24; // font size
    uint32_t textColor = 0; // 0xAARRGGBB
    uint32_t blockColor = 0; // 0xAARRGGBB
    std::string text;
};

struct TessarayTimecodeBurnIn : TessarayTextBurnIn {
    bool showIrigDateEnabled = false;
};

struct TessarayImageBurnIn {
    bool enabled = false;
    int32_t position = 0;
    int32_t safe = 95;
    std::string filePath;
};

using TessarayGuid = std::array<uint8_t, 16>;
// 16 random bytes, version-4 style.
TessarayGuid makeTessarayGuid();

// Builders fill a record field by field with designated initialisers, in declaration order
// (TessarayEncoderParams{.resolution = ..., .frameRate = ...}); fields left out keep their
// defaults (every field has an initialiser so that a builder may leave any out). Every
// construction makes a fresh GUID; a copy keeps the GUID of its source.
struct TessarayEncoderParams {
    // The resolution the encoder works at: the scaled one when a frame-size conversion is set.
    TessarayResolution_t effectiveResolution() const
    {
        return scaleMode != 0 && scaledResolution != -1 ? scaledResolution : resolution;
    }
    std::string getTapeName() const { return tapeName; }

    TessarayResolution_t resolution = -1; // of the source frames
    TessarayFramerate_t frameRate = -1;
    int32_t scaleMode = 0; // frame-size conversion; 0 none
    TessarayResolution_t scaledResolution = -1; // encoded when scaleMode is not 0
    TessarayCodec codec = -1;
    int32_t quality = -1;
    TessarayPixelFormat_t pixelFormat = -1; // of the source frames
    int32_t wrapper = 1; // 1 mov
    bool localTime = false; // the input's timecode is a time of day
    int32_t auxValue = 0; // an encoder-settings integer carried for the encoders
    bool auxFlag = false; // no builder sets it
    int32_t numAudioChannels = 0;
    TessarayAudioRoutingData audioRouting{}; // per recorded channel
    std::vector<int32_t> audioLevels{}; // per channel
    AudioLabelList audioLabels{}; // per channel
    bool dropFrame = false;
    TessarayGuid guid = makeTessarayGuid();
    std::string tapeName{}; // writers use it as the tape id
    std::string auxText{}; // no builder sets it
    int32_t burnInTimecodeSource = 1;
    TessarayTimecodeBurnIn timecodeBurnIn{};
    TessarayTextBurnIn systemTimeBurnIn{};
    TessarayTextBurnIn gpsBurnIn{};
    TessarayTextBurnIn fileNameBurnIn{};
    TessarayTextBurnIn frameNumberBurnIn{};
    TessarayTextBurnIn userTextBurnIn{};
    TessarayImageBurnIn stillImageBurnIn{};
    TessarayImageBurnIn imageSequenceBurnIn{};
    TessarayImageBurnIn clipBurnIn{};
    int32_t segmentMode = 0; // 1: a new file every segmentDuration frames
    int32_t segmentDuration = 0; // frames
    int32_t segmentLimit = 0; // most segments, 0 no limit
    int32_t generateXML = 0; // which sidecar XML, 0 none
    bool overrideXMLPath = false; // write the XML to XMLPath instead of beside the media
    std::string XMLPath{};
    int32_t writeKML = 0; // non-zero: write a KML side file
    int32_t KMLInterval = 1000;
    bool CBR = true; // pad every frame to the codec's nominal size where the codec offers it
    bool letterbox = true; // when converting the frame size
    bool useMxfClipFolders = true;
    int32_t closedCaptions = 0; // captions mode, 0 none
    int32_t CCLine = 21; // video line of the captions
    std::string lutFile{}; // 3D LUT to burn in, empty none
    int32_t lutType = 0; // LUT file kind for the LUT factory
    TessarayDPPMetadata dppMetadata{};
    bool anamorphic = false;
    TessarayTimecode maxH264Duration{}; // hours, minutes and seconds are used
    bool bigEndianType = false; // sample order of formats that offer both
    TessarayTimecodeValue recTCOffset{}; // added to the recorded timecode
    bool recTCOffsetNegative = false; // recTCOffset is subtracted instead
    std::string keywords{}; // comma-separated
    bool isTopFirst = true;
    bool hdr = false;
    bool hdrTransferPQ = false;
    bool hdrMatrixConst = false;
    bool useHighFPS = false;
    bool ewcEnabled = false; // check in to the asset service through the web client
    bool useCredentials = false; // check in with the stored credentials of interplayUsername
    std::string interplayUrl{};
    std::string interplayUri{}; // folder
    std::string interplayUsername{};
    bool multiResCheckIn = false; // check in several resolutions of one clip
};
