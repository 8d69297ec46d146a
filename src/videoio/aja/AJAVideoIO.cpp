/*
 * Runs one AJA card from taking it to giving it back. The constructor only stores the scanner's
 * description and builds tables and allocators; open() claims the card, switches its task mode and
 * creates the input sources and output streamers, which share the two allocators and call back
 * into this object for the card. The support queries read the stored description and tables, so
 * they can answer before open(). The destructor undoes open() in reverse, guided by two flags that
 * record what was actually taken.
 */
#include "videoio/aja/AJAVideoIO.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayMediaAllocator.h"
#include "input/AJABaseInputSrc.h"
#include "output/AJAOutputStreamer.h"

#include <algorithm>

namespace {

constexpr size_t kVideoBlockBytes = 6220800;
constexpr size_t kAudioBlockBytes = 256256;
constexpr size_t kBlockAlignment = 4096;
// Blocks per allocator, not per channel: the inputs and outputs of the device draw on the same
// five video and five audio blocks.
constexpr size_t kBlocks = 5;
constexpr int32_t kMaxInputs = 4;
constexpr NTV2Channel k4KInputChannel = 4;
constexpr NTV2Channel k4KOutputChannel = 0;

// Audio input codes of the settings.
constexpr TessarayAudioInput kSdi2ch = 1, kSdi8ch = 2, kAes2ch = 4, kAes4ch = 5, kSdi16ch = 6, kAes8ch = 7,
                             kAnalog = 8;
constexpr TessarayVideoInput kSdi = 0, kHdmi = 1;
constexpr TessaraySyncSource kSyncNone = 0, kSyncSelf = 4;

bool lists(const NTV2DeviceInfo& info, uint32_t source)
{
    return std::find(info.audioInSourceList.begin(), info.audioInSourceList.end(), source) != info.audioInSourceList.end();
}

} // namespace

AJAVideoIO::AJAVideoIO(const NTV2DeviceInfo& info, const NTV2VideoFormatSet& formats, bool fourK)
    : TessarayVideoIODevice(info.deviceIndex), m_4K(fourK), m_info(info),
      m_sdiAudio(lists(info, kNTV2AudioInputSdi)), m_aesAudio(lists(info, kNTV2AudioInputAes)),
      m_analogAudio(lists(info, kNTV2AudioInputAnalog)), m_tables(AJAFormatTables::build(formats)),
      m_videoAllocator(std::make_shared<TessarayMediaAllocator>(kVideoBlockBytes, kBlockAlignment, kBlocks)),
      m_audioAllocator(std::make_shared<TessarayMediaAllocator>(kAudioBlockBytes, kBlockAlignment, kBlocks))
{
}

// The sources and streamers go first because they reach m_card through this object, and their
// lists are inherited members that would otherwise outlive it. The release must pass the same
// signature and process id as the acquisition in open().
AJAVideoIO::~AJAVideoIO()
{
    closeDevice();
    if (m_streamAcquired)
        m_card.ReleaseStreamForApplication(kApplicationSignature, int32_t(m_processId));
    // Only a task mode this device changed goes back: another program may hold the card.
    if (m_taskModeChanged)
        m_card.SetTaskMode(m_savedTaskMode);
    TSY_LOG("Closing AJA card");
    m_card.Close();
}

// Stops before closing and asks for the state first, so members that were never started or opened
// are passed over. The lists end up empty, which makes a second call do nothing.
void AJAVideoIO::closeDevice()
{
    for (const auto& input : m_inputs) {
        if (input->isStarted())
            input->stop();
        if (input->isOpen())
            input->close();
    }
    m_inputs.clear();
    for (const auto& output : m_outputs) {
        if (output->isRunning())
            output->stop();
        if (output->isOpen())
            output->close();
    }
    m_outputs.clear();
}

