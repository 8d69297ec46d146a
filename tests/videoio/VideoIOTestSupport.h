#pragma once
// Small stand-ins for the device-layer tests: an input source that only counts its closes (a
// test may derive from it to answer more), a device whose answers and connectors a test
// chooses, and an output streamer that records what reaches it.

#include "buffers/TessarayVideoFrameBuffer.h"
#include "videoio/TessarayVideoIODevice.h"

#include <string>
#include <vector>

namespace videoiotest {

class StubSource : public TessarayInputSrc {
public:
    // `closes` may be null when a test does not care about closing.
    explicit StubSource(uint64_t deviceIndex = 0, int32_t inputIndex = 0, int* closes = nullptr)
        : TessarayInputSrc(deviceIndex, inputIndex), m_closes(closes)
    {
    }
    // Ignores the settings it gets, so settings() keeps answering the defaults.
    int32_t open(const TessarayInputSrcSettings&, TessarayInputSink*) override { return 0; }
    int32_t close() override
    {
        // Counts each call, even without an open before it, so closing twice shows up as 2.
        if (m_closes)
            ++*m_closes;
        return 0;
    }
    int32_t start() override { return 0; }
    int32_t stop() override { return 0; }
    bool isStreaming() const override { return false; }
    bool isStarted() const override { return false; }
    bool isOpen() const override { return false; }
    bool hasAudio() const override { return false; }
    bool isGenlocked() const override { return false; }
    bool isDropFrame() const override { return false; }
    bool isStereo3D() const override { return false; }
    int64_t hardwareClock() const override { return 0; }
    // Points to a member, so it is never null but is valid only as long as the source.
    const TessarayInputSrcSettings* settings() const override { return &m_settings; }
    void reservedHook() override {}
    int32_t sourceCode() const override { return 0; }

private:
    int* m_closes;
    TessarayInputSrcSettings m_settings;
};

class FakeDevice final : public TessarayVideoIODevice {
public:
    // `routing` is only what supportsRouting answers; open builds a soft router either way.
    explicit FakeDevice(uint64_t index, bool routing = true, int vendor = 0, int model = 0)
        : TessarayVideoIODevice(index), m_routing(routing), m_vendor(vendor), m_model(model)
    {
    }

    bool open() override
    {
        // The implementation comes first because the router gets its raw pointer. The device owns
        // both.
        m_routingImpl = std::make_unique<TessaraySoftRoutingImpl>(this);
        m_router = std::make_unique<TessarayRouter>(m_routingImpl.get());
        return true;
    }
    int vendorType() const override { return m_vendor; }
    int model() const override { return m_model; }
    // This and the other format queries all refuse, so code under test cannot count on any
    // capability of this device.
    bool supportsVideoInput(TessarayVideoInput) const override { return false; }
    bool supportsAudioInput(TessarayAudioInput) const override { return false; }
    bool supportsResolution(TessarayVideoInput, TessarayResolution_t) const override { return false; }
    bool supportsFrameRate(TessarayVideoInput, TessarayResolution_t, TessarayFramerate_t) const override { return false; }
    bool supportsPixelFormat(TessarayVideoInput, TessarayResolution_t, TessarayFramerate_t,
                             TessarayPixelFormat_t) const override
    {
        return false;
    }
    bool supportsSyncSource(TessaraySyncSource) const override { return false; }
    bool supportsRouting() const override { return m_routing; }

    // Replaces both lists at once, without closing what was there. As open does not touch them,
    // this can be called before or after it.
    void setEndpoints(std::vector<std::shared_ptr<TessarayInputSrc>> inputs,
                      std::vector<std::shared_ptr<TessarayOutputStreamer>> outputs)
    {
        m_inputs = std::move(inputs);
        m_outputs = std::move(outputs);
    }

private:
    bool m_routing;
    int m_vendor;
    int m_model;
};

// Records the calls it gets; `openResult` is what open answers. Its device frames hold no picture.
class RecordingStreamer final : public TessarayOutputStreamer {
public:
    RecordingStreamer(uint64_t deviceIndex, std::vector<std::string>& log, int32_t openResult = 0)
        : TessarayOutputStreamer(deviceIndex, 0, kVendorDeckLink, 0), m_log(log), m_openResult(openResult)
    {
    }

    int32_t open(const TessarayOutputStreamerSettings& settings, TessarayOutputStreamerCallback* callback) override
    {
        note("open");
        // The base class still gets the settings and the callback, but its result is dropped so
        // that the test decides the answer, even a failure.
        TessarayOutputStreamer::open(settings, callback);
        return m_openResult;
    }
    // Only the call is recorded. The frame is released on return, so the log cannot tell which
    // frame it was.
    int32_t sendFrame(std::shared_ptr<TessarayFrame>) override { return note("send"); }
    int32_t flush() override { return note("flush"); }
    int32_t run() override { return note("run"); }
    int32_t stop() override { return note("stop"); }
    // True even before run or after stop.
    bool isRunning() override { return true; }
    bool tellsAiredFrames() const override { return tellsAired; }
    // The caller owns the returned frame until it passes it to freeVideoFrame. This call is not
    // logged, while the matching free is.
    TessarayVideoFrameBuffer* allocVideoFrame() override
    {
        return new TessarayVideoFrameBuffer(nullptr, 0, 0, nullptr, false, nullptr);
    }
    void freeVideoFrame(TessarayVideoFrameBuffer* frame) override
    {
        note("free");
        // Pairs with the `new` in allocVideoFrame, so only frames from there may be passed in.
        delete frame;
    }

    // Public so that a test can switch it at any time; tellsAiredFrames reads it on each call.
    bool tellsAired = false;

private:
    // Adds the call name and device index, for example "send 2" for device 2. It returns 0 so that
    // the methods above can record and report success in one statement.
    int32_t note(const char* what)
    {
        m_log.push_back(std::string(what) + " " + std::to_string(getDeviceIndex()));
        return 0;
    }

    std::vector<std::string>& m_log;
    int32_t m_openResult;
};

} // namespace videoiotest
