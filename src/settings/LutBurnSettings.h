#pragma once
// Whether an encoder burns a colour look-up table into the video it records, and which file.
// One object per encoder of a channel; the capture side reads both when it prepares a
// recording. JSON form {"enabled": false, "file": "C:/luts/a.cube"}: an absent key switches the
// burn off or clears the file, whatever was set before.

#include "settings/JsonAttributes.h"

#include <pugixml.hpp>

#include <QObject>
#include <QString>

#include <string>

class LutBurnSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString file READ file WRITE assignFile NOTIFY settingsChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY settingsChanged)

public:
    explicit LutBurnSettings(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString file() const { return QString::fromStdString(m_file); }
    // The part after the last "/" or "\": stored paths keep the drive-letter form.
    QString fileName() const;

    template <class V>
    void visitAttributes(V& v)
    {
        v.propertyAttribute("enabled", false);
        v.propertyAttribute("file", "");
    }

    // The channel's "lut_burn" element: attribute "enabled" and the path as its text.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

public slots:
    // The interface hands the LUT file chooser's answer here.
    void assignFile(const QString& file);

signals:
    void settingsChanged();

private:
    bool m_enabled = false;
    std::string m_file;
};
