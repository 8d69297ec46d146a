/*
 * Builds channel tab titles on demand instead of storing them. The title() overrides read the
 * channel's current names or number at each call, and the channel's rename signals are passed on
 * as titleChanged so that a view knows to ask again. The fixed tabs instead hand their text and
 * page to FixedTab once, at construction.
 */
#include "qtui/ui/channel/PreferenceTabs.h"

#include "qtui/ui/QmlModule.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EncodeSettings.h"
#include "settings/ProjectSettings.h"

#include <QCoreApplication>

ChannelTab::ChannelTab(ChannelUIManager* channel, QObject* parent)
    : Tab(parent)
    , m_channel(channel)
{
    connect(channel, &ChannelUIManager::inputNameChanged, this, &Tab::titleChanged);
}

QString ChannelTab::prefix() const
{
    const QString name = m_channel->channelSettings()->inputName();
    // With the input name "CAM" this is "CAM\n", which puts "overview" on a second line; an empty
    // name leaves no blank first line.
    return name.isEmpty() ? QString() : name + QLatin1Char('\n');
}

QString OverviewTab::title() const { return prefix() + QCoreApplication::translate("OverviewTab", "overview"); }

QString InputTab::title() const { return prefix() + QCoreApplication::translate("InputTab", "input"); }

EncodeTab::EncodeTab(ChannelUIManager* channel, int index, QObject* parent)
    : ChannelTab(channel, parent)
    , m_index(index)
{
    // Comes on top of the input name connection made by ChannelTab, since this title holds both
    // names.
    connect(channel, &ChannelUIManager::encoderNameChanged, this, &Tab::titleChanged);
}

// A tab past the project's encoders (the project being swapped) shows the prefix alone.
QString EncodeTab::title() const
{
    const EncodeSettings* encoder = channel()->projectSettingsObject()->encode(size_t(m_index));
    return prefix() + (encoder ? encoder->name() : QString());
}

void EncodeTab::registerQmlType(const QmlModule& module) { module.uncreatable<EncodeTab>("EncodeTab"); }

// QT_TRANSLATE_NOOP marks the text for translation but passes it on untranslated.
TCTab::TCTab(QObject* parent)
    : FixedTab("TCTab", QT_TRANSLATE_NOOP("TCTab", "TC & auto-\nmation"), Translated, "TC.qml", parent)
{
}

PrefsTab::PrefsTab(QObject* parent)
    : FixedTab("PrefsTab", QT_TRANSLATE_NOOP("PrefsTab", "prefs"), Translated, "Prefs.qml", parent)
{
}

SignalGeneratorTab::SignalGeneratorTab(ChannelUIManager* channel, QObject* parent)
    : Tab(parent)
    , m_channel(channel)
{
    connect(channel, &ChannelUIManager::inputNameChanged, this, &Tab::titleChanged);
}

QString SignalGeneratorTab::title() const
{
    // number() counts from 0, so channel 0 reads V1.
    return QCoreApplication::translate("SignalGeneratorTab", "V%1 signal\n generator").arg(m_channel->number() + 1);
}
