/*
 * Forms the shell between the general streamer interface and an implementation object that does
 * the card work. Public calls are passed down to that object, and the virtual steps have defaults
 * here that a derived output replaces to change the mode, the channel set-up or the picture
 * layout. The remaining small methods give derived outputs access to the card and to the geometry,
 * which the implementation holds, so no second copy is kept here.
 */
#include "output/BluefishBaseOutputStreamer.h"

#include "output/BluefishBaseOutputStreamerImpl.h"

#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/PixelValues.h"
#include "videoio/BluefishConversions.h"

// The implementation receives a reference to this streamer as well as the channels and allocators,
// and belongs to it for its whole life.
BluefishBaseOutputStreamer::BluefishBaseOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor,
                                                       int32_t model, std::vector<BluefishOutputChannelInfo> channels,
                                                       std::shared_ptr<TessarayAllocator> videoAllocator,
                                                       std::shared_ptr<TessarayAllocator> audioAllocator)
    : TessarayOutputStreamer(deviceIndex, channelIndex, vendor, model),
      m_impl(std::make_unique<BluefishBaseOutputStreamerImpl>(*this, std::move(channels), std::move(videoAllocator),
                                                              std::move(audioAllocator)))
{
}

// Defined here, where the implementation's full type is included, because unique_ptr needs it to
// delete the object.
BluefishBaseOutputStreamer::~BluefishBaseOutputStreamer() = default;

// The general open runs before the cards are opened, and the result is that of the card open
// alone.
int32_t BluefishBaseOutputStreamer::open(const TessarayOutputStreamerSettings& settings,
                                         TessarayOutputStreamerCallback* callback)
{
    TessarayOutputStreamer::open(settings, callback);
    return m_impl->openCards(settings);
}

int32_t BluefishBaseOutputStreamer::close()
{
    const int32_t result = m_impl->close();
    // The general close is skipped when the cards did not close, and the caller gets the
    // implementation's error code.
    if (result == 0)
        TessarayOutputStreamer::close();
    return result;
}

int32_t BluefishBaseOutputStreamer::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    return m_impl->sendFrame(std::move(frame));
}

int32_t BluefishBaseOutputStreamer::flush()
{
    m_impl->flush();
    return 0;
}

int32_t BluefishBaseOutputStreamer::run()
{
    return m_impl->run();
}

int32_t BluefishBaseOutputStreamer::stop()
{
    m_impl->stop();
    return 0;
}

bool BluefishBaseOutputStreamer::isRunning()
{
    return m_impl->isRunning();
}

TessarayVideoFrameBuffer* BluefishBaseOutputStreamer::allocVideoFrame()
{
    return m_impl->allocVideoFrame();
}

// Deleting the buffer object is enough for frames from allocVideoFrame, which are built together
// with the allocator of their memory. Null is harmless.
void BluefishBaseOutputStreamer::freeVideoFrame(TessarayVideoFrameBuffer* frame)
{
    delete frame;
}

const std::vector<BluefishOutputChannelInfo>& BluefishBaseOutputStreamer::channels() const
{
    return m_impl->channels();
}

std::string BluefishBaseOutputStreamer::threadName()
{
    return logPrefix();
}

// The implementation's mode follows from this choice. The quadrant output overrides it to name the
// mode of one quadrant instead of the whole picture.
uint32_t BluefishBaseOutputStreamer::outputVideoMode(const TessarayOutputStreamerSettings& settings) const
{
    return getBluefishVideoMode(settings.resolution, settings.frameRate, settings.usePsF);
}

// Goes through the virtual allocVideoFrame, so a stereo output gets a two-eyed buffer, and both
// eyes must be filled because fresh memory need not be black. Returns null when no buffer can be
// had; otherwise the caller owns it.
std::unique_ptr<TessarayVideoFrameBuffer> BluefishBaseOutputStreamer::blackPicture(TessarayPixelFormat_t pixelFormat)
{
    std::unique_ptr<TessarayVideoFrameBuffer> black(allocVideoFrame());
    if (!black)
        return nullptr;
    fillBlack(black->data(), bytesPerFrame(), pixelFormat);
    if (uint8_t* right = black->rightEyeData())
        fillBlack(right, bytesPerFrame(), pixelFormat);
    black->setUsedLength(bytesPerFrame());
    return black;
}

// Takes whatever card type is found; an output that depends on particular firmware overrides this
// to refuse the others.
bool BluefishBaseOutputStreamer::acceptsCard(uint32_t)
{
    return true;
}

bool BluefishBaseOutputStreamer::configureChannel(size_t channel)
{
    return m_impl->configureRoutedChannel(channel);
}

bool BluefishBaseOutputStreamer::configureAudio()
{
    return m_impl->configureEmbeddedAudio();
}

// Returns 0 on success and an error code otherwise. The channel is an index into channels(), not
// the card's own channel number.
int BluefishBaseOutputStreamer::setCardProperty(size_t channel, int32_t property, uint32_t value)
{
    return m_impl->setCardProperty(channel, property, value);
}

uint32_t BluefishBaseOutputStreamer::queryCardProperty(size_t channel, int32_t property)
{
    return m_impl->queryCardProperty(channel, property);
}

int BluefishBaseOutputStreamer::stopPlayback(size_t channel)
{
    return m_impl->stopPlayback(channel);
}

uint32_t BluefishBaseOutputStreamer::videoMode() const
{
    return m_impl->videoMode();
}

uint32_t BluefishBaseOutputStreamer::memoryFormat() const
{
    return m_impl->memoryFormat();
}

uint32_t BluefishBaseOutputStreamer::updateFormat() const
{
    return m_impl->updateFormat();
}

uint32_t BluefishBaseOutputStreamer::videoEngine() const
{
    return m_impl->videoEngine();
}

uint32_t BluefishBaseOutputStreamer::embeddedAudioFlags() const
{
    return m_impl->embeddedAudioFlags();
}

void BluefishBaseOutputStreamer::setPropertyOnEveryChannel(int32_t property, uint32_t value)
{
    m_impl->setPropertyOnEveryChannel(property, value);
}

// Passes on the start address and length as given, so the caller must make sure that many bytes
// can be read from there.
void BluefishBaseOutputStreamer::writeChannel(size_t channel, const uint8_t* memory, uint32_t bytes)
{
    m_impl->writeChannel(channel, memory, bytes);
}

uint32_t BluefishBaseOutputStreamer::goldenValue() const
{
    return m_impl->golden;
}

// The geometry is that of the output mode, so for the quadrant output these lines, line bytes and
// frame bytes describe one quadrant, and the 4K figures are derived from them.
uint32_t BluefishBaseOutputStreamer::linesPerFrame() const
{
    return m_impl->linesPerFrame;
}

uint32_t BluefishBaseOutputStreamer::bytesPerLine() const
{
    return m_impl->bytesPerLine;
}

uint32_t BluefishBaseOutputStreamer::bytesPerFrame() const
{
    return m_impl->bytesPerFrame;
}

const std::shared_ptr<TessarayAllocator>& BluefishBaseOutputStreamer::videoAllocator() const
{
    return m_impl->videoAllocator;
}

// outputName is virtual, so a log line names the actual output, as in "Bluefish3DOutput[0:1]" for
// device 0, channel 1.
std::string BluefishBaseOutputStreamer::logPrefix()
{
    return outputName() + "[" + std::to_string(getDeviceIndex()) + ":" + std::to_string(getChannelIndex()) + "]";
}
