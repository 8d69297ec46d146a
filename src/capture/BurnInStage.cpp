/*
 * Turns a frame's metadata into up to six text blocks and puts them on its picture at the encode
 * resolution. burnInTexts builds the strings, and BurnInElements::update lays each one out and
 * positions it with placeInSafeArea before the list draws. Overlay does all of this in process()
 * on a copy of the picture, which then replaces the frame's own. DummyOverlay stops after the
 * strings and hands them to a BurnInQueue, whose drawNV12 does the layout and drawing later on the
 * encoder's thread. Both stages need init() before anything is drawn, because the elements are
 * made there and dropped again in close().
 */
#include "capture/BurnInStage.h"

#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "capture/RecordParams.h"
#include "filter/MemoryFontManager.h"
#include "filter/MemorySymbols.h"
#include "filter/TextOverlayList.h"
#include "utils/FastMemcpy.h"
#include "utils/GpsPosition.h"
#include "utils/LocalTime.h"
#include "utils/SystemTime.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Font sizes the settings may hold; the font has glyphs from 8 to 72.
constexpr int64_t kLargestFontSize = 1000;

// The timecode comes from the source chosen for the burn-in, which need not be the frame's default
// one. With the IRIG date enabled, the date and a space go in front of it.
std::string timecodeText(const TessarayFrame& frame, const TessarayEncoderParams& params)
{
    const TessarayTimecode timecode = frame.getTimecode(params.burnInTimecodeSource);
    const std::string text = timecode.toString({.halveFrames = true});
    return params.timecodeBurnIn.showIrigDateEnabled ? timecode.dateString() + " " + text : text;
}

// Uses the frame's capture time rather than the clock at drawing time, so the text stays right
// however long the frame waited in a queue. Fields are zero-padded, so month 3 prints as 03 and 7
// milliseconds as 007, which keeps the text the same length from frame to frame.
std::string dateTimeText(const TessarayFrame& frame)
{
    const SystemTime time = toLocalTime(frame.captureTime());
    char text[64];
    std::snprintf(text, sizeof text, "%04i/%02i/%02i %02i:%02i:%02i.%03i", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.milliseconds);
    return text;
}

// Reads the position at the moment of the call, not one stored with the frame, and gives three
// lines of text, each ended by a newline.
std::string gpsText()
{
    const GpsPosition position = gpsPosition();
    std::ostringstream text;
    text << "Long: " << position.longitude << "\nLat: " << position.latitude << "\nAlt: " << position.altitude
         << "\n";
    return text.str();
}

} // namespace

TextRect placeInSafeArea(int32_t anchor, int32_t frameWidth, int32_t frameHeight, int32_t percent, int32_t width,
                         int32_t height)
{
    // Percentages outside 0 to 100 are clamped, so 100 or more means no margin. For a 200 x 100
    // rectangle at 90 percent of 1920 x 1080, dx is (1920 - 1728) / 2 = 96 and dy is (1080 - 972)
    // / 2 = 54; anchor 8 then gives left 1920 - 200 - 96 = 1624 and top 1080 - 100 - 54 = 926.
    const int64_t p = std::clamp(percent, 0, 100);
    const int64_t w = width, h = height, fw = frameWidth, fh = frameHeight;
    const int64_t dx = (fw - fw * p / 100) / 2;
    const int64_t dy = (fh - fh * p / 100) / 2;
    // Columns and rows of the anchors: start, centre, end.
    const int64_t lefts[] = {dx, fw / 2 - w / 2, fw - w - dx};
    // The centre entries ignore the margins, since the safe area is centred in the frame anyway.
    const int64_t tops[] = {dy, fh / 2 - h / 2, fh - h - dy};
    if (anchor < 0 || anchor > 8)
        return {0, 0, width, height};
    // Anchors count row by row, so the remainder by 3 picks the column and the quotient the row:
    // anchor 5 is column 2, row 1, the right end of the middle row. The range check above has to
    // come first, because both are array indexes.
    const int32_t left = int32_t(std::max<int64_t>(lefts[anchor % 3], 0));
    const int32_t top = int32_t(std::max<int64_t>(tops[anchor / 3], 0));
    return {left, top, left + width, top + height};
}

