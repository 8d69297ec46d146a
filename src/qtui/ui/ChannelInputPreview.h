#pragma once
// The record side of a channel that watches its input without recording: loading runs the
// input source with the test signal into its own receiver and publishes the input's format and
// the running timecode of its newest frame; unloading stops and closes the source. The
// timecode reaches the GUI thread through an atomic word that a GUI-side timer reads; nothing
// here is called from the input's delivery thread. It records nothing and drives no card
// output, so the record-only requests leave it as it is.

#include "qtui/ui/ChannelCaptureSide.h"
#include "qtui/ui/ChannelInputWatch.h"

#include <QObject>
#include <QString>
#include <QTimer>

class TessarayInputSrc;

class ChannelInputPreview : public QObject, public ChannelCaptureSide {
    Q_OBJECT

public:
    // `source` is not owned and outlives this object.
    ChannelInputPreview(TessarayInputSrc* source, int channel, QObject* parent);
    ~ChannelInputPreview() override;

    // "1080i 59.94" and the like; empty while not loaded.
    QString inputFormat() const { return m_inputFormat; }
    // The newest frame's timecode, "--:--:--:--" before the first frame.
    QString timecode() const { return m_timecode; }

    void load(const QString& filename, const QString& tapeId) override;
    void unload() override;
    bool isLoaded() const override { return m_running; }
    void openOutput() override {}
    void closeOutput() override {}
    bool isRecording() const override { return false; }
    bool isRecPaused() const override { return false; }
    bool isInsertMode() const override { return false; }
    bool isSeekInFileMode() const override { return false; }
    void setPreviewMode(PreviewMode) override {}
    void updateInsertSettings() override {}
    void enableAudioPlaythrough() override {}
    void disableAudioPlaythrough() override {}
    bool isCharacterOverlayEnabled() const override { return false; }
    void setCharacterOverlayEnabled(bool) override {}

signals:
    void inputFormatChanged();
    void timecodeChanged();
    // The source came up: it may now report stereo 3D.
    void started();

private:
    void showTimecode();
    void setInputFormat(const QString& format);

    TessarayInputSrc* m_source;
    int m_channel;
    bool m_running = false;
    ChannelInputWatch m_watch;
    QTimer m_timecodeTimer;
    QString m_inputFormat;
    QString m_timecode;
};
