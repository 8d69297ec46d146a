#pragma once
// The Bluefish444 source of one SDI channel. Its video moves from the card on a read worker of
// its own, so the transfer overlaps the audio and timecode work the capture thread does for the
// same frame. Captures through the card's FIFO.

#include "input/BluefishBaseInputSrc.h"
#include "input/SignalledWorker.h"

class BluefishSingleInputSrc final : public BluefishBaseInputSrc {
    Q_OBJECT

public:
    BluefishSingleInputSrc(uint64_t deviceIndex, int32_t channelIndex, std::vector<BluefishChannelConfig> channels,
                           std::shared_ptr<TessarayAllocator> videoAllocator,
                           std::shared_ptr<TessarayAllocator> audioAllocator);
    // Stops what still runs.
    ~BluefishSingleInputSrc() override;

    // Starts the read worker, then the capture thread.
    int32_t start() override;
    // Stops the capture thread, then ends the read worker.
    int32_t stop() override;

protected:
    const char* sourceName() const override { return "BluefishSingleInput"; }
    void startVideoRead(TessarayVideoFrameBuffer& buffer) override;
    void finishVideoRead(TessarayVideoFrameBuffer& buffer) override;

private:
    // The transfer handed to the read worker; the capture thread touches it only between a
    // finished read and the next start.
    TessarayVideoFrameBuffer* m_readBuffer = nullptr;
    uint32_t m_requestedBytes = 0;
    uint32_t m_transferredBytes = 0;
    SignalledWorker m_reader;
};
