#pragma once
// One element burnt into the pictures an encoder records: whether it is on, where it sits
// (a corner, the middle of an edge or the centre of the safe area) and how large that safe
// area is, in percent of the picture. Its long and short labels are fixed when it is made.
// The text and image elements (TextBurnSettings, ImageBurnSettings) add what they show.

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

class BurnSettings : public QObject {
    Q_OBJECT
public:
    // Any integer can be stored (the renderer puts an unknown place at the picture's top-left
    // corner); only 0 to 8 have a name in the saved form.
    enum QmlPosition : int {
        QmlTopLeft = 0,
        QmlTop = 1,
        QmlTopRight = 2,
        QmlLeft = 3,
        QmlCenter = 4,
        QmlRight = 5,
        QmlBottomLeft = 6,
        QmlBottom = 7,
        QmlBottomRight = 8,
    };
    Q_ENUM(QmlPosition)

private:
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QmlPosition position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int safe READ safe WRITE setSafe NOTIFY safeChanged)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString shortName READ shortName CONSTANT)

public:
    static constexpr int MinSafe = 80;
    static constexpr int MaxSafe = 99;

    BurnSettings(const QString& name, const QString& shortName, QObject* parent);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QmlPosition position() const { return m_position; }
    void setPosition(int position);
    int safe() const { return m_safe; }
    // Only 80 to 99 are taken; any other value is ignored without a signal.
    void setSafe(int percent);
    const QString& name() const { return m_name; }
    const QString& shortName() const { return m_shortName; }

signals:
    void enabledChanged();
    void positionChanged();
    void safeChanged();

protected:
    // The attributes every element's JSON object starts with. An absent "safe" reads as 0,
    // which the setter refuses, so the value stays.
    template <class V>
    void visitElementAttributes(V& v)
    {
        v.accessorAttribute(
            "enabled", [this] { return m_enabled; }, [this](bool on) { setEnabled(on); }, false);
        v.accessorAttribute(
            "position", [this] { return m_position; }, [this](QmlPosition place) { setPosition(place); },
            QmlTopLeft);
        v.accessorAttribute(
            "safe", [this] { return m_safe; }, [this](int32_t percent) { setSafe(percent); }, 0);
    }

private:
    const QString m_name;
    const QString m_shortName;
    bool m_enabled = false;
    QmlPosition m_position = QmlTopLeft;
    int m_safe = 95;
};

// A position by its name ("TopLeft" ... "BottomRight"), compared exactly, letter case
// included; a value outside 0 to 8 has no name and cannot be written.
bool toJsonValue(QJsonValue& out, BurnSettings::QmlPosition position, QStringList& errors);
bool fromJsonValue(const QJsonValue& in, BurnSettings::QmlPosition& position, QStringList& errors);
