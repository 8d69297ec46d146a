#pragma once
// Where a still frame grabbed from the live input is saved: a folder template below the root
// of the chosen drive and a file-name template, filled in by the capture side, which writes
// the frame as a BMP file. The set-up view edits the live values, keeps them with save() on
// "save and close" and takes them back with revert() on "cancel".
//
// The stills go to the primary drive of a drive assignment of their own; its other choices
// and its changes are not the stills' concern and do not save the project by themselves.
//
// JSON form {"filepathTemplate", "filenameTemplate", "driveAssignments"}: an absent template
// stays as it is. An absent drive choice reads as an empty object, so an older project without
// it still loads the rest of its channel.

#include "settings/DriveAssignmentSettings.h"
#include "settings/JsonAttributes.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

class ImageCaptureSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString filenameTemplate READ filenameTemplate WRITE setFilenameTemplate NOTIFY filenameTemplateChanged)
    Q_PROPERTY(QString filepathTemplate READ filepathTemplate WRITE setFilepathTemplate NOTIFY filepathTemplateChanged)
    Q_PROPERTY(int currentColorSpace READ currentColorSpace WRITE setCurrentColorSpace NOTIFY
                   currentColorSpaceChanged)
    Q_PROPERTY(QObject* drives READ drives CONSTANT)
    Q_PROPERTY(DriveAssignmentSettings* driveAssignments READ driveAssignments CONSTANT)

public:
    enum ColorSpace { RGB = 0 };
    Q_ENUM(ColorSpace)

    // `drives` (not owned) may be none, as for an object QML creates: then no drive is offered.
    // The first drive offered is the one chosen at the start.
    explicit ImageCaptureSettings(QObject* parent = nullptr, DriveList* drives = nullptr);

    QString filenameTemplate() const { return m_filenameTemplate; }
    void setFilenameTemplate(const QString& text);
    QString filepathTemplate() const { return m_filepathTemplate; }
    void setFilepathTemplate(const QString& text);
    int currentColorSpace() const { return m_colorSpace; }
    void setCurrentColorSpace(int colorSpace);
    QObject* drives() const { return m_driveAssignments->primaryDrives(); }
    DriveAssignmentSettings* driveAssignments() const { return m_driveAssignments; }

    template <class V>
    void visitAttributes(V& v)
    {
        // An absent template falls back to the current one, so it stays as it is.
        v.accessorAttribute(
            "filepathTemplate", [this] { return m_filepathTemplate; },
            [this](const QString& text) { setFilepathTemplate(text); }, m_filepathTemplate);
        v.accessorAttribute(
            "filenameTemplate", [this] { return m_filenameTemplate; },
            [this](const QString& text) { setFilenameTemplate(text); }, m_filenameTemplate);
        v.attribute("driveAssignments", m_driveAssignments, QJsonObject());
    }

public slots:
    QString colorSpaceToString(int) const { return QStringLiteral("BMP"); }
    // Keeps the two templates as the pair revert() goes back to; emits nothing.
    void save();
    // Puts the kept pair back without a signal: the view that called it shows its own copy.
    void revert();
    // Both templates to "%P_%I_%C" and "\%P\%I\" through their setters.
    void resetToDefault();

signals:
    void filenameTemplateChanged();
    void filepathTemplateChanged();
    void currentColorSpaceChanged();
    void settingsChanged();

private:
    QString m_filenameTemplate;
    QString m_filepathTemplate;
    int m_colorSpace = RGB;
    QString m_savedFilenameTemplate;
    QString m_savedFilepathTemplate;
    DriveAssignmentSettings* m_driveAssignments;
};
