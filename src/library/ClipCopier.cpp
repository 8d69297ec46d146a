/*
 * Turns a source folder or a list of takes into two work lists, files and takes, and works them
 * off one item per doCopy() call. start() opens the database, fills the lists and makes the first
 * call; after each item doCopy() emits proceed(), and with both lists empty it finishes. Files go
 * before takes because registerTake() looks at what reached the destination and at failedCopies,
 * which copyFile() fills. Both map a path by replacing sourceDir with destDir.
 */
#include "library/ClipCopier.h"

#include "base/TessarayDbg.h"
#include "library/MediaFileCopy.h"
#include "library/StoredListing.h"
#include "library/TessarayDriveDB.h"
#include "system/TessarayFileMgr.h"
#include "utils/PathHelpers.h"
#include "utils/TakeJournal.h"

#include <QMetaType>

namespace {

QString withTrailingBackslash(QString folder)
{
    if (!folder.endsWith('\\'))
        folder += '\\';
    return folder;
}

bool isSystemFolder(const std::string& section)
{
    const QString name = QString::fromStdString(section);
    return name.compare(QLatin1String("$RECYCLE.BIN"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("System Volume Information"), Qt::CaseInsensitive) == 0;
}

} // namespace

ClipCopier::ClipCopier(std::vector<TYDbTakeInfo> takes, QString sourceDir, QString destDir)
    : takes(std::move(takes)), sourceDir(std::move(sourceDir)), destDir(std::move(destDir))
{
    qRegisterMetaType<TYDbTakeInfo>("TYDbTakeInfo");
    qRegisterMetaType<TYDbPathInfo>("TYDbPathInfo");
    runStepsWith(&ClipCopier::doCopy);
}

ClipCopier::~ClipCopier() = default;

ClipCopier* ClipCopier::create(const QString& sourceDir, const QString& destDir)
{
    return new ClipCopier({}, withTrailingBackslash(sourceDir), withTrailingBackslash(destDir));
}

// The empty source folder is what tells start() to use take mode; create() can't produce one,
// since it turns even an empty path into "\".
ClipCopier* ClipCopier::createForTakes(const std::vector<TYDbTakeInfo>& takes, const QString& destDir)
{
    return new ClipCopier(takes, QString(), withTrailingBackslash(destDir));
}

void ClipCopier::start()
{
    db = openTaskDatabase("ClipCopier");
    if (cancelled)
        return;
    if (!sourceDir.isEmpty())
        listTree(sourceDir.toStdString(), true);
    else
        collectTakeFiles();
    // Set only once both lists are complete. copyFile() and registerTake() each add one to the
    // done count whether they succeed or not, so 3 files and 2 takes end at 5 of 5.
    setTotal(uint64_t(takes.size()) + uint64_t(files.size()));
    doCopy();
}

void ClipCopier::cancel()
{
    TSY_LOG("Canceling copying");
    cancelled = true;
    finish();
}

void ClipCopier::doCopy()
{
    if (!files.isEmpty()) {
        // Returns without finish() or proceed(), because cancel() calls finish() itself.
        if (cancelled)
            return;
        copyFile(files.takeFirst());
    } else if (!takes.empty()) {
        if (cancelled)
            return;
        TYDbTakeInfo take = std::move(takes.back());
        takes.pop_back();
        registerTake(std::move(take));
    } else {
        finish();
        return;
    }
    emit proceed();
}

void ClipCopier::listTree(const std::string& folder, bool recordTakes)
{
    listStoredDirectory(folder, true, true, true,
                        [&](const std::string& path, bool isFolder) { return listed(path, isFolder, recordTakes); });
}

bool ClipCopier::listed(const std::string& path, bool isFolder, bool recordTakes)
{
    if (cancelled)
        return false;
    // True skips just this entry and lets the listing go on; false would end it.
    if (isSystemFolder(storedSection(path, 1)))
        return true;
    if (recordTakes) {
        // A folder can be a take as well as a file, so both are looked up, the folder without its
        // closing separator.
        const std::string name = isFolder ? withoutTrailingSeparators(path) : path;
        TYDbTakeInfo take;
        if (db->findTakeByFile(name, take, true))
            takes.push_back(std::move(take));
    }
    // Folders are not queued: copyFile() creates the one each file needs, so a source folder with
    // no files below it gets no counterpart.
    if (!isFolder)
        files.push_back(QString::fromStdString(path));
    return true;
}

void ClipCopier::collectTakeFiles()
{
    std::string firstFolder;
    if (takes.empty() || !db->getPathFullName(takes.front().path_id, firstFolder))
        return;
    sourceDir = QString::fromStdString(firstFolder);
    for (const TYDbTakeInfo& take : takes) {
        if (cancelled)
            break;
        std::string fullName;
        if (!db->getTakeFullName(take.id, fullName))
            continue;
        const std::string name = trimmedPath(fullName);
        if (!TessarayFileMgr::fileExists(name)) {
            // A folder take brings in all files below it. Takes are not recorded here: they are
            // already in the list, and adding to it would invalidate the loop running over it.
            if (TessarayFileMgr::dirExists(name))
                listTree(name, false);
        } else {
            files.push_back(QString::fromStdString(name));
            // An interrupted recording keeps its journal in the copy, to be recovered there.
            if (TessarayFileMgr::fileExists(takeJournalPath(name)))
                files.push_back(QString::fromStdString(takeJournalPath(name)));
        }
        for (const char* extension : {"xml", "kml"}) {
            // Closing separators go first, so that a folder take's side file is looked for beside
            // the folder, not inside it.
            std::string side = withoutTrailingSeparators(name);
            if (TessarayFileMgr::fileExists(replaceFileExtension(side, extension)))
                files.push_back(QString::fromStdString(side));
        }
    }
}

void ClipCopier::copyFile(const QString& source)
{
    TSY_LOG("Copying file %s", source.toUtf8().constData());
    QString destination = source;
    // With "E:\Day1\" as source and "D:\Copy\" as destination, "E:\Day1\A\x.mov" becomes
    // "D:\Copy\A\x.mov".
    destination.replace(sourceDir, destDir, Qt::CaseInsensitive);
    const std::string target = destination.toStdString();
    TessarayFileMgr::createDeepDir(withoutTrailingSeparators(trimmedPath(getDirectory(target))));
    // A file that is not at the destination as it is at the source must not have its take
    // registered there: the row would describe another file.
    if (!copyMediaFile(source.toStdString(), target)) {
        TSY_LOG("Failed to copy %s to %s", source.toUtf8().constData(), target.c_str());
        failedCopies.push_back(destination);
    }
    setDone(done() + 1);
    reportProgress();
}

bool ClipCopier::copyFailedBelow(const QString& destination) const
{
    // The added backslash keeps a failure in "D:\Copy\AB\x.mov" from counting against the take
    // "D:\Copy\A". The exact match serves file takes, the prefix folder takes, where one failed
    // file is enough to leave the take out.
    const QString folder = destination + '\\';
    for (const QString& failed : failedCopies) {
        if (failed == destination || failed.startsWith(folder))
            return true;
    }
    return false;
}

void ClipCopier::registerTake(TYDbTakeInfo take)
{
    std::string fullName;
    if (db->getTakeFullName(take.id, fullName)) {
        QString destination = QString::fromStdString(trimmedPath(fullName));
        destination.replace(sourceDir, destDir, Qt::CaseSensitive);
        const std::string target = destination.toStdString();
        bool isFolder = false;
        if (TessarayFileMgr::pathExists(target, isFolder) && !copyFailedBelow(destination)) {
            const std::string letter = getDriveLetter(target);
            const TYInt64 driveId = letter.empty() ? 0 : db->getDriveId(letter[0]);
            const TYInt64 pathId = db->addPath(
                getDirectory(target, true), driveId,
                [](const TYDbPathInfo& path, QObject* context) { emit static_cast<ClipCopier*>(context)->pathAdded(path); },
                this);
            if (pathId > 0) {
                // Kept because take.id is cleared for the new row: the thumbnail is read under the
                // source id and stored under the id the take holds after saveTake(). A take
                // without a thumbnail is still announced.
                const TYInt64 sourceId = take.id;
                take.path_id = pathId;
                take.id = 0;
                if (db->saveTake(take, true)) {
                    TYDbThumbnailInfo thumbnail;
                    thumbnail.take_id = sourceId;
                    if (db->getThumbnail(thumbnail)) {
                        thumbnail.take_id = take.id;
                        db->setThumbnail(thumbnail);
                    }
                    emit takeAdded(take);
                }
            }
        }
    }
    setDone(done() + 1);
    reportProgress();
}
