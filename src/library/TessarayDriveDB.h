#pragma once
// The clip database as the rest of the system reads and writes it: the accessors of the drives,
// their folders, the takes, their thumbnails and their named values, over the connection of
// TessarayDatabase. A drive's row is tied to the letter it is attached under through its
// identity (disk serial, share name, volume serial or label, the first there is). Every
// accessor returns false (or 0) when its statement fails; the failure itself is logged by the
// connection.

#include "library/AttachedDrives.h"
#include "library/TessarayDatabase.h"
#include "utils/TYDbDriveInfo.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbPlaylistInfo.h"
#include "utils/TYDbProjectInfo.h"
#include "utils/TYDbTakeInfo.h"
#include "utils/TYDbThumbnailInfo.h"
#include "utils/TYInt64.h"

#include <QObject>
#include <QVariant>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The clip database's file name, relative to the working folder.
inline constexpr const char* kClipDatabaseFile = "tessaray.db";

class TessarayDriveDB : public TessarayDatabase {
public:
    // Opens the file at `path` (the program passes kClipDatabaseFile) and, with
    // `createOrUpgrade`, brings its tables up to date; projects saved before modes existed join
    // the current mode.
    bool open(const std::string& path, const std::string& connectionName = {}, bool createOrUpgrade = true);

    // The drives attached now; none until it is set, so no letter has a drive. Not owned; set
    // before other threads use the object.
    void setAttachedDrives(const AttachedDrives* drives);

    // Drives. Letters are taken in either case; the stored root is the upper-case letter and ":".
    bool getDriveIdentity(char letter, std::string& identity) const;
    // The id of the drive attached under the letter, 0 when it is not attached or has no row; an
    // id found is remembered for the letter while the object lives.
    TYInt64 getDriveId(char letter);
    TYInt64 getDriveIdByPosition(uint64_t position);
    bool getDrive(TYInt64 driveId, TYDbDriveInfo& drive);
    bool getDrives(std::vector<TYDbDriveInfo>& drives);
    bool getDriveIds(std::vector<TYInt64>& ids);
    bool findDrive(const std::string& serial, const std::string& dirpath, std::vector<TYDbDriveInfo>& drives);
    bool getDriveForPath(TYInt64 pathId, TYDbDriveInfo& drive);
    // The lower-case letter the drive is attached under now, 0 when none.
    char getDriveLetter(TYInt64 driveId);
    // "e:\Project\"; empty when the folder or its drive is unknown or not attached.
    std::string getLivePathName(TYInt64 pathId);
    // Updates the row of the record's identity and root, or adds one with its root folder.
    bool saveDrive(TYDbDriveInfo& drive);
    bool saveDriveAtPosition(uint64_t position, TYDbDriveInfo& drive);
    // Saves every attached drive; a drive that cannot be saved is logged and skipped.
    void syncDrives();
    // Forgets the takes, thumbnails and folders (all but the root) of the drives not attached,
    // but for the takes that carry named values, which the user gave them and no rescan of the
    // files brings back: those stay with their thumbnails and folders.
    void purgeAbsentDrives();

    // Folders.
    using PathCreated = void (*)(const TYDbPathInfo& path, QObject* context);
    TYInt64 getPathId(const std::string& dirpath, TYInt64 driveId); // letter case ignored
    bool getPath(TYInt64 pathId, TYDbPathInfo& path);
    bool savePath(TYDbPathInfo& path);
    // Finds or creates every folder of the path on the drive ("E:\A\B\clip.mov" gives the
    // root, \A\ and \A\B\), calling `created` for each new row from the outermost in; the id of the
    // deepest, 0 on failure.
    TYInt64 addPath(const std::string& path, TYInt64 driveId, PathCreated created = nullptr, QObject* context = nullptr);
    bool getPathFullName(TYInt64 pathId, std::string& fullName);
    bool getChildPaths(std::vector<TYDbPathInfo>& paths, TYInt64 parentId, TYInt64 driveId); // appends
    bool getChildPathIds(std::vector<TYInt64>& ids, TYInt64 parentId, TYInt64 driveId); // appends
    bool getSubPaths(TYInt64 pathId, std::vector<TYDbPathInfo>& paths); // appends
    bool getEmptyPaths(TYInt64 driveId, std::vector<TYDbPathInfo>& paths); // appends
    bool isPathEmpty(TYInt64 pathId, bool& empty);
    bool deletePath(TYInt64 pathId);
    // Every folder of the drive but its root and those that hold a take.
    bool deletePathsOnDrive(TYInt64 driveId);

