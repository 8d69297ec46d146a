// The UI manager's projects: the rows of the clip database's projects table of the current
// hardware mode and the files "projects/<mode>/<name>.json" beside them. A project name comes
// from the operator, a peer or a file's name and becomes part of a path, so it is checked
// before the database or a file is touched. An operation that changes both the rows and the
// files undoes what it did when a later step fails, so a refusal leaves both as they were.

#include "qtui/UIManager.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "qtui/GlobalLogger.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/channel/EncodersPerChannel.h"
#include "qtui/ui/models/ProjectModel.h"
#include "settings/EncoderLayouts.h"
#include "settings/GlobalSettings.h"
#include "settings/ProjectFile.h"
#include "settings/ProjectSettings.h"
#include "utils/PathHelpers.h"
#include "utils/Syscfg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

namespace {

// The project every channel falls back to.
const char kDefaultProject[] = "1";

// A project object of no channel carries as many channels as any channel's, so that saving it
// drops no entry of its file; without a channel to copy the encoders of, it has the most a
// channel can have.
constexpr int kDetachedChannelCount = 8;
constexpr size_t kDetachedEncoderCount = 8;

// For log lines: constData() points into this temporary, which lives to the end of the statement,
// so the pointer must not be kept.
QByteArray local(const QString& text) { return text.toLocal8Bit(); }

QString projectPath(const QString& name) { return projectSettingsPath(getSyscfg(), name.toStdString(), false); }

// The files of a project: its settings file and the password file beside it.
std::array<QString, 2> projectFiles(const QString& path) { return {path, projectCredentialsPath(path)}; }

// Replaces a file that exists at `to`, which copyProjectFiles() counts on. The overload with an
// error code reports a failure as a result instead of throwing.
bool renameFile(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    if (error)
        TSY_LOG("UIManager: Cannot move %s to %s: %s", local(from).constData(), local(to).constData(),
                error.message().c_str());
    return !error;
}

// Moves the files of the project at `from` that exist to `to`; none is moved when one cannot be.
bool moveProjectFiles(const QString& from, const QString& to)
{
    // Old and new path can be the same, and then there is nothing to move or undo.
    if (from == to)
        return true;
    const auto sources = projectFiles(from);
    const auto targets = projectFiles(to);
    for (size_t i = 0; i < sources.size(); ++i) {
        // A file that does not exist counts as moved: a project may lack its password file, or
        // have no file at all yet.
        if (!QFileInfo::exists(sources[i]) || renameFile(sources[i], targets[i]))
            continue;
        // Takes back the moves made before the failing one. If the password file (i = 1) cannot be
        // moved, the settings file (k = 0) returns to its old path.
        for (size_t k = 0; k < i; ++k) {
            if (QFileInfo::exists(targets[k]))
                renameFile(targets[k], sources[k]);
        }
        return false;
    }
    return true;
}

// The results are ignored, as removing a file that is not there merely returns false.
void removeProjectFiles(const QString& path)
{
    for (const QString& file : projectFiles(path))
        QFile::remove(file);
}

// Copies the project file at `from` (it must exist) with its password file to `to`, each through
// a temporary that replaces the target; a password file at `to` that `from` lacks is removed.
// Nothing is left at `to` when a copy fails.
bool copyProjectFiles(const QString& from, const QString& to)
{
    // The loop below takes a missing source as a reason to remove the target, so without this
    // check a missing settings file would delete the one at `to`.
    if (!QFileInfo(from).isFile())
        return false;
    const auto sources = projectFiles(from);
    const auto targets = projectFiles(to);
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!QFileInfo::exists(sources[i])) {
            // Otherwise an older password file at the target would be joined to the new settings.
            QFile::remove(targets[i]);
            continue;
        }
        const QString part = targets[i] + QLatin1String(".part");
        // QFile::copy() refuses to overwrite, so a temporary left by an interrupted copy would
        // make this one fail.
        QFile::remove(part);
        // The target changes only once the temporary is complete; a failed copy does not leave
        // half a file under the final name.
        if (QFile::copy(sources[i], part) && renameFile(part, targets[i]))
            continue;
        TSY_LOG("UIManager: Cannot copy %s to %s", local(sources[i]).constData(), local(targets[i]).constData());
        QFile::remove(part);
        // When the password file fails after the settings file was copied, the settings file goes
        // too.
        for (size_t k = 0; k < i; ++k)
            QFile::remove(targets[k]);
        return false;
    }
    return true;
}

