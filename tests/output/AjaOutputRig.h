#pragma once
// A rig of one AJA-shaped board on a manual clock, the card owner an AJA device would be for
// the streamers, and an owner that renders one prepared frame per frame sync.

#include "output/AJAOutputStreamer.h"

#include "../support/Waiting.h"

#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "sdk/ntv2/NTV2.h"
#include "sdk/ntv2/NTV2CardState.h"
#include "sdk/vcard/MemoryCapture.h"
#include "sdk/vcard/Rig.h"
#include "videoio/AJACardOwner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace ajatest {

// Installs a rig of one AJA board (4 inputs, `outputs` outputs, manual clock) for the life of
// the object; `edit` changes the board's description first.
class AjaRig {
public:
    explicit AjaRig(int outputs = 4, const std::function<void(vcard::BoardDescription&)>& edit = {})
    {
        vcard::BoardDescription board;
        board.maker = "aja";
        board.manualClock = true;
        board.inputs.resize(4);
        board.outputs.resize(size_t(outputs));
        if (edit)
            edit(board);
        std::string error;
        rig_ = vcard::Rig::create(vcard::RigDescription{{board}}, error);
        EXPECT_TRUE(rig_) << error;
        vcard::setActiveRig(rig_);
    }
    ~AjaRig() { vcard::setActiveRig(nullptr); }
    AjaRig(const AjaRig&) = delete;
    AjaRig& operator=(const AjaRig&) = delete;

    vcard::Board& board() const { return *rig_->boards().at(0); }

    // The frames SDI output `port` airs from now on, the last `depth` kept.
    std::shared_ptr<vcard::MemoryCapture> capture(int port, size_t depth = 64) const
    {
        auto ring = std::make_shared<vcard::MemoryCapture>(depth);
        board().output(port).setSink(ring);
        return ring;
    }

private:
    std::shared_ptr<vcard::Rig> rig_;
};

// What the AJA device lends its streamers: the first AJA card, opened, and the card formats of
// the few rasters these tests play.
class CardOwner final : public AJACardOwner {
public:
    explicit CardOwner(bool fourKMode = false) : fourKMode_(fourKMode) { EXPECT_TRUE(card_.Open(0)); }
    ~CardOwner() override { card_.Close(); }

    CNTV2Card& card() override { return card_; }
    const std::map<uint32_t, AJAFormatInfo>& formatInfo() const override { return info_; }
    uint32_t getAJAVideoFormat(int32_t resolution, int32_t frameRate, bool) const override
    {
        const auto it = formats_.find({resolution, frameRate});
        return it == formats_.end() ? 0 : it->second;
    }
    bool is4KMode() const override { return fourKMode_; }

private:
    CNTV2Card card_;
    const bool fourKMode_;
    // (resolution, frame rate) -> card format: PAL, 720p50, 1080i50, 1080i59.94, UHD 25, 4K 25.
    const std::map<std::pair<int32_t, int32_t>, uint32_t> formats_{
        {{1, 5}, 33}, {{3, 5}, 17}, {{4, 5}, 1}, {{4, 6}, 2}, {{16, 2}, 85}, {{7, 2}, 91}};
    const std::map<uint32_t, AJAFormatInfo> info_{{33, {1, 5, false}},  {17, {3, 5, false}}, {1, {4, 5, false}},
                                                  {2, {4, 6, false}},   {85, {16, 2, false}}, {91, {7, 2, false}}};
};

// The owner of an output: at each frame sync it sends the next of its prepared frames, each in
// a device frame of the streamer with the prepared picture copied in, until none is left.
class FrameFeeder final : public TessarayOutputStreamerCallback {
public:
    struct Prepared {
        std::vector<uint8_t> picture;
        std::shared_ptr<TessarayAudioFrameBuffer> audio;
        TessarayTimecode timecode;
        bool muted = false;
    };

    void setStreamer(TessarayOutputStreamer* streamer) { streamer_ = streamer; }
    void add(Prepared prepared)
    {
        std::lock_guard lock(mutex_);
        prepared_.push_back(std::move(prepared));
    }
    // Sends the first `count` not yet sent at the next sync, not one.
    void burst(size_t count) { burst_ = count; }

    void frameSync() override
    {
        size_t count = burst_.exchange(1);
        while (count-- > 0)
            sendNext();
        ++syncs;
    }

    // The results of sendFrame, in order.
    std::vector<int32_t> results() const
    {
        std::lock_guard lock(mutex_);
        return results_;
    }

    std::atomic<int> syncs{0};

private:
    void sendNext()
    {
        std::lock_guard lock(mutex_);
        if (next_ >= prepared_.size() || !streamer_)
            return;
        const Prepared& p = prepared_[next_];
        TessarayVideoFrameBuffer* block = streamer_->allocVideoFrame();
        if (!block) {
            results_.push_back(-100);
            return;
        }
        TessarayOutputStreamer* streamer = streamer_;
        std::shared_ptr<TessarayVideoFrameBuffer> device(
            block, [streamer](TessarayVideoFrameBuffer* b) { streamer->freeVideoFrame(b); });
        std::copy(p.picture.begin(), p.picture.end(), device->data());
        device->setUsedLength(p.picture.size());
        auto frame = std::make_shared<TessarayFrame>(next_, device, p.audio);
        frame->setTimecode(1, p.timecode);
        frame->setTimecodeKey(1);
        frame->setAudioMuted(p.muted);
        ++next_;
        results_.push_back(streamer_->sendFrame(std::move(frame)));
    }

    mutable std::mutex mutex_;
    TessarayOutputStreamer* streamer_ = nullptr;
    std::vector<Prepared> prepared_;
    std::vector<int32_t> results_;
    size_t next_ = 0;
    std::atomic<size_t> burst_{1};
};

// One tick of the board once the playout thread waits for it, and the frame sync it brings.
inline bool tick(vcard::Board& board, const FrameFeeder& feeder)
{
    if (!spinUntil([&] { return ntv2::interruptWaiters(board) >= 1; }))
        return false;
    const int before = feeder.syncs.load();
    board.advance(1);
    return spinUntil([&] { return feeder.syncs.load() > before; });
}

// Waits until `ring` has seen `count` aired frames (the card airs on a thread of its own).
inline bool waitForAired(const vcard::MemoryCapture& ring, uint64_t count)
{
    return waitWhileProgressing([&] { return ring.captured() >= count; }, [&] { return ring.captured(); });
}

} // namespace ajatest
