#include "sdk/ntv2/NTV2Card.h"

#include "sdk/ntv2/CardState.h"
#include "sdk/ntv2/DeviceModel.h"
#include "sdk/ntv2/NTV2Devices.h"
#include "sdk/ntv2/VideoFormatTable.h"
#include "sdk/vcard/Rig.h"

#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

using ntv2::CardState;
using ntv2::Ring;

constexpr std::array<NTV2Crosspoint, 8> kOutputCrosspoints{0, 1, 6, 7, 10, 11, 12, 13};
constexpr std::array<NTV2Crosspoint, 8> kInputCrosspoints{2, 3, 8, 9, 14, 15, 16, 17};

struct RingId {
    NTV2Channel channel;
    bool input;
};

std::optional<RingId> ringOfCrosspoint(NTV2Crosspoint crosspoint)
{
    for (NTV2Channel c = 0; c < kNTV2MaxChannels; ++c) {
        if (kOutputCrosspoints[c] == crosspoint)
            return RingId{c, false};
        if (kInputCrosspoints[c] == crosspoint)
            return RingId{c, true};
    }
    return std::nullopt;
}

Ring& ringOf(CardState& s, const RingId& id)
{
    auto& ch = s.channels[id.channel];
    return id.input ? ch.input : ch.output;
}

std::vector<std::shared_ptr<vcard::Board>> ajaBoards()
{
    const auto rig = vcard::activeRig();
    return rig ? rig->boardsOf(ntv2::kMaker) : std::vector<std::shared_ptr<vcard::Board>>{};
}

} // namespace

int32_t NTV2GetProcessId()
{
    return int32_t(::getpid());
}

// --- scanner

CNTV2DeviceScanner::CNTV2DeviceScanner(bool scanNow, uint32_t maxDevices)
{
    if (scanNow)
        ScanHardware(maxDevices);
}

void CNTV2DeviceScanner::ScanHardware(uint32_t maxDevices)
{
    devices_.clear();
    const auto boards = ajaBoards();
    for (uint32_t i = 0; i < boards.size() && i < maxDevices; ++i)
        devices_.push_back(ntv2::deviceInfo(boards[i]->spec(), i));
}

// --- card object: opening and identity

CNTV2Card::CNTV2Card() = default;

CNTV2Card::~CNTV2Card()
{
    Close();
}

bool CNTV2Card::Open(uint32_t deviceIndex)
{
    Close();
    const auto boards = ajaBoards();
    if (deviceIndex >= boards.size())
        return false;
    board_ = boards[deviceIndex];
    state_ = CardState::of(board_);
    session_ = state_->openSession();
    return true;
}

bool CNTV2Card::Close()
{
    if (!state_)
        return false;
    state_->closeSession(session_);
    state_.reset();
    board_.reset();
    return true;
}

bool CNTV2Card::IsOpen() const
{
    return state_ != nullptr;
}

NTV2DeviceID CNTV2Card::GetDeviceID() const
{
    return board_ ? board_->spec().aja.deviceId : 0;
}

bool CNTV2Card::GetSupportedVideoFormats(NTV2VideoFormatSet& out) const
{
    if (!board_)
        return false;
    out = ntv2::supportedFormats(board_->spec());
    return true;
}

bool CNTV2Card::AcquireStreamForApplication(uint32_t appSignature, int32_t processId)
{
    if (!state_)
        return false;
    state_->record("AcquireStreamForApplication", appSignature, processId);
    std::lock_guard lock(state_->mutex);
    const std::pair holder{appSignature, processId};
    if (state_->owner && *state_->owner != holder)
        return false;
    state_->owner = holder;
    return true;
}

bool CNTV2Card::ReleaseStreamForApplication(uint32_t appSignature, int32_t processId)
{
    if (!state_)
        return false;
    state_->record("ReleaseStreamForApplication", appSignature, processId);
    std::lock_guard lock(state_->mutex);
    if (state_->owner != std::pair{appSignature, processId})
        return false;
    state_->owner.reset();
    return true;
}

bool CNTV2Card::GetTaskMode(NTV2TaskMode& out) const
{
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    out = state_->taskMode;
    return true;
}

bool CNTV2Card::SetTaskMode(NTV2TaskMode mode)
{
    if (!state_ || mode > kNTV2TaskModeOem)
        return false;
    state_->record("SetTaskMode", mode);
    std::lock_guard lock(state_->mutex);
    state_->taskMode = mode;
    return true;
}

bool CNTV2Card::SetMultiFormatMode(bool enable)
{
    if (!state_ || (enable && !board_->spec().aja.multiFormat))
        return false;
    state_->record("SetMultiFormatMode", enable);
    return true;
}

