#pragma once
// The card outputs of N playing channels as the program has them: a rig of one DeckLink-shaped
// board whose real-time clock drives N outputs, each output's streamer made by the output
// library's maker over the device's frame memory and an output manager over that streamer, and
// on each output port a sink that notes a fingerprint of every picture it airs. The rig is the
// active one while the object lives.

#include "output/DeckLinkOutputMaker.h"
#include "output/OutputMgrFactory.h"
#include "sdk/decklink/ComObject.h"
#include "sdk/decklink/DeckLinkAPI.h"
#include "sdk/vcard/OutputSink.h"
#include "sdk/vcard/Rig.h"
#include "buffers/TessarayMediaAllocator.h"
#include "videoio/DeckLinkEndpointMakers.h"
#include "videoio/TessarayVideoIODevice.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cardrig {

// The frames of memory each output of the board has, as the device layer gives it.
constexpr int kCardFrames = 5;

// A hash of three rows of each aired picture, which a moving picture makes different in every
// frame; from `playing()` on, the pictures that aired new and the ones that aired again.
class AiredPictures final : public vcard::OutputSink {
public:
    void capture(const vcard::CardFramePtr& frame) override
    {
        const std::string_view video(reinterpret_cast<const char*>(frame->video.data()), frame->video.size());
        const uint32_t height = frame->rowBytes ? uint32_t(video.size() / frame->rowBytes) : 0;
        size_t print = 0;
        for (uint32_t row : {height / 4, height / 2, height * 3 / 4})
            print = print * 31 +
                    std::hash<std::string_view>()(video.substr(size_t(row) * frame->rowBytes, frame->rowBytes));
        std::lock_guard hold(m_lock);
        if (print == m_last)
            ++m_againSinceNew;
        else if (m_playing) {
            // Playing starts with the first new picture and ends with the last: the held
            // first frame before it and the held last frame after it are no repeats.
            m_repeated += m_new > 0 ? m_againSinceNew : 0;
            m_againSinceNew = 0;
            ++m_new;
        }
        m_last = print;
    }
    void playing()
    {
        std::lock_guard hold(m_lock);
        m_playing = true;
        m_againSinceNew = 0;
    }
    // New pictures since `playing()`, the first included.
    int64_t fresh()
    {
        std::lock_guard hold(m_lock);
        return m_new;
    }
    int64_t repeated()
    {
        std::lock_guard hold(m_lock);
        return m_repeated;
    }

private:
    std::mutex m_lock;
    size_t m_last = 0;
    bool m_playing = false;
    int64_t m_new = 0;
    int64_t m_againSinceNew = 0;
    int64_t m_repeated = 0;
};

class CardOutputRig {
public:
    CardOutputRig(int outputs, TSYThreadPool& pool)
    {
        vcard::BoardDescription board;
        board.manualClock = false;
        board.inputs.resize(size_t(outputs));
        board.outputs.resize(size_t(outputs));
        m_rig = vcard::Rig::create(vcard::RigDescription{{board}}, m_failure);
        if (!m_rig)
            return;
        vcard::setActiveRig(m_rig);
        registerDeckLinkOutputMaker();
        IDeckLinkIterator* iterator = nullptr;
        if (CreateDeckLinkInstance(CLSID_CDeckLinkIterator, IID_IDeckLinkIterator,
                                   reinterpret_cast<void**>(&iterator)) != S_OK) {
            m_failure = "no DeckLink iterator";
            return;
        }
        const auto devices = decklink::ComPtr<IDeckLinkIterator>::adopt(iterator);
        for (int i = 0; i < outputs; ++i) {
            IDeckLink* device = nullptr;
            if (devices->Next(&device) != S_OK || !device) {
                m_failure = "the board lists too few devices";
                return;
            }
            m_devices.push_back(decklink::ComPtr<IDeckLink>::adopt(device));
            // As the device layer makes them: the card's frames, each large enough for UHD.
            auto frames = std::make_shared<TessarayMediaAllocator>(0x870000, 4096, kCardFrames);
            m_streamers.push_back(deckLinkOutputMaker()(device, uint64_t(i), kModelOther, std::move(frames)));
            if (!m_streamers.back()) {
                m_failure = "the output streamer does not initialise";
                return;
            }
            m_managers.push_back(
                makeOutputMgr("", uint32_t(i), m_streamers.back().get(), nullptr, nullptr, pool, nullptr));
            m_aired.push_back(std::make_shared<AiredPictures>());
            m_rig->boards().at(0)->output(i).setSink(m_aired.back());
        }
    }
    ~CardOutputRig()
    {
        m_managers.clear();
        m_streamers.clear();
        m_devices.clear();
        setDeckLinkOutputMaker(nullptr);
        vcard::setActiveRig(nullptr);
    }
    CardOutputRig(const CardOutputRig&) = delete;
    CardOutputRig& operator=(const CardOutputRig&) = delete;

    // Empty when every output is ready.
    const std::string& failure() const { return m_failure; }
    TessarayOutputMgr& manager(int i) { return *m_managers.at(size_t(i)); }
    AiredPictures& aired(int i) { return *m_aired.at(size_t(i)); }
    // Ticks at which output `i` had no new frame and aired the last one again, as the card counts.
    uint64_t cardRepeated(int i) const { return m_rig->boards().at(0)->output(i).stats().repeated; }

private:
    std::string m_failure;
    std::shared_ptr<vcard::Rig> m_rig;
    std::vector<decklink::ComPtr<IDeckLink>> m_devices;
    std::vector<std::shared_ptr<TessarayOutputStreamer>> m_streamers;
    std::vector<std::unique_ptr<TessarayOutputMgr>> m_managers;
    std::vector<std::shared_ptr<AiredPictures>> m_aired;
};

} // namespace cardrig
