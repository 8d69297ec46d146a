#pragma once
// The Bluefish444 source of one SDI channel. Its video moves from the card on a read worker of
// its own, so the transfer overlaps the audio and timecode work the capture thread does for the
// same frame. Captures through the card's FIFO.

#include "input/BluefishBaseInputSrc.h"

#include "base/TessarayEvent.h"
#include "base/TessarayThread.h"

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
    // The hand-over between the capture thread and the read worker: one transfer at a time.
    struct ReadRequest {
        BluefishSingleInputSrc* source = nullptr;
        TessarayVideoFrameBuffer* buffer = nullptr; // held by the capture thread meanwhile
        uint32_t requestedBytes = 0;
        uint32_t transferredBytes = 0;
        TessarayEvent readDone;
        TessarayEvent readRequest;
        TessarayEvent quit;
    };
    static uint32_t readWorker(void* request);

    ReadRequest m_request;
    TessarayThreadHandle m_worker;
};
