#include "sdk/ntv2/CardState.h"

#include "base/TessarayDbg.h"
#include "sdk/ntv2/Quadrants.h"
#include "sdk/ntv2/Rp188.h"
#include "sdk/ntv2/VideoFormatTable.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace ntv2 {

namespace {

// Frames the delivery thread may hold before the card drops what it airs.
constexpr size_t kAirQueueDepth = 8;
// A wait gives up when no tick comes for this many frame periods (a board whose clock does
// not run, or a manual clock nobody advances), as a driver's interrupt wait times out.
constexpr int64_t kWaitPeriods = 4;
constexpr auto kMinWait = std::chrono::milliseconds(100);
// How long a manual tick waits for the threads it woke to come back to their waits; one that
// does not (it ended) lets the tick go on after this.
constexpr auto kSettleLimit = std::chrono::seconds(2);

std::mutex g_registryMutex;
std::vector<std::pair<std::weak_ptr<vcard::Board>, std::shared_ptr<CardState>>> g_states;

const vcard::VideoFormat kNoPicture{0, 0, {1, 1}, false, false};

NTV2InputCrosspointID sdiOutInput(int k)
{
    return GetSDIOut1InputSelectEntry() + NTV2InputCrosspointID(2 * k);
}

} // namespace

struct CardState::Relay final : vcard::TickListener {
    explicit Relay(std::weak_ptr<CardState> s) : state(std::move(s)) {}
    void onTick(uint64_t boardTick) override
    {
        if (auto s = state.lock())
            s->onTick(boardTick);
    }
    void settle() override
    {
        if (auto s = state.lock())
            s->settle();
    }
    std::weak_ptr<CardState> state;
};

CardState::CardState(const std::shared_ptr<vcard::Board>& board)
    : board_(board.get()), boardRef_(board),
      airer_(std::make_shared<vcard::CallbackWorker>("ajaAir" + std::to_string(board->index()), kAirQueueDepth))
{
    audioChannels.fill(uint32_t(board->spec().maxAudioChannels));
}

CardState::~CardState()
{
    airer_->stop();
}

std::shared_ptr<CardState> CardState::of(const std::shared_ptr<vcard::Board>& board)
{
    std::lock_guard lock(g_registryMutex);
    std::erase_if(g_states, [](const auto& e) { return e.first.expired(); });
    for (const auto& [b, s] : g_states) {
        if (b.lock() == board)
            return s;
    }
    auto state = std::make_shared<CardState>(board);
    state->relay_ = std::make_shared<Relay>(state);
    g_states.emplace_back(board, state);
    return state;
}

std::shared_ptr<CardState> CardState::find(const vcard::Board& board)
{
    std::lock_guard lock(g_registryMutex);
    for (const auto& [b, s] : g_states) {
        if (!b.expired() && s->board_ == &board)
            return s;
    }
    return nullptr;
}

uint64_t CardState::openSession()
{
    std::optional<vcard::FrameRate> rate;
    uint64_t session = 0;
    {
        std::lock_guard lock(mutex);
        session = nextSession_++;
        sessions_.insert(session);
        rate = rate_;
    }
    runClock(rate);
    return session;
}

void CardState::closeSession(uint64_t session)
{
    bool last = false;
    {
        std::lock_guard lock(mutex);
        sessions_.erase(session);
        last = sessions_.empty();
        tickCv_.notify_all();
    }
    if (last)
        runClock(std::nullopt); // a closed card does not tick; its settings stay
}

void CardState::runClock(std::optional<vcard::FrameRate> rate)
{
    std::lock_guard clock(clockMutex_);
    if (clockRate_ == rate)
        return;
    if (clockRate_)
        board_->releaseClock(relay_.get());
    clockRate_.reset();
    if (rate && board_->acquireClock(*rate, relay_))
        clockRate_ = rate;
}