// --- channels

bool CNTV2Card::SetVideoFormat(NTV2VideoFormat format, bool retailMode, bool keepVancSettings, NTV2Channel channel)
{
    if (!state_)
        return false;
    state_->record("SetVideoFormat", format, retailMode, keepVancSettings, channel);
    return ntv2::supportedFormats(board_->spec()).count(format) && state_->setChannelFormat(channel, format);
}

bool CNTV2Card::GetVideoFormat(NTV2VideoFormat& out, NTV2Channel channel) const
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    std::lock_guard lock(state_->mutex);
    out = state_->channels[channel].format;
    return true;
}

bool CNTV2Card::SetFrameBufferFormat(NTV2Channel channel, NTV2FrameBufferFormat format, bool retailMode)
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    state_->record("SetFrameBufferFormat", channel, format, retailMode);
    if (!ntv2::layoutOf(format))
        return false;
    std::lock_guard lock(state_->mutex);
    state_->channels[channel].frameBufferFormat = format;
    return true;
}

bool CNTV2Card::GetFrameBufferFormat(NTV2Channel channel, NTV2FrameBufferFormat& out) const
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    std::lock_guard lock(state_->mutex);
    out = state_->channels[channel].frameBufferFormat;
    return true;
}

bool CNTV2Card::SetReference(NTV2ReferenceSource reference)
{
    if (!state_)
        return false;
    state_->record("SetReference", reference);
    std::lock_guard lock(state_->mutex);
    state_->reference = reference;
    return true;
}

bool CNTV2Card::GetReference(NTV2ReferenceSource& out) const
{
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    out = state_->reference;
    return true;
}

#define TSY_NTV2_RECORDED(call, ...)                                                                                   \
    if (!state_)                                                                                                       \
        return false;                                                                                                  \
    state_->record(call, __VA_ARGS__);                                                                                 \
    return true

bool CNTV2Card::EnableChannel(NTV2Channel channel) { TSY_NTV2_RECORDED("EnableChannel", channel); }
bool CNTV2Card::DisableChannel(NTV2Channel channel) { TSY_NTV2_RECORDED("DisableChannel", channel); }
bool CNTV2Card::SetMode(NTV2Channel channel, uint32_t mode, bool retailMode) { TSY_NTV2_RECORDED("SetMode", channel, mode, retailMode); }
bool CNTV2Card::SetSDITransmitEnable(NTV2Channel channel, bool transmit) { TSY_NTV2_RECORDED("SetSDITransmitEnable", channel, transmit); }
bool CNTV2Card::SetSDIOutputStandard(NTV2Channel channel, NTV2Standard standard) { TSY_NTV2_RECORDED("SetSDIOutputStandard", channel, standard); }
bool CNTV2Card::SetTsiFrameEnable(bool enable, NTV2Channel channel) { TSY_NTV2_RECORDED("SetTsiFrameEnable", enable, channel); }
bool CNTV2Card::Set4KDownConvertRGBMode(bool rgb) { TSY_NTV2_RECORDED("Set4KDownConvertRGBMode", rgb); }
bool CNTV2Card::SetHDMIOutVideoStandard(uint32_t standard) { TSY_NTV2_RECORDED("SetHDMIOutVideoStandard", standard); }
bool CNTV2Card::SetAudioSystemInputSource(NTV2AudioSystem system, NTV2AudioSource source, NTV2EmbeddedAudioInput input) { TSY_NTV2_RECORDED("SetAudioSystemInputSource", system, source, input); }
bool CNTV2Card::SetAudioRate(NTV2AudioRate rate, NTV2AudioSystem system) { TSY_NTV2_RECORDED("SetAudioRate", rate, system); }
bool CNTV2Card::SetAudioBufferSize(NTV2AudioBufferSize size, NTV2AudioSystem system) { TSY_NTV2_RECORDED("SetAudioBufferSize", size, system); }
bool CNTV2Card::SetAudioLoopBack(NTV2AudioLoopBack mode, NTV2AudioSystem system) { TSY_NTV2_RECORDED("SetAudioLoopBack", mode, system); }
bool CNTV2Card::SetSDIOutputAudioSystem(NTV2Channel channel, NTV2AudioSystem system) { TSY_NTV2_RECORDED("SetSDIOutputAudioSystem", channel, system); }
bool CNTV2Card::SetSDIOutputDS2AudioSystem(NTV2Channel channel, NTV2AudioSystem system) { TSY_NTV2_RECORDED("SetSDIOutputDS2AudioSystem", channel, system); }
bool CNTV2Card::EnableInputInterrupt(NTV2Channel channel) { TSY_NTV2_RECORDED("EnableInputInterrupt", channel); }
bool CNTV2Card::DisableInputInterrupt(NTV2Channel channel) { TSY_NTV2_RECORDED("DisableInputInterrupt", channel); }
bool CNTV2Card::SubscribeInputVerticalEvent(NTV2Channel channel) { TSY_NTV2_RECORDED("SubscribeInputVerticalEvent", channel); }
bool CNTV2Card::UnsubscribeInputVerticalEvent(NTV2Channel channel) { TSY_NTV2_RECORDED("UnsubscribeInputVerticalEvent", channel); }
bool CNTV2Card::SubscribeOutputVerticalEvent(NTV2Channel channel) { TSY_NTV2_RECORDED("SubscribeOutputVerticalEvent", channel); }
bool CNTV2Card::UnsubscribeOutputVerticalEvent(NTV2Channel channel) { TSY_NTV2_RECORDED("UnsubscribeOutputVerticalEvent", channel); }

