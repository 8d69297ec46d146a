/*
 * Ties a channel's clip page to the drive manager, the browser and the operator's popups. Drive
 * results arrive as signals connected at construction, and folder changes are handed on to the
 * browser. Browser and popup notifier may both be absent, so each use checks for them first.
 * Property setters signal real changes only, and destruction waits for running threads.
 */
#include "qtui/ui/clips/ClipManager.h"

#include "base/TessarayDbg.h"
#include "library/MediaRecoverer.h"
#include "library/RewraperThread.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/QmlModule.h"
#include "qtui/ui/clips/ClipBrowser.h"
#include "qtui/ui/clips/ClipPaths.h"
#include "system/DriveOperations.h"
#include "system/TessarayDriveMgr.h"

ClipManager::ClipManager(TessarayDriveDB* driveDB, TessarayDriveMgr* driveMgr, DriveOperations* operations,
                         int channelNumber, QObject* parent)
    : QObject(parent)
    , m_db(driveDB)
    , m_drives(driveMgr)
    , m_operations(operations)
    , m_channel(channelNumber)
{
    // Connected once here and not per request: repeated connections would notify the operator
    // several times for one result.
    connect(m_drives, &TessarayDriveMgr::driveEjected, this, &ClipManager::notifyEjectFinished);
    connect(m_drives, &TessarayDriveMgr::driveEjectFailed, this, &ClipManager::notifyEjectFailed);
    connect(m_drives, &TessarayDriveMgr::driveFormatted, this, &ClipManager::notifyFormatFinished);
    connect(m_drives, &TessarayDriveMgr::driveFormatFailed, this, &ClipManager::notifyFormatFailed);
}

// A recovery or a rewrap still running is a thread child of this manager: it is stopped and
// waited for, so that no running thread is destroyed.
ClipManager::~ClipManager()
{
    if (m_rewraper) {
        m_rewraper->stop();
        // Destroying a QThread that still runs aborts the program, so the wait has to come before
        // the delete.
        m_rewraper->wait();
        delete m_rewraper;
    }
    for (MediaRecoverer* recoverer : findChildren<MediaRecoverer*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The flag is set before the wait so that the recovery can end early. The recoverer is not
        // deleted here: as a child it goes with the QObject base, after this body.
        recoverer->cancel = true;
        recoverer->wait();
    }
}

void ClipManager::registerQmlType(const QmlModule& module)
{
    // Signals that carry these types across threads are queued, and Qt can only queue argument
    // types it has registered.
    qRegisterMetaType<TYDbPathInfo>();
    qRegisterMetaType<TYDbTakeInfo>();
    module.uncreatable<ClipManager>("ClipManager");
}

void ClipManager::setOutputFolder(QString path)
{
    // An unchanged value emits nothing, which keeps bindings that write back what they read from
    // looping.
    if (path == m_outputFolder)
        return;
    m_outputFolder = std::move(path);
    emit outputFolderChanged();
}

void ClipManager::setCurrentFile(const QString& file)
{
    if (file == m_currentFile)
        return;
    m_currentFile = file;
    emit currentFileChanged();
}

void ClipManager::setError(const QString& error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

// Without a browser the answer is 0, the same as for a browser with no current drive, so callers
// have one case to test.
TYInt64 ClipManager::currentDriveId() const { return m_browser ? m_browser->currentDriveId() : 0; }

TYInt64 ClipManager::currentPathId() const { return m_browser ? m_browser->currentPathId() : 0; }

void ClipManager::post(PopupBox::NotificationType type, const QString& message, void (ClipManager::*onAccept)())
{
    // Without a notifier the message is only logged: a question is then never asked and its
    // onAccept never runs.
    if (!m_popups) {
        TSY_LOG("[Ch%d] %s: %s\n", m_channel, "ClipManager::post", qPrintable(message));
        return;
    }
    // A message with an action becomes a yes/no question; one without gets no buttons.
    auto* box = onAccept ? new PopupBox(type, message, PopupBox::BTN_YES, PopupBox::BTN_NO)
                         : new PopupBox(type, message, PopupBox::BTN_NONE, PopupBox::BTN_NONE);
    // Connected before the box is shown so that no answer is missed. With this manager as
    // receiver, Qt drops the connection when the manager is destroyed.
    if (onAccept)
        connect(box, &PopupBox::accepted, this, onAccept);
    m_popups->addPopup(box);
}

bool ClipManager::acceptName(const std::string& name, const char* method)
{
    // A name such as "day/1" is logged, reported to the operator and answered with false, on which
    // the caller has to give up its action.
    if (isAcceptableTypedName(name))
        return true;
    TSY_LOG("[Ch%d] %s: Refused name '%s': it must be one folder or file name\n", m_channel, method, name.c_str());
    post(PopupBox::TYPE_ERROR, tr("A name may not hold \"/\", \"\\\", \"..\" or control characters"));
    return false;
}

void ClipManager::onPathDeleted(TYInt64 pathId, TYInt64 parentPathId)
{
    // Without a browser the change is dropped, not kept for one that is set later.
    if (m_browser)
        m_browser->onPathDeleted(pathId, parentPathId);
}

void ClipManager::onPathRenamed(TYDbPathInfo info)
{
    if (m_browser)
        m_browser->onPathRenamed(info);
}

void ClipManager::onPathAdded(TYDbPathInfo info)
{
    if (m_browser)
        m_browser->onPathAdded(info);
}