// A transaction of the clip database that is rolled back unless it is committed.
class ProjectTransaction {
public:
    // Callers have to ask isOpen() before changing rows: if the transaction did not begin, the
    // destructor has nothing to roll back.
    explicit ProjectTransaction(TessarayDriveDB& db) : m_db(db), m_open(db.beginTransaction()) {}
    ~ProjectTransaction()
    {
        if (m_open)
            m_db.rollbackTransaction();
    }
    // A copy would end the same transaction a second time.
    ProjectTransaction(const ProjectTransaction&) = delete;
    ProjectTransaction& operator=(const ProjectTransaction&) = delete;
    bool isOpen() const { return m_open; }
    bool commit()
    {
        // From here on the destructor leaves the transaction alone, so the caller has to act on
        // the result of the commit.
        m_open = false;
        return m_db.commitTransaction();
    }

private:
    TessarayDriveDB& m_db;
    bool m_open;
};

} // namespace

// Without the drive database the projects are kept in a database in memory, made on the first
// call, and they last no longer than it does. If it cannot be opened, m_ownProjectDB stays null
// and the next call tries again.
TessarayDriveDB* UIManager::projectDB()
{
    if (!m_driveDB && !m_ownProjectDB) {
        auto db = createDriveDB();
        if (db->open(":memory:"))
            m_ownProjectDB = std::move(db);
        else
            TSY_LOG("UIManager: No clip database holds the projects");
    }
    return openProjectDB();
}

// Being const, it looks only at a database that is open already and makes none. An unknown id
// gives an empty name.
std::string UIManager::projectName(int64_t id) const
{
    TYDbProjectInfo project;
    TessarayDriveDB* db = openProjectDB();
    return db && db->getProject(id, project) ? project.name : std::string();
}

// Finds the project or adds it; 0 means that there is none and it could not be added. A name that
// is refused also shows the operator a message, through addProject().
int64_t UIManager::projectIdByName(const std::string& name)
{
    TessarayDriveDB* db = projectDB();
    if (!db)
        return 0;
    if (const int64_t id = db->getProjectId(name))
        return id;
    addProject(QString::fromStdString(name));
    const int64_t id = db->getProjectId(name);
    if (id == 0)
        TSY_LOG("Project does not exist");
    return id;
}

// If a channel holds the project, the caller gets that live object, and a change to it is a change
// to the channel's settings. Otherwise it gets a detached object read from the file, whose changes
// stay in it until they are saved.
std::shared_ptr<ProjectSettings> UIManager::projectSettingsByName(const std::string& name) const
{
    for (const ChannelUIManager* channel : m_channels) {
        if (channel->projectSettingsObject() && channel->projectSettingsObject()->nameText() == name)
            return channel->projectSettings();
    }
    const std::shared_ptr<ProjectSettings> project = makeDetachedProject(name);
    const QString path = projectSettingsPath(getSyscfg(), name, true);
    // With an empty path nothing is loaded, and the object keeps what its constructor gave it.
    if (!path.isEmpty())
        loadProjectOrDefaults(*project, path);
    return project;
}