// On false no source or streamer has been added. Whatever was claimed by then is either undone on
// the spot or still flagged for the destructor.
bool AJAVideoIO::open()
{
    if (!m_card.Open(m_info.deviceIndex)) {
        TSY_LOG("Failed to acquire exclusive access to AJA card");
        return false;
    }
    m_processId = uint32_t(NTV2GetProcessId());
    if (!m_card.AcquireStreamForApplication(kApplicationSignature, int32_t(m_processId))) {
        TSY_LOG("Failed to acquire exclusive access to AJA card");
        return false;
    }
    m_streamAcquired = true;
    // The mode has to be read before it is changed, or the destructor would put back the OEM mode
    // instead of the earlier one.
    m_card.GetTaskMode(m_savedTaskMode);
    m_card.SetTaskMode(kNTV2TaskModeOem);
    m_taskModeChanged = true;
    if (!m_card.Open(m_info.deviceIndex)) {
        TSY_LOG("Failed to open AJA card");
        // Undoes both claims here and clears their flags, so that the destructor does not release
        // or restore a second time.
        m_card.ReleaseStreamForApplication(kApplicationSignature, int32_t(m_processId));
        m_streamAcquired = false;
        m_card.SetTaskMode(m_savedTaskMode);
        m_taskModeChanged = false;
        return false;
    }
    const NTV2DeviceID id = m_card.GetDeviceID();
    if (NTV2DeviceCanDoMultiFormat(id))
        m_card.SetMultiFormatMode(true);
    const auto inputs = int32_t(NTV2DeviceGetNumVideoInputs(id));
    const auto outputs = int32_t(NTV2DeviceGetNumVideoOutputs(id));

    const auto addInput = [&](int32_t channel) {
        m_inputs.push_back(std::make_shared<AJABaseInputSrc>(m_deviceIndex, channel, *this, m_videoAllocator,
                                                             m_audioAllocator));
    };
    const auto addOutput = [&](int32_t channel) {
        m_outputs.push_back(std::make_shared<AJAOutputStreamer>(m_deviceIndex, uint64_t(channel), *this,
                                                                m_videoAllocator, m_audioAllocator));
    };
    if (m_4K) {
        if (inputs < 4) {
            TSY_LOG("Need at least 4 inputs to support 4K input");
            // The stream and task mode stay claimed on this path; both flags are still set, and
            // the destructor gives them back.
            return false;
        }
        addInput(int32_t(k4KInputChannel));
        if (outputs >= 8)
            addOutput(int32_t(k4KOutputChannel));
        return true;
    }
    // Inputs take the lowest channels and outputs start at the first channel left over. Eight
    // inputs and eight outputs give inputs 0 to 3 and outputs 4 to 7; two inputs and four outputs
    // give inputs 0 and 1 and outputs 2 and 3; four and four give no outputs.
    const int32_t n = std::min(inputs, kMaxInputs);
    for (int32_t c = 0; c < n; ++c)
        addInput(c);
    for (int32_t c = n; c < outputs; ++c)
        addOutput(c);
    return true;
}

bool AJAVideoIO::supportsVideoInput(TessarayVideoInput input) const
{
    if (input == kSdi)
        return m_info.numVidInputs != 0;
    if (input == kHdmi)
        return m_info.numHDMIVidInputs != 0;
    return false;
}

// AES needs both the listed source and enough channels: a card with six AES channels supports the
// 2 and 4 channel codes but not the 8 channel one. Codes without a case are unsupported.
bool AJAVideoIO::supportsAudioInput(TessarayAudioInput input) const
{
    switch (input) {
    case kSdi2ch:
    case kSdi8ch:
    case kSdi16ch:
        return m_sdiAudio;
    case kAes2ch:
        return m_aesAudio && m_info.numAESAudioInputChannels >= 2;
    case kAes4ch:
        return m_aesAudio && m_info.numAESAudioInputChannels >= 4;
    case kAes8ch:
        return m_aesAudio && m_info.numAESAudioInputChannels >= 8;
    case kAnalog:
        return m_analogAudio;
    default:
        return false;
    }
}

bool AJAVideoIO::supportsResolution(TessarayVideoInput, TessarayResolution_t resolution) const
{
    return m_tables.formatTable.count(resolution) > 0;
}

// The resolution is checked first because at() throws for a code without an entry. Only the
// progressive and interlaced table is asked, so a rate the card has solely as PsF counts as
// unsupported.
bool AJAVideoIO::supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                                   TessarayFramerate_t rate) const
{
    if (!supportsResolution(input, resolution))
        return false;
    return m_tables.formatTable.at(resolution).count(rate) > 0;
}

bool AJAVideoIO::supportsPixelFormat(TessarayVideoInput, TessarayResolution_t, TessarayFramerate_t,
                                     TessarayPixelFormat_t format) const
{
    return format == TsyPixelFormat::YUV8;
}

bool AJAVideoIO::supportsSyncSource(TessaraySyncSource source) const
{
    return source == kSyncNone || source == kSyncSelf;
}

// Returns 0 when the card has no matching format, so callers must test for it before using the
// result.
uint32_t AJAVideoIO::getAJAVideoFormat(int32_t resolution, int32_t frameRate, bool psf) const
{
    return m_tables.videoFormat(resolution, frameRate, psf);
}
