#pragma once
// The main window's frame and cursor switches, kept in the group "debug" of prefs.ini, and the
// support, version and network texts of the preference page. QML sees it as "debug".

#include <QObject>
#include <QString>
#include <QStringList>

class QWindow;

class DebugManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool mouse READ mouse WRITE setMouse NOTIFY mouseChanged)
    Q_PROPERTY(bool windowMode READ windowMode WRITE setWindowMode NOTIFY windowModeChanged)
    // Read by the pages once, when they are created.
    Q_PROPERTY(QString support READ support NOTIFY supportChanged)
    Q_PROPERTY(QString ipInfo READ ipInfo NOTIFY ipInfoChanged)
    Q_PROPERTY(bool isVl2 READ isVl2 CONSTANT)

public:
    // Applies the stored frame and cursor to `window` (the main QML view, not owned): both
    // are off when prefs.ini does not hold them, so a fresh machine starts frameless and
    // without a cursor.
    explicit DebugManager(QWindow* window);

    // The window shows its cursor.
    bool mouse() const;
    // Stores the switch, shows or hides the cursor, and announces it even when unchanged.
    void setMouse(bool visible);
    // The window has a frame.
    bool windowMode() const;

    QString support() const;
    QString ipInfo() const;
    // The processor is of the kind whose window mode takes effect only after a restart.
    bool isVl2() const;

public slots:
    // Stores the switch; with `changedFlags` it is also applied now, otherwise at the next start.
    void setWindowMode(bool enabled, bool changedFlags = true);

signals:
    void mouseChanged();
    void windowModeChanged();
    void supportChanged();
    void ipInfoChanged();

private:
    void applyWindowMode(bool framed);

    QWindow* const m_window;
};

// " IP " followed by each address and two blanks; empty for no address.
QString ipInfoText(const QStringList& addresses);
// "Version 5.20 build 20164 Release": the program's version as the log and the support text give it.
QString versionText();
