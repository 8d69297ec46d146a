#pragma once
// The part of the movie insert writer that changes long-GOP XDCAM video. A long-GOP picture
// cannot be replaced by one coded on its own, so the insert's uncompressed 8-bit 4:2:2 pictures
// are coded again here, GOP by GOP, over the recorded GOPs they fall in: the recorded pictures
// of the first GOP before the insert point (lead-in) and of the last GOP after the insert
// (lead-out) are decoded and coded again with them, so that every GOP written is whole and the
// GOPs around the insert stay as they were. The coder makes GOPs of the recorded length, so its
// key frames fall on the recorded sync samples; before the first GOP it is run over the recorded
// GOP before it, whose pictures are thrown away, so that it starts at the rate it keeps.
//
// Each new GOP is written in one step with its sizes, composition offsets and dependency bytes,
// carrying the recorded GOP's time code and bit-rate value; sync samples and the file length
// stay. A GOP that does not line up with the recorded one, whose offsets the
// movie's table cannot take, or that does not fit its chunks is not written: the recorded GOP
// stays and the picture that completed it reports the failure.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayCachedAllocator.h"
#include "encode/TessarayEncoderParams.h"
#include "encode/TessarayXDCAMEncoder.h"
#include "mp4/Mp4File.h"
#include "video/Mpeg2Decoder.h"
#include "writers/insert/MovSampleRewriter.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class XDCAMMOVInsertWriter {
public:
    // `movie` holds the codec, quality, raster and rate of the recording.
    explicit XDCAMMOVInsertWriter(const TessarayEncoderParams& movie);
    ~XDCAMMOVInsertWriter();
    XDCAMMOVInsertWriter(const XDCAMMOVInsertWriter&) = delete;
    XDCAMMOVInsertWriter& operator=(const XDCAMMOVInsertWriter&) = delete;

    // `file` is the movie opened for update. False (with `why`) for a video track whose tables
    // cannot be rewritten in place.
    bool open(const mp4::Mp4File& movie, const mp4::Track& video, FILE* file, std::string* why);
    // Ends an insert in progress, then starts the next at `frame`.
    void setInsertPoint(uint32_t frame);
    // One picture of the insert, of the encoder's pitch and height. False when the picture, or
    // the GOP it completed, cannot be written.
    bool addPicture(const uint8_t* picture, uint64_t size);
    // Lead-out and the last GOPs. False when one of them could not be written.
    bool finish();

private:
    using Sample = MovSampleRewriter::Sample;
    using PictureSink = std::function<bool(const uint8_t* picture)>;

    uint64_t syncAtOrBefore(uint64_t frame) const;
    uint64_t nextSync(uint64_t frame) const;
    bool start();
    // Decodes the recorded GOP from `gopStart` and hands on the pictures shown at frames
    // firstWanted to endWanted - 1 (at most to the GOP's end).
    bool decodeRecorded(uint64_t gopStart, uint64_t firstWanted, uint64_t endWanted, const PictureSink& sink);
    bool encode(const uint8_t* picture, bool keep);
    bool collect(bool all);
    bool commitGop();
    // Whether the coded GOP lines up with the recorded one from `first` and the movie's tables
    // take it; `offsets` receives its composition offsets in the track's time.
    bool gopFitsTables(uint64_t first, const std::vector<Sample>& gop, const std::vector<EncodedPictureInfo>& info,
                       std::vector<int64_t>& offsets) const;

    TessarayEncoderParams m_movieParams;
    const mp4::Track* m_video = nullptr;
    FILE* m_file = nullptr;
    MovSampleRewriter m_samples;
    int64_t m_cttsEntries = -1; // file offset of the first entry; -1 without a table
    bool m_cttsPerSample = false;
    int64_t m_sdtpEntries = -1;
    int64_t m_frameTicks = 0;   // media time of one frame

    AlignedAllocator m_aligned;
    std::shared_ptr<TessarayCachedAllocator> m_allocator;
    std::unique_ptr<TessarayXDCAMEncoder> m_encoder;
    std::deque<std::unique_ptr<TessarayFrameBuffer>> m_waiting; // handed to the encoder, oldest first
    std::deque<bool> m_keepWaiting;                             // false for the run-in pictures
    Mpeg2Decoder m_decoder{};
    bool m_decoderOpen = false;
    std::vector<uint8_t> m_decoded;

    bool m_started = false;
    bool m_ok = true;        // false once a picture or GOP failed since the last report
    uint64_t m_insertFrame = 0;
    uint64_t m_gopStart = 0; // the recorded GOP the insert starts in
    uint64_t m_fed = 0;      // pictures of the insert and lead-in given to the encoder
    uint64_t m_nextSample = 0;
    uint64_t m_gopFirst = 0;
    std::vector<Sample> m_gop;                // coded samples of the GOP being completed
    std::vector<EncodedPictureInfo> m_gopInfo;
    uint32_t m_bitRateValue = 0;
};