const TessarayTextBurnIn& burnInBlock(const TessarayEncoderParams& params, BurnInBlock block)
{
    switch (block) {
    case BurnInBlock::Timecode:
        return params.timecodeBurnIn;
    case BurnInBlock::DateTime:
        return params.systemTimeBurnIn;
    case BurnInBlock::Gps:
        return params.gpsBurnIn;
    case BurnInBlock::FileName:
        return params.fileNameBurnIn;
    case BurnInBlock::UserText:
        return params.userTextBurnIn;
    // Takes FrameNumber, and also any value outside the listed blocks, so the function has a
    // reference to return in every case.
    default:
        return params.frameNumberBurnIn;
    }
}

bool hasBurnIn(const TessarayEncoderParams& params)
{
    for (size_t i = 0; i < kBurnInBlocks; ++i) {
        if (burnInBlock(params, BurnInBlock(i)).enabled)
            return true;
    }
    return false;
}

BurnInTexts burnInTexts(const TessarayFrame& frame, const TessarayEncoderParams& params, const std::string& fileName)
{
    BurnInTexts texts;
    // The text is made inside the check, so a disabled block costs nothing, not even a GPS read.
    // Its entry stays empty, and update() skips it.
    auto fill = [&](BurnInBlock block, auto make) {
        if (burnInBlock(params, block).enabled)
            texts[size_t(block)] = make();
    };
    fill(BurnInBlock::Timecode, [&] { return timecodeText(frame, params); });
    fill(BurnInBlock::DateTime, [&] { return dateTimeText(frame); });
    fill(BurnInBlock::Gps, [] { return gpsText(); });
    fill(BurnInBlock::FileName, [&] { return fileName; });
    fill(BurnInBlock::UserText, [&] { return params.userTextBurnIn.text; });
    fill(BurnInBlock::FrameNumber, [&] { return std::to_string(frame.frameId()); });
    return texts;
}

BurnInElements::BurnInElements(const TessarayEncoderParams& params, int32_t width, int32_t height)
    : m_width(width)
    , m_height(height)
    , m_fonts(std::make_unique<MemoryFontManager>(width, height))
{
    // The font manager is initialised before the list is built on it.
    m_fonts->init();
    m_list = std::make_unique<TextOverlayList>(*m_fonts);
    for (size_t i = 0; i < kBurnInBlocks; ++i) {
        const TessarayTextBurnIn& block = burnInBlock(params, BurnInBlock(i));
        // Stored for disabled blocks too, so m_blocks and m_elements keep the same index as the
        // texts.
        m_blocks[i] = block;
        if (!block.enabled)
            continue;
        // The first frame's placement replaces this position.
        const auto fontSize = int32_t(std::clamp<int64_t>(block.size, 1, kLargestFontSize));
        m_elements[i] = m_list->createElement(kBurnInFontFamily, fontSize, block.textColor, block.blockColor,
                                              width / 20, height / 16);
    }
}

BurnInElements::~BurnInElements()
{
    // The list goes before the font manager it draws through.
    m_list.reset();
}

void BurnInElements::update(const BurnInTexts& texts)
{
    for (size_t i = 0; i < kBurnInBlocks; ++i) {
        TextOverlayElement* element = m_elements[i];
        if (!element || !texts[i])
            continue;
        element->setText(*texts[i]);
        // Layout has to follow setText, since the size of the block depends on its text. The
        // laid-out size is doubled to frame pixels for the placement, and frameToCanvas turns the
        // result back into the units the element uses. Because this runs for every update, a block
        // anchored right or at the bottom stays in its safe area as its text grows.
        const TextRect laidOut = element->layout(*m_fonts);
        const TessarayTextBurnIn& block = m_blocks[i];
        const TextRect placed = placeInSafeArea(block.position, m_width, m_height, block.safe, 2 * laidOut.width(),
                                                2 * laidOut.height());
        element->setX(frameToCanvas(placed.left));
        element->setY(frameToCanvas(placed.top));
    }
}

// The file name is copied here and is const, so a stage shows the name it was built with for its
// whole life.
TessarayEncodeMgrImpl::Overlay::Overlay(const RecordParams& params, std::shared_ptr<TessarayAllocator> burnInAllocator)
    : Processor(EncodeStage::BurnInBusy, EncodeStage::BurnInDone)
    , m_params(params.encoderParams)
    , m_fileName(params.primaryTake.name)
    , m_raster(stageRaster(params.encoderParams.effectiveResolution(), params.encoderParams.pixelFormat))
    , m_allocator(std::move(burnInAllocator))
{
}

TessarayEncodeMgrImpl::Overlay::~Overlay() = default;

