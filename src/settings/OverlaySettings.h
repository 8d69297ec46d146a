#pragma once
// The preview guides of one channel: one aspect frame, letterbox, safe area and grid part
// (OverlayData.h). The object owns one part of each kind, made with it; QML may put another
// part of the same kind in its place (the set-up pages' preview binds its own parts), and a
// null part, or the destruction of the part in place, makes the own part current again. Every
// operation below works on the current parts, and every change of one is announced by the
// part and once more by settingsChanged.
//
// The set-up pages keep a backup with copyFrom and restore it with copyFrom on cancel; the
// channel settings save the object in the project's JSON ("overlay") and legacy XML
// ("preview_overlay") forms; the pages save it to, and load it from, an overlay settings file
// whose top element is "tessaray" with the XML form under "overlays".
//
// Both readers read into a fresh object with the class defaults and then copy it in, so what
// the input does not hold, or holds out of range, comes out at the class default, and the
// object announces the read once.

#include "settings/JsonAttributes.h"
#include "settings/OverlayData.h"

#include <pugixml.hpp>

#include <QJsonObject>
#include <QObject>
#include <QString>

class OverlaySettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(AspectOverlayData* aspect READ aspect WRITE setAspect NOTIFY settingsChanged)
    Q_PROPERTY(LetterboxOverlayData* letterbox READ letterbox WRITE setLetterbox NOTIFY settingsChanged)
    Q_PROPERTY(SafeOverlayData* safe READ safe WRITE setSafe NOTIFY settingsChanged)
    Q_PROPERTY(GridOverlayData* grid READ grid WRITE setGrid NOTIFY settingsChanged)

public:
    explicit OverlaySettings(QObject* parent = nullptr);

    AspectOverlayData* aspect() const { return m_aspect; }
    LetterboxOverlayData* letterbox() const { return m_letterbox; }
    SafeOverlayData* safe() const { return m_safe; }
    GridOverlayData* grid() const { return m_grid; }
    // Null stands for the own part of that kind.
    void setAspect(AspectOverlayData* part);
    void setLetterbox(LetterboxOverlayData* part);
    void setSafe(SafeOverlayData* part);
    void setGrid(GridOverlayData* part);

    template <class V>
    void visitAttributes(V& v)
    {
        v.attribute("aspect", m_aspect, QJsonObject());
        v.attribute("letterbox", m_letterbox, QJsonObject());
        v.attribute("safe", m_safe, QJsonObject());
        v.attribute("grid", m_grid, QJsonObject());
    }
    // The JSON converters the attribute lists use for this kind (as list models bring theirs):
    // the writer runs the list above, the reader runs it on a fresh object, which is then
    // copied in whether or not the reading succeeded; a value that is no JSON object reads
    // nothing and so gives every part its defaults.
    bool writeJson(QJsonValue& out, QStringList& errors) const;
    bool readJson(const QJsonValue& in, QStringList& errors);

    // The XML form under `parent`: "aspect" (with "letterbox"), "safe" and "grid". A missing
    // element reads as one without attributes or children: its part off, opacity 0, an
    // invalid colour; the aspect and grid values, which refuse 0, keep their defaults.
    void readXml(pugi::xml_node parent);
    void writeXml(pugi::xml_node parent) const;

public slots:
    // Takes every writable value of `other`'s current parts into this object's current parts,
    // each through its write rule, then announces settingsChanged once, changed or not. No
    // object copies nothing and announces nothing.
    void copyFrom(OverlaySettings* other);
    // Saves the guides to an overlay settings file, atomically; false (and logged) when the
    // file cannot be written.
    bool saveOverlaySettings(const QString& file);
    // Loads the guides from an overlay settings file. A file that cannot be read, is no XML or
    // holds no "tessaray"/"overlays" element is logged and changes nothing (false).
    bool loadOverlaySettings(const QString& file);

signals:
    void settingsChanged();

private:
    template <class Part>
    using PartSetter = void (OverlaySettings::*)(Part*);
    template <class Part>
    void replacePart(Part*& current, Part* own, Part* part, PartSetter<Part> set);
    // Relays the part's changes; a part that is not our own is let go when it is destroyed.
    template <class Part>
    void attach(Part* part, Part* own, PartSetter<Part> set);
    void detachCurrentParts();
    void attachCurrentParts();

    AspectOverlayData* m_ownAspect;
    LetterboxOverlayData* m_ownLetterbox;
    SafeOverlayData* m_ownSafe;
    GridOverlayData* m_ownGrid;
    AspectOverlayData* m_aspect;
    LetterboxOverlayData* m_letterbox;
    SafeOverlayData* m_safe;
    GridOverlayData* m_grid;
};
