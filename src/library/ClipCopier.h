#pragma once
// Copies the media files of a folder tree (a folder or a whole drive) or of chosen takes into a
// destination folder, keeping their layout below the source folder, and then registers every
// copied take, with its named values and thumbnail, as a take of its new folder.
//
// All files are copied first, in listing order, one per step; then the takes are registered,
// the last one first. Paths are in the stored form ("E:\Project\Day1\"); folders end with "\".

#include "library/ProgressReporter.h"
#include "utils/TYDbPathInfo.h"
#include "utils/TYDbTakeInfo.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TessarayDriveDB;

class ClipCopier : public ProgressReporter {
    Q_OBJECT

public:
    // Folder mode: mirrors everything below `sourceDir` into `destDir` ("D:" and "E:\Copy" are
    // taken as "D:\" and "E:\Copy\").
    static ClipCopier* create(const QString& sourceDir, const QString& destDir);
    // Take mode: copies the takes' files with their side files, relative to the folder of the
    // first take.
    static ClipCopier* createForTakes(const std::vector<TYDbTakeInfo>& takes, const QString& destDir);
    ~ClipCopier() override;

signals:
    void takeAdded(TYDbTakeInfo info);
    void pathAdded(TYDbPathInfo info);

public slots:
    void start() override;
    void cancel() override;
    void doCopy();

private:
    ClipCopier(std::vector<TYDbTakeInfo> takes, QString sourceDir, QString destDir);

    // One entry of the listing (stored path, folder flag); false ends the listing.
    bool listed(const std::string& path, bool isFolder, bool recordTakes);
    void listTree(const std::string& folder, bool recordTakes);
    void collectTakeFiles();
    void copyFile(const QString& source);
    // A file at or below the destination path failed to copy.
    bool copyFailedBelow(const QString& destination) const;
    void registerTake(TYDbTakeInfo take);

    std::unique_ptr<TessarayDriveDB> db;
    std::vector<TYDbTakeInfo> takes;
    QStringList files;
    QString sourceDir;
    QString destDir;
    // Set by cancel(), which may come from another thread.
    std::atomic<bool> cancelled{false};
    QStringList failedCopies; // destination paths
};
