// The UI manager's answers to the video cards' overheating guards.

#include "qtui/UIManager.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/record/ChannelCaptureSide.h"

void UIManager::showPanicOverheatingMessage()
{
    // Which channels a card feeds is not known here, so every take stops, a paused one too;
    // each on its own and at once, since a staggered gang would keep some recording a while.
    QStringList stopped;
    for (ChannelUIManager* channel : m_channels) {
        ChannelCaptureSide* capture = channel->readOnly() ? nullptr : channel->captureSide();
        if (!capture || !(capture->isRecording() || capture->isRecPaused()))
            continue;
        capture->stopRecord(true);
        stopped << QString::number(channel->number() + 1);
    }
    const QString channels = stopped.join(QStringLiteral(", "));
    QString message = tr("A video card has overheated!");
    if (stopped.isEmpty()) {
        TSY_LOG("Overheating: a video card is past its temperature limit, no channel records");
    } else {
        TSY_LOG("Overheating: a video card is past its temperature limit, recording stopped on channel(s) %s",
                channels.toUtf8().constData());
        message += QLatin1Char('\n') + tr("Recording was stopped on channel(s) %1.").arg(channels);
    }
    systemError(message);
    m_popupNotifier->showErrorMessage(message);
}

void UIManager::showOverheatingMessage()
{
    const QString message = tr("Warning! A video card's fan has stopped; the card may overheat.");
    systemWarning(message);
    // The guard repeats this every minute while the fan stands: one box waits at a time.
    if (m_overheatingWarning)
        return;
    m_overheatingWarning = new PopupBox(PopupBox::TYPE_NOTICE, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE);
    m_popupNotifier->addPopup(m_overheatingWarning);
}
