#pragma once
// What one encoder burns into the pictures it records: a master switch, the timecode source
// that goes with the burn-ins into the record parameters, and nine elements of fixed identity
// made with the object: six text elements (encoder timecode, system time and date, GPS, file
// name, frame number, user text) and three image elements (still image, image sequence, clip).
//
// A change of the master switch or of the timecode source is announced as settingsChanged
// right after its own signal; a change inside an element is not: the setup screen calls save()
// when it has written its edits back. The first four text elements' switches are also
// announced as tcChanged, sysTimeChanged, gpsChanged and fileNameChanged.
//
// JSON form {"enabled", "tcSource", then one object per element under its key}; every element
// object must be present. The legacy XML form is the channel's "burn_in" element.

#include "settings/EnumNameTables.h"
#include "settings/ImageBurnSettings.h"
#include "settings/JsonAttributes.h"
#include "settings/JsonCodeSetter.h"
#include "settings/TextBurnSettings.h"
#include "settings/TimecodeSourceMetaType.h"

#include <pugixml.hpp>

#include <QList>
#include <QObject>

#include <array>

class BurnInSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool tc READ tc NOTIFY tcChanged)
    Q_PROPERTY(bool sysTime READ sysTime NOTIFY sysTimeChanged)
    Q_PROPERTY(bool gps READ gps NOTIFY gpsChanged)
    Q_PROPERTY(bool fileName READ fileName NOTIFY fileNameChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(TimecodeSource tcSource READ tcSource WRITE setTcSource NOTIFY tcSourceChanged)

public:
    // The identity of an element: its labels and its key in the JSON form.
    struct Element {
        const char* name;
        const char* shortName;
        const char* key;
    };
    static constexpr std::array<Element, 6> kTextElements = {{
        {"encoder timecode", "encoder TC", "encoderTimecodeElement"},
        {"system time & date", "system time", "systemTimeAndDateElement"},
        {"GPS", "GPS", "GPSElement"},
        {"filename", "filename", "filenameElement"},
        {"frame number", "frame number", "frameNumberElement"},
        {"user text", "user text", "userTextElement"},
    }};
    static constexpr std::array<Element, 3> kImageElements = {{
        {"still image", "still image", "stillImage"},
        {"image sequence", "sequence", "imageSequence"},
        {"clip", "clip", "clip"},
    }};

    explicit BurnInSettings(QObject* parent = nullptr);

    bool tc() const { return m_text[0]->enabled(); }
    bool sysTime() const { return m_text[1]->enabled(); }
    bool gps() const { return m_text[2]->enabled(); }
    bool fileName() const { return m_text[3]->enabled(); }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    TimecodeSource tcSource() const { return m_tcSource; }
    void setTcSource(TimecodeSource source);

    // The switch and the source through the setters, then every element from the element at
    // the same place in `other`.
    void copyFrom(const BurnInSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        v.accessorAttribute(
            "enabled", [this] { return m_enabled; }, [this](bool on) { setEnabled(on); }, false);
        v.optionalAttribute("tcSource",
                            codeThroughSetter([this] { return m_tcSource; },
                                              [this](int32_t code) { setTcSource(TimecodeSource(code)); },
                                              timecodeSourceNames));
        for (size_t k = 0; k < m_text.size(); ++k)
            v.attribute(kTextElements[k].key, m_text[k], QJsonValue());
        for (size_t k = 0; k < m_images.size(); ++k)
            v.attribute(kImageElements[k].key, m_images[k], QJsonValue());
    }

    // The channel's "burn_in" element; an element whose child is missing stays as it is, an
    // unknown timecode source reads as 0.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

public slots:
    // The six text elements in their fixed order, as a new list on each call.
    QList<QObject*> textBurnModel() const;
    // Always empty: the image elements are reached through their own slots only.
    QList<QObject*> imageBurnModel() const { return {}; }
    TextBurnSettings* encoderTimecodeElement() const { return m_text[0]; }
    TextBurnSettings* systemTimeAndDateElement() const { return m_text[1]; }
    TextBurnSettings* GPSElement() const { return m_text[2]; }
    TextBurnSettings* filenameElement() const { return m_text[3]; }
    TextBurnSettings* frameNumberElement() const { return m_text[4]; }
    TextBurnSettings* userTextElement() const { return m_text[5]; }
    ImageBurnSettings* stillImage() const { return m_images[0]; }
    ImageBurnSettings* imageSequence() const { return m_images[1]; }
    ImageBurnSettings* clip() const { return m_images[2]; }
    void save() { emit settingsChanged(); }

signals:
    void settingsChanged();
    void tcChanged();
    void sysTimeChanged();
    void gpsChanged();
    void fileNameChanged();
    void enabledChanged();
    void tcSourceChanged();

private:
    bool m_enabled = false;
    TimecodeSource m_tcSource = TimecodeSourceSdi;
    // Children of this object, made in the constructor and never replaced.
    std::array<TextBurnSettings*, kTextElements.size()> m_text{};
    std::array<ImageBurnSettings*, kImageElements.size()> m_images{};
};
