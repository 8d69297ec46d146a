#pragma once
// The tabs of a channel's preferences, other than the conversion tab. The overview, input and
// encode tabs start their titles with the channel's input name and a line break when the channel
// has one, so that the operator sees whose settings are open; their titles follow a rename of the
// input (and of the encoder, for an encode tab). The channel outlives its tabs, which it owns
// through its tab manager.

#include "qtui/ui/models/Tab.h"

class ChannelUIManager;

struct QmlModule;

// A tab whose title is the channel's prefix and a text of its own.
class ChannelTab : public Tab {
    Q_OBJECT

public:
    ChannelTab(ChannelUIManager* channel, QObject* parent);

protected:
    // The input name and a line break; empty without an input name.
    QString prefix() const;
    const ChannelUIManager* channel() const { return m_channel; }

private:
    ChannelUIManager* m_channel;
};

class OverviewTab : public ChannelTab {
    Q_OBJECT

public:
    using ChannelTab::ChannelTab;
    QString title() const override;
    QString source() const override { return QStringLiteral("Overview.qml"); }
};

class InputTab : public ChannelTab {
    Q_OBJECT

public:
    using ChannelTab::ChannelTab;
    QString title() const override;
    QString source() const override { return QStringLiteral("Input.qml"); }
};

// The settings of one encoder of the channel's project; 0 is the master encoder.
class EncodeTab : public ChannelTab {
    Q_OBJECT
    Q_PROPERTY(int index READ index CONSTANT)

public:
    EncodeTab(ChannelUIManager* channel, int index, QObject* parent);
    QString title() const override;
    QString source() const override { return QStringLiteral("Encode.qml"); }
    int index() const { return m_index; }

    static void registerQmlType(const QmlModule& module);

private:
    const int m_index;
};

class TCTab : public FixedTab {
    Q_OBJECT

public:
    explicit TCTab(QObject* parent);
};

class PrefsTab : public FixedTab {
    Q_OBJECT

public:
    explicit PrefsTab(QObject* parent);
};

// Named after the channel's video number, counted from 1.
class SignalGeneratorTab : public Tab {
    Q_OBJECT

public:
    SignalGeneratorTab(ChannelUIManager* channel, QObject* parent);
    QString title() const override;
    QString source() const override { return QStringLiteral("SignalGenerator.qml"); }

private:
    ChannelUIManager* m_channel;
};
