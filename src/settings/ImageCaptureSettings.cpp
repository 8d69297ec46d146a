/*
 * Keeps two name templates twice, as a live pair and a saved pair. The setters and
 * resetToDefault() change the live pair and signal it, save() copies live to saved, and revert()
 * copies saved to live.
 */
#include "settings/ImageCaptureSettings.h"

#include "settings/StoreAndNotify.h"
#include "utils/NameTemplate.h"

// Members are initialised in declaration order, so the live templates must stay declared before
// the saved ones that copy them.
ImageCaptureSettings::ImageCaptureSettings(QObject* parent, DriveList* drives)
    : QObject(parent), m_filenameTemplate(defaultImageFileNameTemplate()),
      m_filepathTemplate(defaultImagePathTemplate()), m_savedFilenameTemplate(m_filenameTemplate),
      m_savedFilepathTemplate(m_filepathTemplate), m_driveAssignments(new DriveAssignmentSettings(this, drives))
{
    // The list is empty when no drives are offered, and front() on an empty list is undefined.
    if (!m_driveAssignments->supportedPrimaryDrives().empty())
        m_driveAssignments->setActivePrimaryDrive(m_driveAssignments->supportedPrimaryDrives().front());
    connect(this, &ImageCaptureSettings::filenameTemplateChanged, this, &ImageCaptureSettings::settingsChanged);
    connect(this, &ImageCaptureSettings::filepathTemplateChanged, this, &ImageCaptureSettings::settingsChanged);
}

void ImageCaptureSettings::setFilenameTemplate(const QString& text)
{
    storeAndNotify(this, m_filenameTemplate, text, &ImageCaptureSettings::filenameTemplateChanged);
}

void ImageCaptureSettings::setFilepathTemplate(const QString& text)
{
    storeAndNotify(this, m_filepathTemplate, text, &ImageCaptureSettings::filepathTemplateChanged);
}

void ImageCaptureSettings::setCurrentColorSpace(int colorSpace)
{
    storeAndNotify(this, m_colorSpace, colorSpace, &ImageCaptureSettings::currentColorSpaceChanged);
}

void ImageCaptureSettings::save()
{
    m_savedFilenameTemplate = m_filenameTemplate;
    m_savedFilepathTemplate = m_filepathTemplate;
}

void ImageCaptureSettings::revert()
{
    m_filenameTemplate = m_savedFilenameTemplate;
    m_filepathTemplate = m_savedFilepathTemplate;
}

void ImageCaptureSettings::resetToDefault()
{
    // Only the live pair is reset, so a revert() afterwards still brings back the last saved
    // templates.
    setFilenameTemplate(defaultImageFileNameTemplate());
    setFilepathTemplate(defaultImagePathTemplate());
}