#undef TSY_NTV2_RECORDED

bool CNTV2Card::SetEnableVANCData(bool enable, bool taller, NTV2Channel channel)
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    state_->record("SetEnableVANCData", enable, taller, channel);
    std::lock_guard lock(state_->mutex);
    state_->channels[channel].vanc = enable;
    state_->channels[channel].tallerVanc = enable && taller;
    return true;
}

bool CNTV2Card::GetEnableVANCData(bool& enabled, bool& taller, NTV2Channel channel) const
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    std::lock_guard lock(state_->mutex);
    enabled = state_->channels[channel].vanc;
    taller = state_->channels[channel].tallerVanc;
    return true;
}

bool CNTV2Card::Set4kSquaresEnable(bool enable)
{
    if (!state_ || (enable && !board_->spec().aja.can4K))
        return false;
    state_->record("Set4kSquaresEnable", enable);
    std::lock_guard lock(state_->mutex);
    state_->squares = enable;
    return true;
}

NTV2VideoFormat CNTV2Card::GetInputVideoFormat(NTV2InputSource source, bool)
{
    if (!state_ || source < kNTV2InputSourceSdi1 || source >= kNTV2InputSourceSdi1 + kNTV2MaxChannels)
        return kNTV2FormatUnknown;
    return state_->inputFormat(source - kNTV2InputSourceSdi1);
}

bool CNTV2Card::SetNumberAudioChannels(uint32_t channels, NTV2AudioSystem system)
{
    if (!state_ || system >= kNTV2MaxChannels)
        return false;
    state_->record("SetNumberAudioChannels", channels, system);
    if (channels == 0 || int(channels) > board_->spec().maxAudioChannels)
        return false;
    std::lock_guard lock(state_->mutex);
    state_->audioChannels[system] = channels;
    return true;
}

bool CNTV2Card::GetNumberAudioChannels(uint32_t& out, NTV2AudioSystem system) const
{
    if (!state_ || system >= kNTV2MaxChannels)
        return false;
    std::lock_guard lock(state_->mutex);
    out = state_->audioChannels[system];
    return true;
}

bool CNTV2Card::ApplySignalRoute(const CNTV2SignalRouter& router, bool replace)
{
    if (!state_)
        return false;
    state_->record("ApplySignalRoute", replace);
    for (const auto& c : router.connections())
        state_->record("Connect", c.input, c.output);
    std::lock_guard lock(state_->mutex);
    if (replace)
        state_->routes.clear();
    for (const auto& c : router.connections())
        state_->routes[c.input] = c.output;
    return true;
}

// --- interrupts

bool CNTV2Card::WaitForInputVerticalInterrupt(NTV2Channel)
{
    return state_ && state_->waitForTick(session_);
}

bool CNTV2Card::WaitForOutputVerticalInterrupt(NTV2Channel)
{
    return state_ && state_->waitForTick(session_);
}

bool CNTV2Card::WaitForOutputFieldID(uint32_t field, NTV2Channel)
{
    if (!state_ || field > 1)
        return false;
    // Field 1 starts half a frame after a tick; the card reports it with the tick.
    return state_->waitForTick(session_);
}

// --- AutoCirculate

