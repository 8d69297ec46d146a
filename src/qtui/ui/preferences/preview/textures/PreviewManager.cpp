/*
 * Holds the picture options of a preview and signals when one of them changes. Flips and aspect
 * ratio emit dataChanged directly; table changes emit lutChanged, which the constructor chains to
 * dataChanged, so a listener to dataChanged hears of both. The file path and the table object are
 * stored separately: openLutPreviewFile records the path, setLut the table.
 */
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"

#include "filter/LUTProcessor.h"
#include "qtui/ui/QmlModule.h"

#include <QFileInfo>

PreviewManager::PreviewManager(QObject* parent) : QObject(parent)
{
    connect(this, &PreviewManager::lutChanged, this, &PreviewManager::dataChanged);
}

PreviewManager::~PreviewManager() = default;

QString PreviewManager::lutFileName() const
{
    return QFileInfo(m_lutPath).fileName();
}

std::shared_ptr<LUTProcessor> PreviewManager::lut() const
{
    // Null is also possible while the switch is on, as long as setLut has supplied no table.
    return m_lutEnabled ? m_lut : nullptr;
}

void PreviewManager::setFlipH(bool flip)
{
    if (flip == m_flipH)
        return;
    m_flipH = flip;
    emit dataChanged();
}

void PreviewManager::setFlipV(bool flip)
{
    if (flip == m_flipV)
        return;
    m_flipV = flip;
    emit dataChanged();
}

void PreviewManager::setLutEnabled(bool enabled)
{
    if (enabled == m_lutEnabled)
        return;
    m_lutEnabled = enabled;
    emit lutChanged();
}

void PreviewManager::setForceAspectRatio(double ratio)
{
    if (ratio == m_forceAspectRatio)
        return;
    m_forceAspectRatio = ratio;
    emit dataChanged();
}

void PreviewManager::setLut(std::shared_ptr<LUTProcessor> lut)
{
    // Pointers are compared, not contents: a table altered in place and passed again signals
    // nothing.
    if (lut == m_lut)
        return;
    m_lut = std::move(lut);
    m_lutEnabled = true;
    emit lutChanged();
}

void PreviewManager::openLutPreviewFile(const QString& filename)
{
    // isFile is false for an empty path and for a directory too; both leave the chosen file and
    // the switch as they were.
    if (!QFileInfo(filename).isFile()) {
        emit lutFileDontSelected();
        return;
    }
    if (filename == m_lutPath)
        return;
    m_lutPath = filename;
    m_lutEnabled = true;
    emit lutChanged();
}

void PreviewManager::updateAspectRatio(const QString& aspectRatio)
{
    if (aspectRatio == QLatin1String("16x9"))
        setForceAspectRatio(1.7777777777777777);
    else if (aspectRatio == QLatin1String("4x3"))
        setForceAspectRatio(1.3333333333333333);
    else if (aspectRatio == QLatin1String("0"))
        setForceAspectRatio(0);
    else
        setForceAspectRatio(2.35);
}

void PreviewManager::registerQmlType(const QmlModule& module)
{
    module.creatable<PreviewManager>("PreviewManager");
}
