/*
 * Carries one card object's calls to the shared CardState, adding the channels that object chose.
 * attach finds the state and makes a fresh wait token; later calls work on a snapshot from hold()
 * without the session lock, so that a blocking wait does not hold up setProperty or detach on
 * another thread. read and write split the buffer tag into an area and an index, fix the settings,
 * and leave the moving of bytes to transfer, which runs it at once or on the transfer threads.
 * detach closes the token first, which ends the waits begun with it.
 */
#include "sdk/bluefish/CardSession.h"

#include "sdk/bluefish/BlueHanc.h"
#include "sdk/bluefish/CardFormats.h"
#include "sdk/bluefish/TransferPool.h"

#include <algorithm>
#include <cstring>

namespace bluefish {

namespace {

enum class Area { None, Picture, Hanc, Vanc };

Area areaOf(uint32_t tag)
{
    // The index bits are masked away first, so that one case matches the tag whatever buffer it
    // names.
    switch (tag & ~kBlueBufferIndexMask) {
    case kBlueImageTag:
    case kBlueImageTag4K:
        return Area::Picture;
    case kBlueHancTag:
    case kBlueHancTag4K:
        return Area::Hanc;
    case kBlueVancTag:
        return Area::Vanc;
    default:
        return Area::None;
    }
}

// Where a transfer's card bytes lie in host memory: packed, or `lines` lines of `lineBytes`
// bytes, each `pitch` bytes after the last (the quadrant transfers).
struct Placement {
    uint32_t lineBytes = 0;
    // Zero sets no line limit: forEachLine then runs until the host bytes are used up.
    uint32_t lines = 0;
    // Zero here or in lineBytes makes the transfer a packed one.
    uint32_t pitch = 0;
};

// Calls `line(k, at, n)` for each line k of a strided transfer of `bytes` host bytes: n bytes
// at host offset `at`.
template <typename Line>
void forEachLine(const Placement& at, uint32_t bytes, Line line)
{
    // The pitch must not be zero, as the host position would then stay at 0; place and gather deal
    // with that case before they call. With 100-byte lines, a pitch of 200 and 450 host bytes,
    // lines land at 0, 200 and 400, and the last is cut to 50 bytes.
    const uint32_t lines = at.lines ? at.lines : UINT32_MAX;
    for (uint32_t k = 0; k < lines; ++k) {
        const uint64_t host = static_cast<uint64_t>(k) * at.pitch;
        if (host >= bytes)
            break;
        line(k, static_cast<size_t>(host), static_cast<size_t>(std::min<uint64_t>(at.lineBytes, bytes - host)));
    }
}

// Copies card bytes to the host and returns the full requested count, even where the card data ran
// out and zeros were stored instead. Host bytes between strided lines keep their contents.
uint32_t place(const std::vector<uint8_t>& card, uint32_t offset, uint8_t* host, uint32_t bytes, const Placement& at)
{
    auto cardAt = [&](size_t from, size_t n, uint8_t* to) {
        // An offset at or past the end counts as no data, which keeps the subtraction from
        // wrapping.
        const size_t have = from < card.size() ? std::min(n, card.size() - from) : 0;
        if (have)
            std::memcpy(to, card.data() + from, have);
        std::memset(to + have, 0, n - have);
    };
    if (at.pitch == 0 || at.lineBytes == 0) {
        cardAt(offset, bytes, host);
        return bytes;
    }
    forEachLine(at, bytes, [&](uint32_t k, size_t to, size_t n) {
        cardAt(offset + static_cast<size_t>(k) * at.lineBytes, n, host + to);
    });
    return bytes;
}

// The card bytes a write takes from host memory as `at` places them, the lines one after
// another on the card.
std::vector<uint8_t> gather(const uint8_t* host, uint32_t offset, uint32_t bytes, const Placement& at)
{
    if (at.pitch == 0 || at.lineBytes == 0) {
        // The leading `offset` bytes are zero and put the data at its position in the card buffer.
        std::vector<uint8_t> card(static_cast<size_t>(offset) + bytes);
        std::memcpy(card.data() + offset, host, bytes);
        return card;
    }
    std::vector<uint8_t> card(offset);
    forEachLine(at, bytes, [&](uint32_t, size_t from, size_t n) { card.insert(card.end(), host + from, host + from + n); });
    return card;
}

// Runs a transfer now, or on the transfer threads completing on `overlapped`.
int transfer(OVERLAPPED* overlapped, std::function<uint32_t()> job)
{
    if (!overlapped)
        return static_cast<int>(job());
    // begin() comes before the job is queued, so that a fast transfer cannot complete before it
    // has begun. The byte count then arrives through `overlapped`, which must stay valid until
    // completion, as must the host memory.
    overlapped->begin();
    runTransfer([overlapped, job = std::move(job)] { overlapped->complete(job(), true); });
    return BLUE_OK;
}

} // namespace

CardSession::~CardSession()
{
    detach();
}

int CardSession::attach(int32_t cardId)
{
    auto state = cardState(cardId);
    if (!state)
        return BLUE_NO_CARD;
    std::lock_guard lock(mutex_);
    // A session holds one card at a time, so a second attach fails until detach has run.
    if (state_)
        return BLUE_FAIL;
    state->attach();
    state_ = std::move(state);
    // detach leaves the old token closed, and a wait on a closed token would end at once, so an
    // attachment gets its own.
    token_ = std::make_shared<WaitToken>();
    return BLUE_OK;
}

int CardSession::detach()
{
    std::shared_ptr<CardState> state;
    std::shared_ptr<WaitToken> token;
    {
        // Moving both members out under the lock lets just one of two concurrent detach calls find
        // the state, so the card's attach count drops once.
        std::lock_guard lock(mutex_);
        state = std::move(state_);
        token = std::move(token_);
    }
    if (!state)
        return BLUE_FAIL;
    // Waiters are let go before the count drops. This runs outside the session lock because the
    // last detach may join the ticker thread.
    state->close(*token);
    state->detach();
    return BLUE_OK;
}

bool CardSession::attached() const
{
    return hold().state != nullptr;
}

CardSession::Hold CardSession::hold() const
{
    std::lock_guard lock(mutex_);
    return {state_, token_, inputChannel_, outputChannel_};
}

std::shared_ptr<CardState> CardSession::card(int32_t cardId) const
{
    return cardId == 0 ? hold().state : cardState(cardId);
}

int CardSession::setProperty(int32_t property, uint32_t value)
{
    Hold h;
    {
        std::lock_guard lock(mutex_);
        // The channel switches before the snapshot is taken, so this same call reaches the card
        // with the new channel. A detached session keeps its old choice.
        if (state_ && property == bpDefaultInputChannel)
            inputChannel_ = value;
        if (state_ && property == bpDefaultOutputChannel)
            outputChannel_ = value;
        h = {state_, token_, inputChannel_, outputChannel_};
    }
    return h.state ? h.state->setProperty(h.input, h.output, property, value) : BLUE_FAIL;
}

int CardSession::queryProperty(int32_t property, uint32_t& value)
{
    const auto h = hold();
    if (!h.state)
        return BLUE_FAIL;
    // Answered from the session, since card objects sharing a card may have chosen different
    // channels while the card stores one value.
    if (property == bpDefaultInputChannel || property == bpDefaultOutputChannel) {
        value = property == bpDefaultInputChannel ? h.input : h.output;
        return BLUE_OK;
    }
    return h.state->queryProperty(h.input, h.output, property, value);
}

int CardSession::waitInput(uint32_t& fieldCount)
{
    const auto h = hold();
    // The snapshot keeps the state and token alive for the whole wait, even if another thread
    // detaches meanwhile.
    return h.state ? h.state->waitInput(h.input, h.token, fieldCount) : BLUE_FAIL;
}

int CardSession::waitOutput(uint32_t& fieldCount)
{
    const auto h = hold();
    return h.state ? h.state->waitOutput(h.output, h.token, fieldCount) : BLUE_FAIL;
}

int CardSession::startFifo()
{
    const auto h = hold();
    return h.state ? h.state->startFifo(h.input) : BLUE_FAIL;
}

int CardSession::stopFifo()
{
    const auto h = hold();
    return h.state ? h.state->stopFifo(h.input) : BLUE_FAIL;
}

int CardSession::capture(uint32_t tag)
{
    const auto h = hold();
    if (!h.state)
        return BLUE_FAIL;
    if (areaOf(tag) != Area::Picture)
        return BLUE_INVALID_ARG;
    // This notes the request; a later tick fills the buffer.
    return h.state->requestCapture(h.input, tag & kBlueBufferIndexMask);
}

int CardSession::frameInfo(OVERLAPPED* overlapped, BlueCaptureFrameInfo& info, uint32_t* fifoFrames)
{
    const auto h = hold();
    if (!h.state)
        return BLUE_FAIL;
    uint32_t queued = 0;
    const int result = h.state->nextFifoFrame(h.input, info, queued);
    if (fifoFrames)
        *fifoFrames = queued;
    // The answer is already known, so the operation completes at once; an empty FIFO completes it
    // as failed.
    if (overlapped) {
        overlapped->begin();
        overlapped->complete(0, result == BLUE_OK);
    }
    return result;
}

int CardSession::stopPlayback()
{
    const auto h = hold();
    return h.state ? h.state->stopPlayback(h.output) : BLUE_FAIL;
}

int CardSession::render(uint32_t tag)
{
    const auto h = hold();
    if (!h.state)
        return BLUE_FAIL;
    if (areaOf(tag) != Area::Picture)
        return BLUE_INVALID_ARG;
    return h.state->renderBuffer(h.output, tag & kBlueBufferIndexMask);
}

int CardSession::read(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset)
{
    const auto h = hold();
    if (!h.state)
        return BLUE_FAIL;
    const auto area = areaOf(tag);
    const uint32_t index = tag & kBlueBufferIndexMask;
    if (!memory || bytes == 0 || area == Area::None || index >= kBlueCardBuffers)
        return BLUE_INVALID_ARG;
    const auto& state = h.state;
    const uint32_t channel = h.input;
    // Frame, memory format and placement are taken now, so that a property changed later does not
    // affect a queued transfer. The conversion to the memory format runs in the job.
    const auto captured = state->capturedFrame(channel, index);
    const auto memoryFormat = state->inputValue(channel, bpInputMemoryFormat, bmfYuv422_8);
    Placement at;
    if (area == Area::Picture) {
        at.lineBytes = state->inputValue(channel, bpDmaLineBytes, 0);
        at.lines = state->inputValue(channel, bpDmaLines, 0);
        at.pitch = state->inputValue(channel, bpDmaDestinationPitch, 0);
    }
    auto* host = static_cast<uint8_t*>(memory);
    // The frame is immutable: the card may capture over the buffer while the transfer runs.
    return transfer(overlapped, [=]() -> uint32_t {
        const auto& frame = captured.frame;
        switch (area) {
        case Area::Picture:
            // A buffer that holds no frame reads as zeros.
            return place(frame ? cardPicture(*frame, memoryFormat) : std::vector<uint8_t>{}, offset, host, bytes, at);
        case Area::Hanc:
            return place(frame ? hancOfFrame(*frame) : std::vector<uint8_t>{}, offset, host, bytes, {});
        case Area::Vanc: {
            // A frame without ancillary data reads nothing.
            if (!frame || frame->vanc.size() <= offset)
                return 0;
            const auto n = std::min<size_t>(bytes, frame->vanc.size() - offset);
            std::memcpy(host, frame->vanc.data() + offset, n);
            return static_cast<uint32_t>(n);
        }
        case Area::None:
            break;
        }
        return 0;
    });
}

int CardSession::write(void* memory, uint32_t bytes, OVERLAPPED* overlapped, uint32_t tag, uint32_t offset)
{
    const auto h = hold();
    if (!h.state)
        return BLUE_FAIL;
    const auto area = areaOf(tag);
    const uint32_t index = tag & kBlueBufferIndexMask;
    // Ancillary data can be read but not written, so that area is refused here.
    if (!memory || bytes == 0 || (area != Area::Picture && area != Area::Hanc) || index >= kBlueCardBuffers)
        return BLUE_INVALID_ARG;
    // The job copies this pointer, which keeps the card state alive until a queued transfer has
    // run.
    const auto state = h.state;
    const uint32_t channel = h.output;
    const auto* host = static_cast<const uint8_t*>(memory);
    // A picture is read with the line bytes, lines and pitch the output channel was told.
    Placement at;
    if (area == Area::Picture) {
        const auto told = [&](int32_t property) { return state->value(static_cast<int32_t>(channel), property).value_or(0); };
        at = {told(bpOutputProperty49), told(bpOutputProperty50), told(bpOutputProperty63)};
    }
    // The host bytes are gathered when the job runs, so the caller must leave them unchanged until
    // an overlapped write completes. The result is the host byte count, without the offset, or 0
    // when the card refuses the write.
    return transfer(overlapped, [=]() -> uint32_t {
        return state->writeOutput(channel, index, area == Area::Hanc, gather(host, offset, bytes, at)) == BLUE_OK ? bytes
                                                                                                                  : 0;
    });
}

} // namespace bluefish