bool UIManager::acceptProjectName(const QString& name, const char* emptyNameLog, const QString& emptyNameMessage)
{
    // Trimming serves the test only: a name of blanks is refused, but blanks around a real name
    // stay part of it.
    if (name.trimmed().isEmpty()) {
        TSY_LOG("%s", emptyNameLog);
        m_popupNotifier->showErrorMessage(emptyNameMessage);
        return false;
    }
    // NUL is looked for separately because a path given to the system ends there: "a", NUL, "b"
    // would reach the file of project "a".
    if (name.contains(QChar(0)) || !isSafeNameComponent(name.toStdString())) {
        TSY_LOG("Refused the project name %s: it holds a path separator, \"..\" or NUL", local(name).constData());
        m_popupNotifier->showErrorMessage(tr("%1 cannot be a project name: it may not hold \"/\", \"\\\" or \"..\"")
                                              .arg(QString(name).replace(QChar(0), QChar(' '))));
        return false;
    }
    return true;
}

// Reads all the rows anew, so the model does not depend on what a caller changed. Without a
// database the list becomes empty.
void UIManager::updateProjectModel()
{
    std::vector<TYDbProjectInfo> projects;
    if (TessarayDriveDB* db = projectDB(); db && !db->getProjects(projects))
        TSY_LOG("UIManager: Cannot read the projects");
    m_projectModel->setProjects(std::move(projects));
}

// The object belongs to no channel and has no parent; the shared pointer alone keeps it. The
// constructor reads no project file: callers load one afterwards.
std::shared_ptr<ProjectSettings> UIManager::makeDetachedProject(const std::string& name) const
{
    // The channels' own encoder layout, so that their file reads back in full.
    const ProjectMachineFacts facts = channelMachineFacts();
    const ChannelUIManager* channel = currentChannel();
    const size_t encoders = channel ? channel->encodersPerChannel() : kDetachedEncoderCount;
    return std::make_shared<ProjectSettings>(name, nullptr, encoderLayout(unsigned(encoders), facts),
                                             kDetachedChannelCount, m_driveList, firstComPort(facts),
                                             automationHost());
}

// Adds the row and refreshes the model but writes no file. Copying and importing put the files in
// place first and remove them again if this returns false.
bool UIManager::addProject(const QString& projectName)
{
    if (!acceptProjectName(projectName, "Cannot create new project with empty name",
                           QStringLiteral("Cannot create new project with empty name")))
        return false;
    TessarayDriveDB* db = projectDB();
    TYInt64 id = 0;
    if (db && db->addProjectNamed(projectName.toStdString(), id)) {
        updateProjectModel();
        return true;
    }
    TSY_LOG("Cannot create new project with %s name. Project already exists", local(projectName).constData());
    m_popupNotifier->showErrorMessage(QStringLiteral("project %1 exists").arg(projectName));
    return false;
}

// A free name comes back unchanged; otherwise a number from 2 on is appended. With "Film" and
// "Film_2" taken the result is "Film_3". The name is only looked up, not reserved, so it should be
// used at once.
QString UIManager::genereateProjectName(const QString& projectName)
{
    TessarayDriveDB* db = projectDB();
    if (!db || db->getProjectId(projectName.toStdString()) == 0)
        return projectName;
    for (int n = 2;; ++n) {
        const QString candidate = projectName + QLatin1Char('_') + QString::number(n);
        if (db->getProjectId(candidate.toStdString()) == 0)
            return candidate;
    }
}

