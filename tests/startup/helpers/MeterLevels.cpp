#include "MeterLevels.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "filter/TessarayAudioStats.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The meters of the channel's strip, channel by channel; empty while the strip shows none.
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

// The window is drawn, every strip shows its meters, every meter's channel has measured its
// input, and the first channel of each has measured its sound.
bool metersMeasuring(UIManager& ui)
{
    if (!programWindow() || !programWindow()->isExposed())
        return false;
    for (size_t i = 0; i < ui.count(); ++i) {
        const QList<QQuickItem*> meters = stripMeters(*ui.channel(i));
        if (meters.isEmpty())
            return false;
        for (QQuickItem* meter : meters) {
            const QObject* source = meter->property("audioChannel").value<QObject*>();
            if (!source || source->property("channelsUsed").toUInt() == 0)
                return false;
        }
        if (meters[0]->property("audioChannel").value<QObject*>()->property("heldPeak").toDouble() <= 0)
            return false;
    }
    return true;
}

bool noteTheMeters(UIManager& ui)
{
    if (!saveWindowPicture(QStringLiteral("meters.png")))
        return false;
    std::string lines;
    for (size_t i = 0; i < ui.count(); ++i) {
        const QList<QQuickItem*> meters = stripMeters(*ui.channel(i));
        for (int n = 0; n < meters.size(); ++n) {
            const QRectF place = meters[n]->mapRectToScene(QRectF(0, 0, meters[n]->width(), meters[n]->height()));
            const QObject* source = meters[n]->property("audioChannel").value<QObject*>();
            lines += "V" + std::to_string(i + 1) + ".audioMeter" + std::to_string(n);
            for (double value : {place.x(), place.y(), place.width(), place.height()})
                lines += " " + std::to_string(qRound(value));
            for (const char* level : {"peak", "rms", "heldPeak"})
                lines += " " + std::to_string(source->property(level).toDouble());
            lines += "\n";
        }
    }
    writeResultFile("meters.txt", lines);
    return true;
}

// Measures each tone into its channel's level store, a frame of 25 fps at a time from where
// the last one ended, round and round.
class ToneFeeder : public QObject {
public:
    ToneFeeder(UIManager& ui, const std::vector<std::string>& tones) : QObject(&ui), m_ui(ui)
    {
        for (const std::string& path : tones) {
            QFile file(QString::fromStdString(path));
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            m_tones.emplace_back(bytes.size() / int(sizeof(int16_t)));
            std::memcpy(m_tones.back().data(), bytes.constData(), m_tones.back().size() * sizeof(int16_t));
        }
        connect(&m_timer, &QTimer::timeout, this, &ToneFeeder::feed);
        m_timer.start(40);
    }

private:
    static constexpr size_t kFrameSamples = 48000 / 25 * 2;

    void feed()
    {
        for (size_t i = 0; i < m_tones.size() && i < m_ui.count(); ++i) {
            if (m_tones[i].size() < kFrameSamples)
                continue;
            const size_t start = m_position % (m_tones[i].size() - kFrameSamples + 1);
            m_ui.channel(i)->audioStats()->update(reinterpret_cast<const uint8_t*>(m_tones[i].data() + start),
                                                  uint32_t(kFrameSamples / 2), 2, 2);
        }
        m_position += kFrameSamples;
    }

    UIManager& m_ui;
    std::vector<std::vector<int16_t>> m_tones;
    size_t m_position = 0;
    QTimer m_timer;
};

} // namespace

void noteTheMetersOfEveryStrip(UIManager& ui, const std::vector<std::string>& tones)
{
    new ToneFeeder(ui, tones);
    auto* errors = new ReportedErrors(&ui);
    new Steps(ui, *errors,
              {
                  {"every strip shows a meter per audio channel, each measuring", [&ui] { return metersMeasuring(ui); },
                   [&ui] { return noteTheMeters(ui); }},
              },
              {});
}
