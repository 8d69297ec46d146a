/*
 * Turns an enum value into the caption a page shows, through constant tables that pair values with
 * text. A setter stores the new value and signals when storeChanged reports a change; title()
 * later looks the stored value up, so no caption is kept between calls. The first three classes
 * pass the text through their own tr(), while the two master clock classes return it as written. A
 * table and the class that reads it must agree on the enum, and the translated ones on the context
 * name too.
 */
#include "qtui/ProxyCaptions.h"

#include "qtui/ProxyValue.h"
#include "qtui/ui/QmlModule.h"

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction and leaves the plain literal here; tr()
// does the lookup later. Its first argument must equal the class name, as that is the context tr()
// searches.
constexpr ProxyCaption kDeviceSources[] = {
    {DeviceSourceSony, QT_TRANSLATE_NOOP("ProxyDeviceSource", "Sony")},
    {DeviceSourcePanasonic, QT_TRANSLATE_NOOP("ProxyDeviceSource", "Panasonic")},
    {DeviceSourceRed, QT_TRANSLATE_NOOP("ProxyDeviceSource", "Red")},
    {DeviceSourceArri, QT_TRANSLATE_NOOP("ProxyDeviceSource", "Arri/Sony")},
    {DeviceSourceCanon, QT_TRANSLATE_NOOP("ProxyDeviceSource", "Canon")},
};

// The line breaks belong to the source text that tr() looks up, so moving one leaves its existing
// translation unmatched and the caption untranslated.
constexpr ProxyCaption kGenTimecodeTypes[] = {
    {GenTimecodeFreeRun, QT_TRANSLATE_NOOP("ProxyGenTimecodeType", "free run")},
    {GenTimecodeRecRun, QT_TRANSLATE_NOOP("ProxyGenTimecodeType", "rec run")},
    {GenTimecodePerTake, QT_TRANSLATE_NOOP("ProxyGenTimecodeType", "per take")},
    {GenTimecodeTelecine, QT_TRANSLATE_NOOP("ProxyGenTimecodeType", "Capture Delay:\nSpirit Telecine, Clipster")},
    {GenTimecodeAvid, QT_TRANSLATE_NOOP("ProxyGenTimecodeType", "Capture Delay:\nAvid MC, Premiere, FCP7, etc")},
};

constexpr ProxyCaption kGenTimecodeSources[] = {
    {GenTimecodeSourceLocal, QT_TRANSLATE_NOOP("ProxyGenTimecodeSource", "local\nsystem time")},
    {GenTimecodeSourceUtc, QT_TRANSLATE_NOOP("ProxyGenTimecodeSource", "UTC\nsystem time")},
    {GenTimecodeSourceMasterClock, QT_TRANSLATE_NOOP("ProxyGenTimecodeSource", "master clock")},
    {GenTimecodeSourcePreset, QT_TRANSLATE_NOOP("ProxyGenTimecodeSource", "preset")},
};

// These carry no translation mark, as title() does not pass them to tr(). A new mode needs a row
// here and in kDeviceModeShortTitles, which holds the one-line forms.
constexpr ProxyCaption kDeviceModeTitles[] = {
    {MasterClockLtcReader, "LTC\nreader"},
    {MasterClockLtcGenerator, "LTC jam-sync\ngenerator"},
    {MasterClockIrigReader, "IRIG\nreader"},
    {MasterClockIrigGenerator, "IRIG\ngenerator"},
};

constexpr ProxyCaption kDeviceModeShortTitles[] = {
    {MasterClockLtcReader, "LTC reader"},
    {MasterClockLtcGenerator, "LTC gen"},
    {MasterClockIrigReader, "IRIG-B"},
    {MasterClockIrigGenerator, "IRIG gen"},
};

constexpr ProxyCaption kGenModeTitles[] = {
    {MasterClockExtJamSync, "ext jam sync"},
    {MasterClockPreset, "preset"},
};

// A caption translated in the proxy's own context; empty for a value the table lacks.
template <class Proxy>
QString translatedCaption(std::span<const ProxyCaption> table, int value)
{
    // The value is a plain int, so the compiler does not notice a table that belongs to another
    // enum.
    const char* text = captionOf(table, value);
    return text ? Proxy::tr(text) : QString();
}

// No null test is needed: QString::fromUtf8() turns a null pointer into a null string, so a value
// without a row gives an empty caption.
QString plainCaption(std::span<const ProxyCaption> table, int value)
{
    return QString::fromUtf8(captionOf(table, value));
}

} // namespace

ProxyDeviceSource::ProxyDeviceSource(QObject* parent) : QObject(parent) {}

void ProxyDeviceSource::setSource(DeviceSource source)
{
    if (storeChanged(m_source, source))
        emit sourceChanged();
}

QString ProxyDeviceSource::title() const { return translatedCaption<ProxyDeviceSource>(kDeviceSources, m_source); }

void ProxyDeviceSource::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyDeviceSource>("ProxyDeviceSource");
}

ProxyGenTimecodeType::ProxyGenTimecodeType(QObject* parent) : QObject(parent) {}

void ProxyGenTimecodeType::setType(GenTimecodeType type)
{
    if (storeChanged(m_type, type))
        emit typeChanged();
}

QString ProxyGenTimecodeType::title() const
{
    return translatedCaption<ProxyGenTimecodeType>(kGenTimecodeTypes, m_type);
}

void ProxyGenTimecodeType::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyGenTimecodeType>("ProxyGenTimecodeType");
}

ProxyGenTimecodeSource::ProxyGenTimecodeSource(QObject* parent) : QObject(parent) {}

void ProxyGenTimecodeSource::setSource(GenTimecodeSource source)
{
    if (storeChanged(m_source, source))
        emit sourceChanged();
}

QString ProxyGenTimecodeSource::title() const
{
    return translatedCaption<ProxyGenTimecodeSource>(kGenTimecodeSources, m_source);
}

void ProxyGenTimecodeSource::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyGenTimecodeSource>("ProxyGenTimecodeSource");
}

ProxyMasterClockDeviceMode::ProxyMasterClockDeviceMode(QObject* parent) : QObject(parent) {}

void ProxyMasterClockDeviceMode::setMode(MasterClockDeviceMode mode)
{
    if (storeChanged(m_mode, mode))
        emit modeChanged();
}

QString ProxyMasterClockDeviceMode::title() const { return plainCaption(kDeviceModeTitles, m_mode); }

// MasterClockIrigReader gives "IRIG-B" here, but "IRIG" and "reader" on two lines from title().
QString ProxyMasterClockDeviceMode::shortTitle() const { return plainCaption(kDeviceModeShortTitles, m_mode); }

void ProxyMasterClockDeviceMode::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyMasterClockDeviceMode>("ProxyMasterClockDeviceMode");
}

ProxyMasterClockGenMode::ProxyMasterClockGenMode(QObject* parent) : QObject(parent) {}

void ProxyMasterClockGenMode::setMode(MasterClockGenMode mode)
{
    if (storeChanged(m_mode, mode))
        emit modeChanged();
}

QString ProxyMasterClockGenMode::title() const { return plainCaption(kGenModeTitles, m_mode); }

void ProxyMasterClockGenMode::registerQmlType(const QmlModule& module)
{
    module.creatable<ProxyMasterClockGenMode>("ProxyMasterClockGenMode");
}