// Changes the row inside a transaction, moves the files and commits last, because a row can be
// rolled back and a move undone, while a commit is final. The channels learn the new name only
// after that.
bool UIManager::renameProject(qint64 projectId, const QString& newName)
{
    TessarayDriveDB* db = projectDB();
    TYDbProjectInfo project;
    if (!db || !db->getProject(projectId, project))
        return false;
    const QString oldName = QString::fromStdString(project.name);
    if (!acceptProjectName(newName, "Cannot set empty name for project",
                           QStringLiteral("cannot set emty name for project %1").arg(oldName))) {
        // Nothing has been changed yet, so this puts the stored name back into the list in place
        // of the refused one.
        updateProjectModel();
        return false;
    }
    ProjectTransaction transaction(*db);
    project.name = newName.toStdString();
    if (!transaction.isOpen() || !db->updateProject(project)) {
        TSY_LOG("Cannot rename project to %s, such project already exists", local(newName).constData());
        m_popupNotifier->showErrorMessage(QStringLiteral("project %1 exists").arg(newName));
        updateProjectModel();
        return false;
    }
    const QString from = projectPath(oldName);
    const QString to = projectPath(newName);
    const bool moved = moveProjectFiles(from, to);
    if (!moved || !transaction.commit()) {
        // Only a failed commit needs this: when the move itself fails, moveProjectFiles() has
        // already put the files back.
        if (moved)
            moveProjectFiles(to, from);
        m_popupNotifier->showErrorMessage(tr("Cannot rename the file of project %1").arg(oldName));
        updateProjectModel();
        return false;
    }
    // Connecting saves a channel's project. So all channels are disconnected first, those holding
    // the project take its new name, and only then is any connected again.
    for (ChannelUIManager* channel : m_channels)
        channel->disconnectProjectSettings();
    for (ChannelUIManager* channel : m_channels) {
        if (channel->projectId() == projectId)
            channel->renameProject();
    }
    for (ChannelUIManager* channel : m_channels)
        channel->connectProjectSettings();
    updateProjectModel();
    return true;
}

bool UIManager::deleteProject(qint64 projectId)
{
    TessarayDriveDB* db = projectDB();
    TYDbProjectInfo project;
    if (!db || !db->getProject(projectId, project))
        return false;
    // A project that still has takes stays, since their rows refer to it.
    if (db->getTakeCountForProject(projectId) != 0) {
        TSY_LOG("Cannot delete project. There are takes that belongs to it exists.");
        return false;
    }
    const QString path = projectPath(QString::fromStdString(project.name));
    // The row goes first but within the transaction, so every return before the commit brings it
    // back through the destructor.
    ProjectTransaction transaction(*db);
    if (!transaction.isOpen() || !db->deleteProject(projectId))
        return false;
    // A project that was never saved has no file, and that is no failure.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        TSY_LOG("UIManager: Cannot remove %s", local(path).constData());
        m_popupNotifier->showErrorMessage(
            tr("Cannot delete the file of project %1").arg(QString::fromStdString(project.name)));
        return false;
    }
    if (!transaction.commit())
        return false;
    // The password file waits for the commit, so a deletion refused before that leaves it in
    // place. Its own removal is not checked.
    QFile::remove(projectCredentialsPath(path));
    std::vector<ChannelUIManager*> orphans;
    std::copy_if(m_channels.begin(), m_channels.end(), std::back_inserter(orphans),
                 [projectId](const ChannelUIManager* channel) { return channel->projectId() == projectId; });
    // Channels that held the deleted project move to the default one. Where "1" itself was
    // deleted, projectIdByName() adds it again as a new row.
    if (!orphans.empty()) {
        if (const int64_t fallback = projectIdByName(kDefaultProject)) {
            for (ChannelUIManager* channel : orphans)
                channel->setProjectId(int(fallback));
        }
    }
    updateProjectModel();
    return true;
}

// Copies the files first and adds the row last, so a project does not appear in the list before
// its settings are there.
void UIManager::copyProjectTo(const QString& name, int projectId)
{
    if (!acceptProjectName(name, "Cannot create new project with empty name",
                           QStringLiteral("Cannot create new project with empty name")))
        return;
    TessarayDriveDB* db = projectDB();
    if (!db)
        return;
    // Asked before any file is touched, because copyProjectFiles() would overwrite the files of
    // the project with that name.
    if (db->getProjectId(name.toStdString()) != 0) {
        m_popupNotifier->showErrorMessage(tr("Project %1 already exists").arg(name));
        return;
    }
    TYDbProjectInfo source;
    if (!db->getProject(projectId, source)) {
        m_popupNotifier->showErrorMessage(
            tr("Can get project's' name for %d").replace(QLatin1String("%d"), QString::number(projectId)));
        return;
    }
    const QString target = projectPath(name);
    // Fails also when the source project has no settings file yet.
    if (!copyProjectFiles(projectPath(QString::fromStdString(source.name)), target)) {
        m_popupNotifier->showErrorMessage(tr("Failed to create project %1").arg(name));
        return;
    }
    if (!addProject(name)) {
        // Without a row the copied files would belong to no project.
        removeProjectFiles(target);
        m_popupNotifier->showErrorMessage(tr("Failed to create project %1").arg(name));
    }
}