    // Takes.
    bool getTake(TYInt64 takeId, TYDbTakeInfo& take);
    // The take of that file name in that folder (names compared exactly); with `withMeta`, also
    // its named values.
    bool findTake(TYInt64 pathId, const std::string& name, TYDbTakeInfo& take, bool withMeta);
    // Updates the take of the record's id, or else of its folder and name, or adds a row; the
    // record's id becomes the row's. With `withMeta`, also writes the record's named values in
    // one transaction.
    bool saveTake(TYDbTakeInfo& take, bool withMeta);
    bool getTakes(std::vector<TYDbTakeInfo>& takes, TYInt64 pathId); // appends
    bool getTakeIds(std::vector<TYInt64>& ids, TYInt64 pathId); // appends
    bool getTakesOnDrive(std::vector<TYDbTakeInfo>& takes, TYInt64 driveId); // appends
    // The take of a stored file name ("E:\A\B\clip.mov", folder and name compared exactly).
    bool findTakeByFile(const std::string& file, TYDbTakeInfo& take, bool withMeta);
    // "E:\Project\A001.mov"; false when the take, its folder or its drive is missing.
    bool getTakeFullName(TYInt64 takeId, std::string& fullName);
    bool deleteTake(TYInt64 takeId);
    // Every take of the drive but those with named values.
    bool deleteTakesOnDrive(TYInt64 driveId);

    // Thumbnails, one PNG picture per take. getThumbnail is false when the take has none and
    // leaves the image as it was when the stored bytes are no picture (virtual: the interface's
    // tests give pictures of their own).
    virtual bool getThumbnail(TYDbThumbnailInfo& info);
    bool setThumbnail(const TYDbThumbnailInfo& info);
    bool deleteThumbnail(TYInt64 takeId);
    // The thumbnails of the takes deleteTakesOnDrive deletes.
    bool deleteThumbnailsOnDrive(TYInt64 driveId);

    // Named values of a take, one row per name.
    bool setMeta(TYInt64 takeId, const std::string& name, const QVariant& value);
    bool getMeta(TYInt64 takeId, std::map<std::string, QVariant>& meta);

    // Projects of the current hardware mode (read anew from the settings on every call).
    bool getProjects(std::vector<TYDbProjectInfo>& projects); // appends, in display order
    bool getProject(TYInt64 projectId, TYDbProjectInfo& project);
    TYInt64 getProjectId(const std::string& name); // 0 when none
    // Adds the record's name to the current mode after its last project; false when the mode
    // has a project of that name. The record's own mode and position are not used.
    bool addProject(TYDbProjectInfo& project);
    bool addProjectNamed(const std::string& name, TYInt64& projectId);
    bool updateProject(const TYDbProjectInfo& project);
    bool deleteProject(TYInt64 projectId);
    TYInt64 getMaxProjectIdx(const std::string& mode); // 0 when the mode has none
    bool assignModeToProjects();
    TYInt64 getTakeCountForProject(TYInt64 projectId);
    // Remembers every project of every mode, so a rebuilt file can have them back...
    bool loadAllProjects();
    // ... adds them to the current mode (a name the mode has already is skipped) and forgets
    // them. False when a project could not be written.
    bool restoreProjects();

    // Playlists, whose names are unique in the whole database.
    bool findPlaylistByName(const std::string& name, TYDbPlaylistInfo& playlist);
    // Adds the playlist and sets its id; true without writing when the name is known already.
    bool addPlaylist(TYDbPlaylistInfo& playlist);
    bool updatePlaylist(const TYDbPlaylistInfo& playlist);
    bool deletePlaylist(TYInt64 playlistId); // the row only, never the file
    // "E:\Playlists\Show.cpl"; false when the playlist, its folder or its drive is missing.
    bool getPlaylistFileName(TYInt64 playlistId, std::string& fileName);
    // The playlists stored for a file ("E:\Playlists\Show.cpl"); false when there is none.
    bool findPlaylist(const std::string& file, std::vector<TYDbPlaylistInfo>& playlists);
    bool getPlaylists(std::vector<TYDbPlaylistInfo>& playlists, TYInt64 pathId); // appends
    bool getPlaylistIds(std::vector<TYInt64>& ids, TYInt64 pathId); // appends

private:
    // Copies the first row the statement reads into `row`; false when there is none.
    template <typename Row>
    bool queryFirst(int id, const QVariantList& values, RowReader reader, Row& row)
    {
        std::vector<Row> rows;
        if (!query(id, values, reader, &rows) || rows.empty())
            return false;
        row = rows.front();
        return true;
    }

    // The drive, folder text ("\\A\\B\\") and file name of a stored file name; false when its
    // drive is not attached or has no row.
    bool splitStoredFile(const std::string& file, TYInt64& driveId, std::string& folder, std::string& name);

    const AttachedDrives* m_attached = nullptr;
    std::map<char, TYInt64> m_driveIds; // by lower-case letter, guarded by m_lock
    std::vector<TYDbProjectInfo> m_rememberedProjects;
};

// A connection that is not open yet.
std::unique_ptr<TessarayDriveDB> createDriveDB();
