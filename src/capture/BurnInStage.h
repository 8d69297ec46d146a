#pragma once
// The text burn-in stage: the encoder's six text blocks (timecode, date and time, GPS position,
// file name, user text, frame number) drawn at the encode resolution, each block placed by its
// anchor inside its safe area. For most codecs six workers each copy the picture and draw into
// the copy (Overlay). The H.264 encoders draw the texts into their own picture, so their single
// worker only queues each frame's texts, in frame order, for the encoder to draw
// (DummyOverlay and the BurnInQueue it hands the encoder).

#include "capture/ProcessingChain.h"
#include "capture/StagePicture.h"
#include "encode/h264/H264BurnIn.h"
#include "filter/TessarayFont.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class MemoryFontManager;
class TessarayAllocator;
class TessarayFrame;
class TextOverlayElement;
class TextOverlayList;
struct RecordParams;

// Where a w x h rectangle goes in a W x H frame: its left and top for an anchor (0 top-left, 1
// top centre ... 8 bottom-right; any other: the origin) inside the centred safe area of
// `percent` of the frame. A rectangle larger than the room it has is put at 0 on that axis.
TextRect placeInSafeArea(int32_t anchor, int32_t frameWidth, int32_t frameHeight, int32_t percent, int32_t width,
                         int32_t height);

// The blocks in drawing order.
enum class BurnInBlock { Timecode, DateTime, Gps, FileName, UserText, FrameNumber, Count };
constexpr size_t kBurnInBlocks = size_t(BurnInBlock::Count);

// One frame's texts: one per enabled block, none for a disabled one.
using BurnInTexts = std::array<std::optional<std::string>, kBurnInBlocks>;

// The block settings of the encoder parameters, in drawing order.
const TessarayTextBurnIn& burnInBlock(const TessarayEncoderParams& params, BurnInBlock block);
bool hasBurnIn(const TessarayEncoderParams& params);
// The texts of the enabled blocks for a frame; `fileName` is the primary take's name.
BurnInTexts burnInTexts(const TessarayFrame& frame, const TessarayEncoderParams& params,
                        const std::string& fileName);

// The elements of the enabled blocks, in one list over their own font manager for a W x H
// picture. One thread at a time.
class BurnInElements {
public:
    BurnInElements(const TessarayEncoderParams& params, int32_t width, int32_t height);
    ~BurnInElements();
    BurnInElements(const BurnInElements&) = delete;
    BurnInElements& operator=(const BurnInElements&) = delete;

    // Gives each element its text and places it in its block's safe area.
    void update(const BurnInTexts& texts);
    TextOverlayList& list() { return *m_list; }

private:
    std::array<TessarayTextBurnIn, kBurnInBlocks> m_blocks;
    const int32_t m_width;
    const int32_t m_height;
    std::unique_ptr<MemoryFontManager> m_fonts;
    std::unique_ptr<TextOverlayList> m_list;
    std::array<TextOverlayElement*, kBurnInBlocks> m_elements{}; // null for a disabled block
};

// Draws copies of the pictures with the texts burnt in.
class TessarayEncodeMgrImpl::Overlay final : public Processor {
public:
    Overlay(const RecordParams& params, std::shared_ptr<TessarayAllocator> burnInAllocator);
    ~Overlay() override;

    bool init() override;
    void close() override;
    void process() override;

private:
    const TessarayEncoderParams m_params;
    const std::string m_fileName;
    const StageRaster m_raster;
    std::shared_ptr<TessarayAllocator> m_allocator;
    std::unique_ptr<BurnInElements> m_elements;
};

// The texts of the frames on their way to an H.264 encoder, drawn by the encoder into its own
// picture of each frame in turn. Frames are queued on the stage's pool thread and drawn on the
// encoder's, so both sides take the lock. The queue is bounded: should the encoder stop taking
// pictures, the oldest texts are dropped.
class BurnInQueue final : public NV12BurnIn {
public:
    static constexpr size_t kMaxQueued = 64;

    explicit BurnInQueue(const TessarayEncoderParams& params);
    ~BurnInQueue() override;

    // Makes the elements; texts queued before are drawn as well.
    void init();
    void close();
    void queue(BurnInTexts texts);
    size_t queued();
    // Draws the oldest queued texts; with none queued, the last texts drawn again.
    void drawNV12(uint8_t* luma, uint8_t* chroma, int32_t width, int32_t height, int32_t pitch) override;

private:
    const TessarayEncoderParams m_params;
    std::mutex m_lock;
    std::unique_ptr<BurnInElements> m_elements;
    std::deque<BurnInTexts> m_texts;
};

class TessarayEncodeMgrImpl::DummyOverlay final : public Processor {
public:
    explicit DummyOverlay(const RecordParams& params);
    ~DummyOverlay() override;

    // What the H.264 encoder draws from; exists from construction.
    std::shared_ptr<BurnInQueue> overlayList() const { return m_queue; }
    bool init() override;
    void close() override;
    // Queues the frame's texts; the frame itself is untouched.
    void process() override;

private:
    const TessarayEncoderParams m_params;
    const std::string m_fileName;
    std::shared_ptr<BurnInQueue> m_queue;
};