namespace {

bool initRing(CardState& s, const RingId& id, int32_t start, int32_t end, NTV2AudioSystem audioSystem)
{
    if (end < start || id.channel >= kNTV2MaxChannels)
        return false;
    std::lock_guard lock(s.mutex);
    auto& ring = ringOf(s, id);
    if (ring.state == kNTV2AutoCircRunning)
        return false; // stop it first
    ring = Ring{};
    ring.state = kNTV2AutoCircInitializing;
    ring.startFrame = start;
    ring.endFrame = end;
    ring.audioSystem = audioSystem;
    return true;
}

bool startRing(CardState& s, const RingId& id, uint64_t now)
{
    std::lock_guard lock(s.mutex);
    auto& ring = ringOf(s, id);
    if (ring.state != kNTV2AutoCircInitializing)
        return ring.state == kNTV2AutoCircRunning;
    ring.state = kNTV2AutoCircRunning;
    ring.baseTick = now;
    return true;
}

bool stopRing(CardState& s, const RingId& id)
{
    std::lock_guard lock(s.mutex);
    auto& ring = ringOf(s, id);
    ring.state = kNTV2AutoCircDisabled;
    ring.ticks.clear();
    ring.frames.clear();
    return true;
}

void readRing(CardState& s, const RingId& id, AUTOCIRCULATE_STATUS& status)
{
    std::lock_guard lock(s.mutex);
    const auto& ring = ringOf(s, id);
    status.acState = ring.state;
    status.acStartFrame = ring.startFrame;
    status.acEndFrame = ring.endFrame;
    status.acBufferLevel = uint32_t(id.input ? ring.ticks.size() : ring.frames.size());
    status.acFramesProcessed = ring.processed;
    status.acFramesDropped = ring.dropped;
}

} // namespace

bool CNTV2Card::AutoCirculateInitForInput(NTV2Channel channel, uint32_t frameCount, NTV2AudioSystem audioSystem,
                                          uint32_t options, uint32_t channelCount)
{
    if (!state_ || frameCount == 0)
        return false;
    state_->record("AutoCirculateInitForInput", channel, frameCount, audioSystem, options, channelCount);
    return initRing(*state_, {channel, true}, 0, int32_t(frameCount) - 1, audioSystem);
}

bool CNTV2Card::AutoCirculateInitForOutput(NTV2Channel channel, uint32_t frameCount, NTV2AudioSystem audioSystem,
                                           uint32_t options, uint32_t channelCount)
{
    if (!state_ || frameCount == 0)
        return false;
    state_->record("AutoCirculateInitForOutput", channel, frameCount, audioSystem, options, channelCount);
    return initRing(*state_, {channel, false}, 0, int32_t(frameCount) - 1, audioSystem);
}

// A channel starts the ring that was initialised on it (input or output).
bool CNTV2Card::AutoCirculateStart(NTV2Channel channel, int64_t startTime)
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    state_->record("AutoCirculateStart", channel, startTime);
    const uint64_t now = board_->clockStats().ticks;
    const bool input = startRing(*state_, {channel, true}, now);
    const bool output = startRing(*state_, {channel, false}, now);
    return input || output;
}

bool CNTV2Card::AutoCirculateStop(NTV2Channel channel, bool abort)
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    state_->record("AutoCirculateStop", channel, abort);
    stopRing(*state_, {channel, true});
    return stopRing(*state_, {channel, false});
}

bool CNTV2Card::AutoCirculateGetStatus(NTV2Channel channel, AUTOCIRCULATE_STATUS& status)
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    bool input = false;
    {
        std::lock_guard lock(state_->mutex);
        const auto& ch = state_->channels[channel];
        input = ch.input.state != kNTV2AutoCircDisabled || ch.output.state == kNTV2AutoCircDisabled;
    }
    readRing(*state_, {channel, input}, status);
    return true;
}

bool CNTV2Card::AutoCirculateTransfer(NTV2Channel channel, AUTOCIRCULATE_TRANSFER& transfer)
{
    if (!state_ || channel >= kNTV2MaxChannels)
        return false;
    bool input = false;
    {
        std::lock_guard lock(state_->mutex);
        input = state_->channels[channel].input.state == kNTV2AutoCircRunning;
    }
    if (!input) {
        return state_->addOutput(channel, static_cast<const uint8_t*>(transfer.videoBuffer), transfer.videoBufferBytes,
                                 static_cast<const uint8_t*>(transfer.audioBuffer), transfer.audioBufferBytes,
                                 transfer.outputTimeCodes, transfer.frameBufferFormat);
    }
    const auto got = state_->takeInput(channel, static_cast<uint8_t*>(transfer.videoBuffer), transfer.videoBufferBytes,
                                       static_cast<uint8_t*>(transfer.audioBuffer), transfer.audioBufferBytes,
                                       transfer.frameBufferFormat);
    transfer.inputTimeCodes.clear();
    transfer.capturedVideoBytes = transfer.capturedAudioBytes = 0;
    if (!got)
        return false;
    transfer.capturedVideoBytes = got->videoBytes;
    transfer.capturedAudioBytes = got->audioBytes;
    transfer.inputTimeCodes = got->timecodes;
    transfer.frameNumber = got->boardTick;
    return true;
}

