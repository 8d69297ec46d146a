#pragma once
// What the objects of one device share: the board, which connector pair the device owns,
// and the configuration values set on it.

#include "sdk/decklink/ComObject.h"
#include "sdk/vcard/Board.h"
#include "sdk/vcard/CallbackWorker.h"

#include <map>
#include <mutex>

namespace decklink {

struct SubDevice {
    SubDevice(std::shared_ptr<vcard::Board> b, int i)
        : board(std::move(b)), index(i), name(board->name() + "." + std::to_string(i))
    {
    }

    bool hasInput() const { return index < board->inputCount(); }
    bool hasOutput() const { return index < board->outputCount(); }
    // The audio the board takes: 48 kHz, 16- or 32-bit integers, 2, 8 or 16 channels up to its maximum.
    bool takesAudio(BMDAudioSampleRate rate, BMDAudioSampleType type, uint32_t channels) const
    {
        return rate == bmdAudioSampleRate48kHz
            && (type == bmdAudioSampleType16bitInteger || type == bmdAudioSampleType32bitInteger)
            && (channels == 2 || channels == 8 || channels == 16)
            && static_cast<int>(channels) <= board->spec().maxAudioChannels;
    }

    const std::shared_ptr<vcard::Board> board;
    const int index;
    const std::string name; // "vcard[0].1", the prefix of log lines

    std::mutex mutex; // guards the configuration values
    std::map<BMDDeckLinkConfigurationID, int64_t> ints;
    std::map<BMDDeckLinkConfigurationID, bool> flags;
};

// Waits until the stream's callback thread is idle; `worker` is read under `mutex`, as a
// stop may take it away meanwhile.
inline void settleWorker(std::mutex& mutex, const std::shared_ptr<vcard::CallbackWorker>& worker)
{
    std::shared_ptr<vcard::CallbackWorker> current;
    {
        std::lock_guard lock(mutex);
        current = worker;
    }
    if (current)
        current->waitIdle();
}

IDeckLink* createDevice(std::shared_ptr<SubDevice> device);
IDeckLinkConfiguration* createConfiguration(std::shared_ptr<SubDevice> device);
IDeckLinkInput* createInput(std::shared_ptr<SubDevice> device);
IDeckLinkOutput* createOutput(std::shared_ptr<SubDevice> device);

} // namespace decklink
