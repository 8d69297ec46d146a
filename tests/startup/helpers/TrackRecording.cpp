/*
 * Switches the KML track on for the first encoder, then asks every ten milliseconds whether the
 * receiver is open with a fix, and hands over to the take series once it is.
 */
#include "TrackRecording.h"

#include "TakeSeries.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"
#include "utils/GpsPosition.h"

#include <QTimer>

namespace {

bool fixed(const UIManager& ui)
{
    return ui.garmin() && gpsPosition().fix != 0;
}

} // namespace

void recordATrackFromTheFirstStrip(UIManager& ui)
{
    if (ChannelUIManager* channel = ui.channel(0)) {
        EncodeSettings* encoder = channel->projectSettingsObject()->encode(0);
        encoder->setWriteKMLModeBool(true);
        encoder->setKMLInterval(1);
    }
    // The receiver's thread may not have opened it yet: the take starts once it has.
    auto* poll = new QTimer(&ui);
    QObject::connect(poll, &QTimer::timeout, &ui, [&ui, poll] {
        if (!fixed(ui))
            return;
        // Stopped before the take is set up, so that it is set up once; deleteLater because the
        // timer is still emitting.
        poll->stop();
        poll->deleteLater();
        recordTakesFromTheFirstStrip(ui, 1);
    });
    poll->start(10);
}