// Exchanges the idx of the two rows, while ids and names stay: with idx 3 and 7 the first project
// gets 7 and the second 3. Channels and takes keep referring to the same projects.
void UIManager::swapProjects(int firstProjectID, int secondProjectID)
{
    TessarayDriveDB* db = projectDB();
    TYDbProjectInfo first;
    TYDbProjectInfo second;
    if (!db || !db->getProject(firstProjectID, first) || !db->getProject(secondProjectID, second))
        return;
    std::swap(first.idx, second.idx);
    // Both rows change in one transaction, as one update alone would leave two projects with the
    // same idx.
    ProjectTransaction transaction(*db);
    if (!transaction.isOpen() || !db->updateProject(first) || !db->updateProject(second) || !transaction.commit())
        TSY_LOG("UIManager: Cannot swap the projects %d and %d", firstProjectID, secondProjectID);
    updateProjectModel();
}

// Puts every channel on project "1", adding that project if the database lacks it; without an id
// the channels keep what they have.
void UIManager::assignDefaultProject()
{
    const int64_t id = projectIdByName(kDefaultProject);
    if (id == 0)
        return;
    for (ChannelUIManager* channel : m_channels)
        channel->setProjectId(int(id));
}

void UIManager::saveProjectToXml(const QString& absPathName)
{
    if (absPathName.isEmpty())
        return;
    if (ChannelUIManager* channel = currentChannel())
        channel->saveSettingsToXmlFile(absPathName);
    else
        TSY_LOG("UIManager: No current channel has a project to export");
}

// Imports a file as a new project and never into an existing one. The files are stored first, the
// row follows.
void UIManager::loadProjectFromXml(const QString& absFileName)
{
    TessarayDriveDB* db = projectDB();
    if (absFileName.isEmpty() || !db)
        return;
    const QFileInfo chosen(absFileName);
    // Only the last suffix is cut off: "show.v2.json" gives the name "show.v2".
    QString name = chosen.completeBaseName();
    if (!acceptProjectName(name, "Cannot create new project with empty name",
                           QStringLiteral("Cannot create new project with empty name")))
        return;
    // Appended until the name is free: with "A" and "A_copy" taken the project becomes
    // "A_copy_copy". The target path has to be worked out after this loop.
    while (db->getProjectId(name.toStdString()) != 0)
        name += QLatin1String("_copy");
    const QString target = projectPath(name);
    bool stored = true;
    // The suffix alone decides, in upper or lower case: a ".json" file is copied as it is, any
    // other goes through a settings object.
    if (chosen.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0) {
        // A legacy file is read as what it is and stored in the project's own form.
        const std::shared_ptr<ProjectSettings> project = makeDetachedProject(name.toStdString());
        // Each step runs only if the one before succeeded, so a file that cannot be read creates
        // neither a folder nor a project file.
        stored = loadFrom(*project, absFileName) && QDir().mkpath(QFileInfo(target).path()) && saveTo(*project, target);
        if (!stored)
            removeProjectFiles(target);
    } else if (chosen.absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        // Reached when the chosen file lies elsewhere. A file that already stands at the target
        // path is left as it is and only gets its row.
        stored = QDir().mkpath(QFileInfo(target).path()) && copyProjectFiles(absFileName, target);
    }
    if (!stored) {
        m_popupNotifier->showErrorMessage(tr("Failed to import project %1").arg(name));
        return;
    }
    if (!addProject(name)) {
        removeProjectFiles(target);
        m_popupNotifier->showErrorMessage(tr("Failed to import project %1").arg(name));
    }
}