// --- the older AutoCirculate

bool CNTV2Card::InitAutoCirculate(NTV2Crosspoint crosspoint, int32_t startFrame, int32_t endFrame,
                                  uint32_t channelCount, NTV2AudioSystem audioSystem, bool withAudio, bool withRP188,
                                  bool withFbfChange, bool withFboChange, bool withColorCorrection, bool withVidProc,
                                  bool withCustomAncData, bool withLTC)
{
    const auto id = ringOfCrosspoint(crosspoint);
    if (!state_ || !id)
        return false;
    state_->record("InitAutoCirculate", crosspoint, startFrame, endFrame, channelCount, audioSystem, withAudio,
                   withRP188, withFbfChange, withFboChange, withColorCorrection, withVidProc, withCustomAncData, withLTC);
    return initRing(*state_, *id, startFrame, endFrame, withAudio ? audioSystem : kNTV2AudioSystemNone);
}

bool CNTV2Card::StartAutoCirculate(NTV2Crosspoint crosspoint, int64_t startTime)
{
    const auto id = ringOfCrosspoint(crosspoint);
    if (!state_ || !id)
        return false;
    state_->record("StartAutoCirculate", crosspoint, startTime);
    return startRing(*state_, *id, board_->clockStats().ticks);
}

bool CNTV2Card::StopAutoCirculate(NTV2Crosspoint crosspoint)
{
    const auto id = ringOfCrosspoint(crosspoint);
    if (!state_ || !id)
        return false;
    state_->record("StopAutoCirculate", crosspoint);
    return stopRing(*state_, *id);
}

bool CNTV2Card::GetAutoCirculate(NTV2Crosspoint crosspoint, AUTOCIRCULATE_STATUS& status)
{
    const auto id = ringOfCrosspoint(crosspoint);
    if (!state_ || !id)
        return false;
    status.acCrosspoint = crosspoint;
    readRing(*state_, *id, status);
    return true;
}

bool CNTV2Card::TransferWithAutoCirculate(AUTOCIRCULATE_TRANSFER_STRUCT* transfer,
                                          AUTOCIRCULATE_TRANSFER_STATUS_STRUCT* status)
{
    const auto id = transfer ? ringOfCrosspoint(transfer->channelSpec) : std::nullopt;
    if (!state_ || !id)
        return false;
    if (!id->input)
        return TransferWithAutoCirculate(transfer, static_cast<AutoCircVidProcInfo*>(nullptr));
    const auto got = state_->takeInput(id->channel, transfer->videoBuffer, transfer->videoBufferSize,
                                       transfer->audioBuffer, transfer->audioBufferSize, transfer->frameBufferFormat);
    if (status) {
        AUTOCIRCULATE_STATUS ring;
        readRing(*state_, *id, ring);
        *status = {};
        status->state = ring.acState;
        status->bufferLevel = ring.acBufferLevel;
        status->framesProcessed = ring.acFramesProcessed;
        status->framesDropped = ring.acFramesDropped;
        if (got) {
            status->transferFrame = got->boardTick;
            status->audioBufferSize = got->audioBytes;
            const auto tc = got->timecodes.find(id->channel + 1);
            if (tc != got->timecodes.end())
                status->frameRP188 = {tc->second.fDBB, tc->second.fLo, tc->second.fHi};
        }
    }
    return got.has_value();
}

bool CNTV2Card::TransferWithAutoCirculate(AUTOCIRCULATE_TRANSFER_STRUCT* transfer, AutoCircVidProcInfo*)
{
    const auto id = transfer ? ringOfCrosspoint(transfer->channelSpec) : std::nullopt;
    if (!state_ || !id)
        return false;
    if (id->input)
        return TransferWithAutoCirculate(transfer, static_cast<AUTOCIRCULATE_TRANSFER_STATUS_STRUCT*>(nullptr));
    NTV2TimeCodes timecodes;
    timecodes[kNTV2TCIndexDefault] = NTV2_RP188(transfer->rp188);
    return state_->addOutput(id->channel, transfer->videoBuffer, transfer->videoBufferSize, transfer->audioBuffer,
                             transfer->audioBufferSize, timecodes, transfer->frameBufferFormat);
}
