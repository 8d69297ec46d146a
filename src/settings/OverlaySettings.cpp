#include "settings/OverlaySettings.h"

OverlaySettings::OverlaySettings(QObject* parent)
    : QObject(parent), m_ownAspect(new AspectOverlayData(this)), m_ownLetterbox(new LetterboxOverlayData(this)),
      m_ownSafe(new SafeOverlayData(this)), m_ownGrid(new GridOverlayData(this)), m_aspect(m_ownAspect),
      m_letterbox(m_ownLetterbox), m_safe(m_ownSafe), m_grid(m_ownGrid)
{
    attachCurrentParts();
}

template <class Part>
void OverlaySettings::attach(Part* part, Part* own, PartSetter<Part> set)
{
    connect(part, &Part::dataChanged, this, &OverlaySettings::settingsChanged);
    if (part != own)
        connect(part, &QObject::destroyed, this, [this, set] { (this->*set)(nullptr); });
}

template <class Part>
void OverlaySettings::replacePart(Part*& current, Part* own, Part* part, PartSetter<Part> set)
{
    Part* next = part ? part : own;
    if (next == current)
        return;
    disconnect(current, nullptr, this, nullptr);
    current = next;
    attach(current, own, set);
    emit settingsChanged();
}

void OverlaySettings::setAspect(AspectOverlayData* part)
{
    replacePart(m_aspect, m_ownAspect, part, &OverlaySettings::setAspect);
}

void OverlaySettings::setLetterbox(LetterboxOverlayData* part)
{
    replacePart(m_letterbox, m_ownLetterbox, part, &OverlaySettings::setLetterbox);
}

void OverlaySettings::setSafe(SafeOverlayData* part)
{
    replacePart(m_safe, m_ownSafe, part, &OverlaySettings::setSafe);
}

void OverlaySettings::setGrid(GridOverlayData* part)
{
    replacePart(m_grid, m_ownGrid, part, &OverlaySettings::setGrid);
}

void OverlaySettings::detachCurrentParts()
{
    for (QObject* part : std::initializer_list<QObject*>{m_aspect, m_letterbox, m_safe, m_grid})
        disconnect(part, nullptr, this, nullptr);
}

void OverlaySettings::attachCurrentParts()
{
    attach(m_aspect, m_ownAspect, &OverlaySettings::setAspect);
    attach(m_letterbox, m_ownLetterbox, &OverlaySettings::setLetterbox);
    attach(m_safe, m_ownSafe, &OverlaySettings::setSafe);
    attach(m_grid, m_ownGrid, &OverlaySettings::setGrid);
}

void OverlaySettings::copyFrom(OverlaySettings* other)
{
    if (!other)
        return;
    // The parts announce each change themselves; the whole copy is announced once.
    detachCurrentParts();
    const AspectOverlayData& aspect = *other->aspect();
    m_aspect->setEnabled(aspect.enabled());
    m_aspect->setValue(aspect.value());
    m_aspect->setUserValue(aspect.userValue());
    m_aspect->setBasicColor(aspect.basicColor());
    m_aspect->setOpacity(aspect.opacity());
    const LetterboxOverlayData& letterbox = *other->letterbox();
    m_letterbox->setEnabled(letterbox.enabled());
    m_letterbox->setValue(letterbox.value());
    m_letterbox->setUserValue(letterbox.userValue());
    m_letterbox->setBasicColor(letterbox.basicColor());
    const SafeOverlayData& safe = *other->safe();
    m_safe->setEnabled(safe.enabled());
    m_safe->setBox(safe.box());
    m_safe->setValue(safe.value());
    m_safe->setUserValue(safe.userValue());
    m_safe->setBasicColor(safe.basicColor());
    m_safe->setOpacity(safe.opacity());
    const GridOverlayData& grid = *other->grid();
    m_grid->setEnabled(grid.enabled());
    m_grid->setValue(grid.value());
    m_grid->setUserValue(grid.userValue());
    m_grid->setBasicColor(grid.basicColor());
    m_grid->setOpacity(grid.opacity());
    attachCurrentParts();
    emit settingsChanged();
}

bool OverlaySettings::writeJson(QJsonValue& out, QStringList& errors) const
{
    return writeAttributes(out, *this, errors);
}

bool OverlaySettings::readJson(const QJsonValue& in, QStringList& errors)
{
    OverlaySettings read;
    const bool ok = readAttributes(in, read, errors);
    copyFrom(&read);
    return ok;
}
