/*
 * Holds the settings of the project with the chosen id and writes them to the project's file
 * whenever they report a change. The UI manager has to be set before the id: setting it loads
 * nothing, and repeating the same id returns early.
 */
#include "qtui/QmlProjectSelector.h"

#include "qtui/UIManager.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "utils/Syscfg.h"

#include <QDir>
#include <QFileInfo>

QmlProjectSelector::QmlProjectSelector(QObject* parent) : QObject(parent) {}

QmlProjectSelector::~QmlProjectSelector() = default;

void QmlProjectSelector::setUiManager(UIManager* uiManager)
{
    if (uiManager == m_uiManager)
        return;
    m_uiManager = uiManager;
    emit uiManagerChanged();
}

void QmlProjectSelector::setPid(int pid)
{
    if (pid == m_pid)
        return;
    // The settings object is shared and may live on elsewhere; still connected, its changes would
    // make the slot save the newly selected project instead.
    if (m_settings)
        disconnect(m_settings.get(), nullptr, this, nullptr);
    m_pid = pid;
    m_settings = pid != 0 && m_uiManager ? m_uiManager->projectSettingsByName(m_uiManager->projectName(pid)) : nullptr;
    if (m_settings)
        connect(m_settings.get(), &ProjectSettings::settingsChanged, this, &QmlProjectSelector::onSettingsChanged);
    emit settingsChanged();
}

void QmlProjectSelector::onSettingsChanged()
{
    const QString path = projectSettingsPath(getSyscfg(), m_settings->nameText(), false);
    if (path.isEmpty())
        return;
    // Creates the project's folder, with its parents, before the file is written into it.
    QDir().mkpath(QFileInfo(path).path());
    saveTo(*m_settings, path);
}