bool TessarayEncodeMgrImpl::Overlay::init()
{
    m_elements = std::make_unique<BurnInElements>(m_params, m_raster.width, m_raster.height);
    return true;
}

void TessarayEncodeMgrImpl::Overlay::close()
{
    m_elements.reset();
}

void TessarayEncodeMgrImpl::Overlay::process()
{
    if (!m_elements)
        return;
    TessarayFrame& frame = *currentFrame()->frame;
    const std::shared_ptr<TessarayVideoFrameBuffer> source = stageSource(frame.videoBuffer(), m_raster);
    // Without a usable source, or without memory for the copy below, the frame goes on with the
    // picture it came with and no texts.
    if (!source)
        return;
    std::shared_ptr<TessarayVideoFrameBuffer> target =
        newStagePicture(*source, source->lines(), source->pitch(), m_allocator);
    if (!target)
        return;
    // The copy uses the source's line count and pitch, the same values the target was made with,
    // so one block copy covers the whole picture. Drawing into the copy leaves the source
    // unchanged for anyone else who holds it.
    fastMemcpy(target->data(), source->data(), size_t(source->lines()) * source->pitch());
    m_elements->update(burnInTexts(frame, m_params, m_fileName));
    m_elements->list().draw(*target, m_params.pixelFormat);
    frame.setVideoBuffer(std::move(target));
}

BurnInQueue::BurnInQueue(const TessarayEncoderParams& params)
    : m_params(params)
{
}

BurnInQueue::~BurnInQueue() = default;

void BurnInQueue::init()
{
    const StageRaster raster = stageRaster(m_params.effectiveResolution(), m_params.pixelFormat);
    // Built before the lock is taken, so queue() and drawNV12() do not wait while the fonts are
    // set up.
    auto elements = std::make_unique<BurnInElements>(m_params, raster.width, raster.height);
    std::lock_guard hold(m_lock);
    m_elements = std::move(elements);
}

void BurnInQueue::close()
{
    std::lock_guard hold(m_lock);
    m_elements.reset();
    // Leftover texts are dropped too, or a later init() would draw them on the first pictures of
    // the next run and shift every text after them.
    m_texts.clear();
}

void BurnInQueue::queue(BurnInTexts texts)
{
    std::lock_guard hold(m_lock);
    // With 64 entries waiting, the oldest goes before the new one is added, so the size stays at
    // 64.
    if (m_texts.size() == kMaxQueued)
        m_texts.pop_front();
    m_texts.push_back(std::move(texts));
}

size_t BurnInQueue::queued()
{
    std::lock_guard hold(m_lock);
    return m_texts.size();
}

void BurnInQueue::drawNV12(uint8_t* luma, uint8_t* chroma, int32_t /*width*/, int32_t height, int32_t pitch)
{
    std::lock_guard hold(m_lock);
    // Before init() and after close() the call draws nothing and takes no entry from the queue.
    if (!m_elements)
        return;
    // Takes one entry per picture, which is what ties texts to pictures. On an empty queue the
    // elements still hold the previous texts, and these are drawn again.
    if (!m_texts.empty()) {
        m_elements->update(m_texts.front());
        m_texts.pop_front();
    }
    m_elements->list().drawNV12(luma, chroma, uint32_t(pitch), uint32_t(height));
}

// The queue is made here but its elements are not: texts queued before init() wait in it, and
// draws before init() do nothing.
TessarayEncodeMgrImpl::DummyOverlay::DummyOverlay(const RecordParams& params)
    : Processor(EncodeStage::BurnInBusy, EncodeStage::BurnInDone)
    , m_params(params.encoderParams)
    , m_fileName(params.primaryTake.name)
    , m_queue(std::make_shared<BurnInQueue>(params.encoderParams))
{
}

TessarayEncodeMgrImpl::DummyOverlay::~DummyOverlay() = default;

bool TessarayEncodeMgrImpl::DummyOverlay::init()
{
    m_queue->init();
    return true;
}

void TessarayEncodeMgrImpl::DummyOverlay::close()
{
    // The queue object itself lives on while the encoder holds its pointer, so a late draw finds
    // it closed and returns.
    m_queue->close();
}

void TessarayEncodeMgrImpl::DummyOverlay::process()
{
    const TessarayFrame& frame = *currentFrame()->frame;
    // The encoder draws once for every picture it is given, and only frames with a picture get
    // there: a frame without one queues nothing, so texts and pictures stay paired.
    if (frame.videoBuffer())
        m_queue->queue(burnInTexts(frame, m_params, m_fileName));
}