bool CardState::setChannelFormat(NTV2Channel channel, NTV2VideoFormat format)
{
    const auto picture = wireFormat(format);
    if (!picture || channel >= kNTV2MaxChannels)
        return false;
    bool live = false;
    {
        std::lock_guard lock(mutex);
        for (NTV2Channel c = 0; c < kNTV2MaxChannels; ++c) {
            const auto other = c == channel ? std::nullopt : wireFormat(channels[c].format);
            if (other && !(other->rate == picture->rate))
                TSY_LOG("%s: channel %u runs %s; the board's one clock now ticks at the rate of channel %u's %s",
                        board_->name().c_str(), c, vcard::videoFormatName(*other).c_str(), channel,
                        vcard::videoFormatName(*picture).c_str());
        }
        channels[channel].format = format;
        rate_ = picture->rate;
        live = !sessions_.empty();
    }
    if (live)
        runClock(picture->rate);
    return true;
}

vcard::VideoFormat CardState::capturePicture(const ChannelState& channel) const
{
    const auto picture = wireFormat(channel.format);
    if (!picture)
        return kNoPicture;
    if (squares) {
        if (const auto whole = quadPicture(*picture))
            return *whole;
    }
    return *picture;
}

NTV2VideoFormat CardState::inputFormat(uint32_t sdi)
{
    if (sdi >= kNTV2MaxChannels || int(sdi) >= board_->inputCount()
        || board_->spec().inputs[sdi].source == vcard::SourceKind::None)
        return kNTV2FormatUnknown;
    vcard::VideoFormat configured = kNoPicture;
    NTV2VideoFormat own = kNTV2FormatUnknown;
    uint64_t tick = 0;
    {
        std::lock_guard lock(mutex);
        const auto& ch = channels[sdi];
        own = ch.format;
        if (const auto picture = wireFormat(own))
            configured = *picture;
        tick = ticks_ > ch.input.baseTick ? ticks_ - ch.input.baseTick : 0;
    }
    const auto signal = board_->input(int(sdi)).signalFormat(tick, configured);
    if (!signal || *signal == kNoPicture)
        return kNTV2FormatUnknown;
    return *signal == configured ? own : formatOfWire(*signal);
}

std::optional<CapturedFrame> CardState::takeInput(NTV2Channel channel, uint8_t* video, uint32_t videoBytes,
                                                  uint8_t* audio, uint32_t audioBytes, NTV2FrameBufferFormat fbf)
{
    if (channel >= kNTV2MaxChannels)
        return std::nullopt;
    vcard::CaptureRequest request;
    {
        std::lock_guard lock(mutex);
        auto& ch = channels[channel];
        auto& ring = ch.input;
        if (ring.state != kNTV2AutoCircRunning || ring.ticks.empty())
            return std::nullopt;
        const auto layout = layoutOf(fbf == kNTV2FbfInvalid ? ch.frameBufferFormat : fbf);
        if (!layout)
            return std::nullopt;
        const uint64_t tick = ring.ticks.front();
        ring.ticks.pop_front();
        request.format = capturePicture(ch);
        request.layout = *layout;
        request.audioChannels = ring.audioSystem < kNTV2MaxChannels ? audioChannels[ring.audioSystem] : 0;
        request.tick = tick - ring.baseTick;
        request.signalTick = tick;
    }
    if (request.format == kNoPicture)
        return std::nullopt;
    vcard::CardFramePtr frame;
    if (int(channel) < board_->inputCount()) {
        frame = board_->input(int(channel)).capture(request).frame;
    } else {
        frame = vcard::makeBlackFrame(request.format, request.layout, request.audioChannels,
                                      vcard::audioSamplesForFrame(request.format.rate, request.tick));
        frame->signalPresent = false;
    }
    if (!frame)
        return std::nullopt; // the card lost this tick
    CapturedFrame out;
    out.boardTick = request.signalTick;
    if (video) {
        out.videoBytes = uint32_t(std::min<size_t>(videoBytes, frame->video.size()));
        std::memcpy(video, frame->video.data(), out.videoBytes);
    }
    if (audio && !frame->audio.empty()) {
        out.audioBytes = uint32_t(std::min<size_t>(audioBytes / 4, frame->audio.size()) * 4);
        std::memcpy(audio, frame->audio.data(), out.audioBytes);
    }
    if (frame->timecode && frame->signalPresent) {
        const auto rp188 = rp188Of(*frame->timecode, request.format.rate);
        for (const NTV2TCIndex index : {kNTV2TCIndexDefault, channel + 1, channel + 1 + kNTV2MaxChannels})
            out.timecodes[index] = rp188;
    }
    return out;
}

