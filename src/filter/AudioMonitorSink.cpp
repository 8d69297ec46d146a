#include "filter/AudioMonitorSink.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "filter/TessarayAudioEngine.h"
#include "filter/TessarayAudioInputMonitor.h"

namespace {
constexpr uint32_t kFirstTwoChannels = 0x10000;
} // namespace

AudioMonitorSink::AudioMonitorSink(size_t, std::string name, std::shared_ptr<TessarayAudioEngine> engine)
    : TessaraySinkFilter(std::move(name))
    , m_monitor(std::make_unique<TessarayAudioInputMonitor>(
          0, engine ? std::move(engine) : std::make_shared<NullAudioEngine>(), kFirstTwoChannels))
{
}

AudioMonitorSink::~AudioMonitorSink() = default;

bool AudioMonitorSink::open(const TessarayFilterSettings* settings)
{
    if (!TessaraySinkFilter::open(settings))
        return false;
    const auto* monitorSettings = dynamic_cast<const AudioMonitorSinkSettings*>(settings);
    if (!monitorSettings) {
        TSY_LOG("%s: invalid audio monitor settings passed!", logName());
        return false;
    }
    m_monitor->setMonitorPair(monitorSettings->channelPair);
    return true;
}

bool AudioMonitorSink::run()
{
    if (!TessaraySinkFilter::run())
        return false;
    m_monitor->monitorEnabled = true;
    m_monitor->start();
    return true;
}

bool AudioMonitorSink::stop()
{
    if (!TessaraySinkFilter::stop())
        return false;
    m_monitor->stop();
    return true;
}

bool AudioMonitorSink::enable()
{
    if (!TessaraySinkFilter::enable())
        return false;
    m_monitor->monitorEnabled = true;
    return true;
}

bool AudioMonitorSink::disable()
{
    if (!TessaraySinkFilter::disable())
        return false;
    m_monitor->monitorEnabled = false;
    return true;
}

bool AudioMonitorSink::push(std::shared_ptr<TessarayFrame> frame)
{
    if (frame && isEnabled() && !frame->audioMuted())
        m_monitor->receive(std::move(frame));
    return true;
}

bool AudioMonitorSink::command(const TessarayFilterCmd& cmd)
{
    if (cmd.code != FilterCmdCode::Update)
        return TessaraySinkFilter::command(cmd);
    const auto* update = dynamic_cast<const UpdateAudioMonPair*>(&cmd);
    if (!update) {
        TSY_LOG("%s: Invalid cmd", logName());
        return false;
    }
    m_monitor->setMonitorPair(update->channelPair);
    return true;
}
