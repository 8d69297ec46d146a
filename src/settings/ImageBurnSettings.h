#pragma once
// An image element burnt into the recorded pictures: a still image, an image sequence or a
// clip, named by its file path. JSON form {"enabled", "position", "safe", "filePath"}; an
// absent path reads as empty.

#include "settings/BurnSettings.h"

#include <pugixml.hpp>

#include <QString>

class ImageBurnSettings : public BurnSettings {
    Q_OBJECT
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY filePathChanged)

public:
    // The form QML's type registration needs: an element without labels.
    explicit ImageBurnSettings(QObject* parent = nullptr) : ImageBurnSettings(QString(), QString(), parent) {}
    ImageBurnSettings(const QString& name, const QString& shortName, QObject* parent)
        : BurnSettings(name, shortName, parent)
    {
    }

    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path);

    // Every value but the labels, through the setters.
    void copyFrom(const ImageBurnSettings& other);

    template <class V>
    void visitAttributes(V& v)
    {
        visitElementAttributes(v);
        v.accessorAttribute(
            "filePath", [this] { return m_filePath; }, [this](const QString& path) { setFilePath(path); },
            QString());
    }

    // The element's node in the legacy XML form; a null node changes nothing.
    void readXml(pugi::xml_node element);
    void writeXml(pugi::xml_node element) const;

signals:
    void filePathChanged();

private:
    QString m_filePath;
};