bool CardState::addOutput(NTV2Channel channel, const uint8_t* video, uint32_t videoBytes, const uint8_t* audio,
                          uint32_t audioBytes, const NTV2TimeCodes& timecodes, NTV2FrameBufferFormat fbf)
{
    if (channel >= kNTV2MaxChannels)
        return false;
    vcard::VideoFormat picture;
    std::optional<vcard::PixelLayout> layout;
    uint32_t audioCount = 0;
    {
        std::lock_guard lock(mutex);
        const auto& ch = channels[channel];
        if (!ch.output.accepting() || ch.output.frames.size() >= ch.output.capacity())
            return false;
        picture = capturePicture(ch);
        layout = layoutOf(fbf == kNTV2FbfInvalid ? ch.frameBufferFormat : fbf);
        audioCount = ch.output.audioSystem < kNTV2MaxChannels ? audioChannels[ch.output.audioSystem] : 0;
    }
    if (picture == kNoPicture || !layout)
        return false;
    auto frame = vcard::makeBlackFrame(picture, *layout, audioCount, 0);
    if (video)
        std::memcpy(frame->video.data(), video, std::min<size_t>(videoBytes, frame->video.size()));
    if (audio && audioCount) {
        const size_t samples = audioBytes / 4 / audioCount * audioCount;
        frame->audio.resize(samples);
        std::memcpy(frame->audio.data(), audio, samples * 4);
    }
    // The channel's embedded timecode, else the default index, else any the caller gave.
    std::optional<NTV2_RP188> rp188;
    for (const NTV2TCIndex index : {channel + 1, kNTV2TCIndexDefault}) {
        const auto it = timecodes.find(index);
        if (!rp188 && it != timecodes.end() && it->second.IsValid())
            rp188 = it->second;
    }
    for (const auto& [index, value] : timecodes) {
        if (!rp188 && value.IsValid())
            rp188 = value;
    }
    if (rp188)
        frame->timecode = timecodeOf(*rp188, picture.rate);
    std::lock_guard lock(mutex);
    auto& ring = channels[channel].output;
    if (!ring.accepting() || ring.frames.size() >= ring.capacity())
        return false;
    frame->sourceFrame = ring.processed + ring.frames.size();
    ring.frames.push_back(std::move(frame));
    return true;
}

bool CardState::waitForTick(uint64_t session)
{
    std::unique_lock lock(mutex);
    if (!sessions_.count(session))
        return false;
    const uint64_t seen = ticks_;
    auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(
        vcard::frameStart(rate_.value_or(vcard::FrameRate{25, 1}), kWaitPeriods));
    limit = std::max<std::chrono::milliseconds>(limit, kMinWait);
    ++waiters;
    ++waitingSince_[seen];
    waitersCv_.notify_all();
    tickCv_.wait_for(lock, limit, [&] { return ticks_ != seen || !sessions_.count(session); });
    --waiters;
    if (--waitingSince_[seen] == 0)
        waitingSince_.erase(seen);
    return ticks_ != seen && sessions_.count(session);
}

void CardState::waitForWaiters(int n)
{
    std::unique_lock lock(mutex);
    waitersCv_.wait(lock, [&] { return waiters >= n; });
}

std::optional<NTV2Channel> CardState::channelOnPort(int sdiOutput) const
{
    // Follows the route back from the SDI output through colour converters and the 4K
    // down-converter to a frame store.
    const auto routeOf = [&](NTV2InputCrosspointID input) -> std::optional<NTV2OutputCrosspointID> {
        const auto it = routes.find(input);
        return it == routes.end() ? std::nullopt : std::optional(it->second);
    };
    auto source = routeOf(sdiOutInput(sdiOutput));
    for (int hop = 0; source && hop < 4; ++hop) {
        std::optional<NTV2OutputCrosspointID> next;
        for (NTV2Channel c = 0; c < kNTV2MaxChannels; ++c) {
            if (*source == ntv2FrameStoreCrosspoint(c, false) || *source == ntv2FrameStoreCrosspoint(c, true))
                return c;
            if (*source == ntv2CscCrosspoint(c, false) || *source == ntv2CscCrosspoint(c, true))
                next = routeOf(GetCSC1VidInputSelectEntry() + c);
        }
        if (*source == kNTV2Xpt4KDownConverterOut)
            next = routeOf(GetXpt4KDCQ1InputSelectEntry());
        source = next;
    }
    return std::nullopt;
}

