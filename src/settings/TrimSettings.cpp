/*
 * Keeps the target path, error text, progress and done flag of a trim. The setters hand their
 * field and signal to storeAndNotify; progress has its own test, and the source's extension is put
 * on the target directly. Name and folder are not stored but cut from the trimmed target at each
 * call, so they follow it.
 */
#include "settings/TrimSettings.h"

#include "settings/StoreAndNotify.h"
#include "utils/PathHelpers.h"

#include <cmath>

namespace {

std::string trimmedText(const QString& text)
{
    std::string trimmed = text.toStdString();
    trimString(trimmed);
    return trimmed;
}

} // namespace

TrimSettings::TrimSettings(QObject* parent) : QObject(parent) {}

QString TrimSettings::name() const
{
    return QString::fromStdString(getFileName(trimmedText(m_filePath)));
}

QString TrimSettings::path() const
{
    return QString::fromStdString(getDirectory(trimmedText(m_filePath), false, true));
}

void TrimSettings::setFilePath(const QString& path)
{
    storeAndNotify(this, m_filePath, path, &TrimSettings::fileChanged);
}

void TrimSettings::setNewFile(bool newFile)
{
    storeAndNotify(this, m_newFile, newFile, &TrimSettings::newFileChanged);
}

void TrimSettings::setError(const QString& error)
{
    storeAndNotify(this, m_error, error, &TrimSettings::errorChanged);
}

void TrimSettings::setDone(bool done)
{
    storeAndNotify(this, m_done, done, &TrimSettings::doneChanged);
}

void TrimSettings::onProgressChanged(double progress)
{
    // NaN equals nothing, itself included, so the equality test alone would store it and announce
    // it again each time it arrived.
    if (std::isnan(progress) || progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void TrimSettings::setSourceFile(const QString& source)
{
    if (m_filePath.isEmpty())
        return;
    const std::string extension = getFileExtension(trimmedText(source));
    std::string target = trimmedText(m_filePath);
    // Trailing separators go first, so that the extension is looked for in the file's name
    // and never in a folder's.
    normalizePath(target, {.stripTrailingSeparators = true});
    // For a source "a.mxf" the target "/out/clip.mov" becomes "/out/clip.mxf"; a source without an
    // extension leaves the target without one too.
    if (getFileExtension(target) != extension) {
        removeFileExtension(target);
        if (!extension.empty())
            addFileExtension(target, extension);
    }
    m_filePath = QString::fromStdString(target);
}
