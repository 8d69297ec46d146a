#include "MeterLevels.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "filter/TessarayAudioStats.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kToneChannels = 4;

// The meters the channel's strip shows, channel by channel.
QList<QQuickItem*> stripMeters(const ChannelUIManager& channel)
{
    QList<QQuickItem*> meters;
    for (int n = 0;; ++n) {
        QQuickItem* meter = stripItem(channel, ("audioMeter" + std::to_string(n)).c_str());
        if (!meter || !meter->isVisible())
            return meters;
        meters << meter;
    }
}

QObject* sourceOf(const QQuickItem* meter) { return meter->property("audioChannel").value<QObject*>(); }

// The window is drawn, and the current channel's strip shows its meters, each over a channel
// that has measured audio, the first one sound.
bool metersMeasuring(UIManager& ui)
{
    if (!programWindow() || !programWindow()->isExposed() || !ui.currentChannel())
        return false;
    const QList<QQuickItem*> meters = stripMeters(*ui.currentChannel());
    if (meters.isEmpty())
        return false;
    for (QQuickItem* meter : meters)
        if (!sourceOf(meter) || sourceOf(meter)->property("channelsUsed").toUInt() == 0)
            return false;
    return sourceOf(meters[0])->property("heldPeak").toDouble() > 0;
}

// " <x> <y> <width> <height>" of the item in the window.
std::string placeOf(const QQuickItem& item)
{
    const QRectF place = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    std::string text;
    // Here and below appended piece by piece: g++ 12 at -O3 reports a false overlap in " " + ...
    for (double value : {place.x(), place.y(), place.width(), place.height()}) {
        text += ' ';
        text += std::to_string(qRound(value));
    }
    return text;
}

bool noteTheMeters(UIManager& ui)
{
    if (!saveWindowPicture(QStringLiteral("meters.png")))
        return false;
    std::string lines;
    for (size_t i = 0; i < ui.count(); ++i) {
        const QList<QQuickItem*> meters = stripMeters(*ui.channel(i));
        for (int n = 0; n < meters.size(); ++n) {
            lines += 'V';
            lines += std::to_string(i + 1) + ".audioMeter" + std::to_string(n) + placeOf(*meters[n]);
            for (const char* level : {"peak", "rms", "heldPeak"}) {
                lines += ' ';
                lines += std::to_string(sourceOf(meters[n])->property(level).toDouble());
            }
            lines += "\n";
        }
    }
    if (QQuickItem* quit = shownItem("quitButton"))
        lines += "quitButton" + placeOf(*quit) + "\n";
    writeResultFile("meters.txt", lines);
    return true;
}

// Measures the tone into the current channel's level store, a frame of 25 fps at a time from
// where the last one ended, round and round.
class ToneFeeder : public QObject {
public:
    ToneFeeder(UIManager& ui, const std::string& tone) : QObject(&ui), m_ui(ui)
    {
        QFile file(QString::fromStdString(tone));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            m_tone.resize(size_t(bytes.size()) / sizeof(int16_t));
            std::memcpy(m_tone.data(), bytes.constData(), m_tone.size() * sizeof(int16_t));
        }
        connect(&m_timer, &QTimer::timeout, this, &ToneFeeder::feed);
        m_timer.start(40);
    }

private:
    static constexpr size_t kFrameSamples = 48000 / 25 * kToneChannels;

    void feed()
    {
        if (!m_ui.currentChannel() || m_tone.size() < kFrameSamples)
            return;
        const size_t start = m_position % (m_tone.size() / kFrameSamples) * kFrameSamples;
        // The statistics apply the gains to what they measure: the tone itself stays as it is.
        std::vector<int16_t> frame(m_tone.begin() + std::ptrdiff_t(start), m_tone.begin() + std::ptrdiff_t(start + kFrameSamples));
        m_ui.currentChannel()->audioStats()->update(reinterpret_cast<uint8_t*>(frame.data()),
                                                    uint32_t(kFrameSamples / kToneChannels), kToneChannels, 2);
        ++m_position;
    }

    UIManager& m_ui;
    std::vector<int16_t> m_tone;
    size_t m_position = 0;
    QTimer m_timer;
};

} // namespace

void noteTheMetersOfTheStrips(UIManager& ui, const std::string& tone)
{
    new ToneFeeder(ui, tone);
    auto* errors = new ReportedErrors(&ui);
    new Steps(ui, *errors,
              {
                  {"the current strip shows a meter per audio channel, measuring",
                   [&ui] { return metersMeasuring(ui); }, [&ui] { return noteTheMeters(ui); }},
              },
              {});
}