void CardState::airTick(NTV2Channel channel, std::vector<Aired>& aired)
{
    auto& ch = channels[channel];
    auto& ring = ch.output;
    if (ring.state != kNTV2AutoCircRunning)
        return;
    const bool repeated = ring.frames.empty();
    if (!repeated) {
        ring.onAir = std::move(ring.frames.front());
        ring.frames.pop_front();
        ++ring.processed;
    } else {
        ++ring.dropped; // nothing new: the last frame shows again
        if (!ring.onAir) {
            const auto layout = layoutOf(ch.frameBufferFormat).value_or(vcard::PixelLayout::Uyvy8);
            const auto picture = capturePicture(ch);
            if (picture == kNoPicture)
                return;
            ring.onAir = vcard::makeBlackFrame(picture, layout, 0, 0);
        }
    }
    aired.push_back({channel, ring.onAir, repeated});
}

void CardState::onTick(uint64_t boardTick)
{
    std::vector<Aired> aired;
    std::vector<std::pair<int, Aired>> toPorts;
    {
        std::lock_guard lock(mutex);
        ++ticks_;
        settleTarget_ = waiters;
        for (NTV2Channel c = 0; c < kNTV2MaxChannels; ++c) {
            auto& in = channels[c].input;
            if (in.state == kNTV2AutoCircRunning) {
                in.ticks.push_back(boardTick);
                ++in.processed;
                if (in.ticks.size() > in.capacity()) {
                    in.ticks.pop_front();
                    ++in.dropped;
                }
            }
            airTick(c, aired);
        }
        const auto airedOn = [&](NTV2Channel c) {
            return std::find_if(aired.begin(), aired.end(), [&](const Aired& a) { return a.channel == c; });
        };
        for (int port = 0; port < board_->outputCount() && port < int(kNTV2MaxChannels); ++port) {
            const auto from = channelOnPort(port);
            // A 4K picture of the first frame store of a group of four goes out in quadrants on
            // the outputs the group's frame stores reach.
            const auto head = from ? airedOn(*from - *from % 4) : aired.end();
            const auto it = from ? airedOn(*from) : aired.end();
            if (head != aired.end() && isQuadPicture(*head->frame)) {
                toPorts.push_back({port, {head->channel, quadrantOf(*head->frame, int(*from % 4)), head->repeated}});
            } else if (it != aired.end()) {
                toPorts.push_back({port, *it});
            } else if (channels[port].output.state == kNTV2AutoCircRunning && channels[port].output.onAir) {
                // The channel plays, but no route leads from its frame store to its output.
                const auto& f = channels[port].output.onAir;
                auto black = vcard::makeBlackFrame(f->format, f->layout, f->audioChannels, f->audioSampleFrames());
                toPorts.push_back({port, {NTV2Channel(port), std::move(black), false}});
            }
        }
        tickCv_.notify_all();
    }
    if (toPorts.empty())
        return;
    airer_->post([board = boardRef_, toPorts = std::move(toPorts)] {
        const auto b = board.lock();
        if (!b)
            return;
        for (const auto& [port, frame] : toPorts)
            b->output(port).air(frame.frame, frame.repeated);
    });
}

void CardState::settle()
{
    // A manual tick is done when every thread it woke has done its work and waits again (and
    // the frames it aired reached their sinks), so tests and paced runs see whole frames.
    {
        std::unique_lock lock(mutex);
        waitersCv_.wait_for(lock, kSettleLimit, [&] {
            const auto it = waitingSince_.find(ticks_);
            return settleTarget_ == 0 || (it != waitingSince_.end() && it->second >= settleTarget_);
        });
    }
    airer_->waitIdle();
}

} // namespace ntv2