// Applies a JSON text to a project, adding the project if it is new. The text passes through a
// detached copy into the project's file, and the channels that hold the project then load that
// file.
bool UIManager::updateProjectFromJSONString(const QString& projectName, const QString& jsonStr)
{
    const QString emptyMessage = tr("Cannot load project settings - Empty project name or JSON string passed");
    if (jsonStr.isEmpty()) {
        m_popupNotifier->showErrorMessage(emptyMessage);
        return false;
    }
    if (!acceptProjectName(projectName, "Cannot load project settings - Empty project name or JSON string passed",
                           emptyMessage))
        return false;
    const std::string name = projectName.toStdString();
    TessarayDriveDB* db = projectDB();
    // Has to be noted before projectIdByName(), which adds a missing project; a failure below then
    // removes only a project that this call added.
    const bool existed = db && db->getProjectId(name) != 0;
    const int64_t id = projectIdByName(name);
    if (id == 0) {
        m_popupNotifier->showErrorMessage(tr("Cannot create project %1").arg(projectName));
        return false;
    }
    // The channels holding the project stay disconnected until the end, so none saves its old
    // settings over the new file. The returns above come before this, so they leave no channel
    // disconnected.
    std::vector<ChannelUIManager*> holders;
    for (size_t i = 0; i < m_inputCount && i < m_channels.size(); ++i) {
        if (m_channels[i]->projectId() == id) {
            m_channels[i]->disconnectProjectSettings();
            holders.push_back(m_channels[i]);
        }
    }
    // The text goes to copies of the project and the global settings first, so that a text or
    // a save that fails leaves the channels' object, the global settings and the files as they
    // were. The copy of the global settings keeps its file in a folder of its own.
    const QString path = projectPath(projectName);
    const std::shared_ptr<ProjectSettings> copy = makeDetachedProject(name);
    // Declared before the global settings that keep their file in it, so it is destroyed after
    // them and the folder outlives its user.
    const QTemporaryDir globalFolder;
    GlobalSettings global(nullptr, globalFolder.filePath(QStringLiteral("global_settings.json")));
    // The present wildcards are the starting point, so a text that does not mention them leaves
    // them as they are. On success the wildcards alone are taken back from this copy.
    global.setWildcards(m_globalSettings->wildcards());
    // A project without a usable file starts as a channel's new project does.
    loadProjectOrDefaults(*copy, path);
    TSY_LOG("Updating project %s from JSON string...", name.c_str());
    // The order matters: the project's file is written only after the whole text has loaded.
    const bool updated = globalFolder.isValid() && loadFromJsonString(*copy, global, jsonStr) &&
                         QDir().mkpath(QFileInfo(path).path()) && saveTo(*copy, path);
    if (updated) {
        TSY_LOG("Saved settings to project file %s", local(path).constData());
        m_globalSettings->setWildcards(global.wildcards());
        std::set<ProjectSettings*> loaded;
        for (ChannelUIManager* channel : holders) {
            // Channels may share one settings object. The set lets each object load once: for a
            // second channel with the same pointer, insert() reports false.
            if (loaded.insert(channel->projectSettingsObject()).second)
                loadFrom(*channel->projectSettingsObject(), path);
        }
    } else {
        // A project this call added goes again.
        if (!existed && db->deleteProject(id))
            updateProjectModel();
        m_globalLogger->logError(QStringLiteral("Cannot update settings for project '%1' - check JSON string")
                                     .arg(projectName));
    }
    // Runs after a failure too, since the channels were disconnected in either case. Connecting
    // saves the project, so it has to follow the loading above; the change is announced only when
    // there was one.
    for (ChannelUIManager* channel : holders) {
        channel->connectProjectSettings();
        if (updated)
            emit channel->projectSettingsChanged();
    }
    if (updated)
        TSY_LOG("Project %s set from JSON string", name.c_str());
    return updated;
}
