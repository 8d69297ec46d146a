#pragma once
// The settings of a project chosen by its id, for the pages that edit a project no channel may
// be on (the project list's editor): the settings object a channel on that project shares, or
// one loaded from the project's file. Every change of it is written to the project's file at
// once. The UI manager is set before the id; an id of 0 holds no settings.

#include <QObject>

#include <memory>

class ProjectSettings;
class UIManager;

class QmlProjectSelector : public QObject {
    Q_OBJECT
    Q_PROPERTY(UIManager* uiManager READ uiManager WRITE setUiManager NOTIFY uiManagerChanged)
    Q_PROPERTY(int pid READ pid WRITE setPid NOTIFY settingsChanged)
    Q_PROPERTY(ProjectSettings* settings READ settings NOTIFY settingsChanged)

public:
    explicit QmlProjectSelector(QObject* parent = nullptr);
    ~QmlProjectSelector() override;

    UIManager* uiManager() const { return m_uiManager; }
    void setUiManager(UIManager* uiManager);
    int pid() const { return m_pid; }
    // Loads the project's settings once per new id; without a UI manager none are held.
    void setPid(int pid);
    // Null while the id is 0.
    ProjectSettings* settings() const { return m_settings.get(); }

signals:
    void settingsChanged();
    void uiManagerChanged();

private slots:
    void onSettingsChanged();

private:
    UIManager* m_uiManager = nullptr;
    int m_pid = 0;
    std::shared_ptr<ProjectSettings> m_settings;
};
