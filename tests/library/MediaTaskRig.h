#pragma once
// A clip database and two drives for the media tasks: "tessaray.db" in a fresh working folder,
// drive C (the working folder in the drive map) and drive E (its folder "E" bound as a found
// volume), both attached and with their rows. Tasks run as the program runs them: each on a
// thread of its own with a connection of its own, their signals collected on the test's thread.

#include "library/ProgressReporter.h"
#include "library/TessarayDriveDB.h"
#include "utils/DriveMap.h"
#include "../support/FakeAttachedDrives.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct MediaTaskRig {
    MediaTaskRig()
    {
        ensureQtApplication();
        std::filesystem::create_directories(folder / "E");
        bindVolumeLetter('e', folder / "E");
        drives.byPosition[0] = drive('c', "WORK", "DISK-C");
        drives.byPosition[1] = drive('e', "MEDIA", "DISK-E");
        EXPECT_TRUE(db.open(folder / "tessaray.db"));
        db.setAttachedDrives(&drives);
        db.syncDrives();
        setTaskDatabase(folder / "tessaray.db", &drives);
    }
    ~MediaTaskRig()
    {
        setTaskDatabase(kClipDatabaseFile, nullptr);
        releaseVolumeLetter('e');
    }

    static AttachedDrive drive(char letter, const char* label, const char* serial)
    {
        AttachedDrive d;
        d.letter = letter;
        d.rootPath = std::string{letter, ':', '\\'};
        d.label = label;
        d.diskSerial = serial;
        return d;
    }

    // The native path of a stored one ("E:\Clips\a.mov").
    std::string native(const std::string& stored) const { return nativePath(stored); }

    // Writes `bytes` to the stored path, making its folders.
    void writeFile(const std::string& stored, const std::string& bytes) const
    {
        const std::filesystem::path path = native(stored);
        std::filesystem::create_directories(path.parent_path());
        writeFileBytes(path.string(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    bool exists(const std::string& stored) const { return std::filesystem::exists(native(stored)); }

    // A take row for the stored file name, with a named value and a thumbnail; its id.
    TYInt64 addTake(const std::string& file)
    {
        const std::string letter(1, file[0]);
        const TYInt64 driveId = db.getDriveId(file[0]);
        const size_t slash = file.find_last_of('\\');
        TYDbTakeInfo take;
        take.path_id = db.addPath(file.substr(2, slash - 1), driveId);
        take.name = file.substr(slash + 1);
        take.durationFrames = 25;
        take.metadata["note"] = QString("from the field");
        EXPECT_TRUE(db.saveTake(take, true)) << file;
        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        EXPECT_TRUE(db.setThumbnail({take.id, picture}));
        return take.id;
    }

    // What the sqlite3 command line prints for the statement on the database file.
    std::string sqlite(const std::string& sql) const
    {
        return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(sql) + " 2>&1");
    }
    // Every take's full stored name, one a line, sorted.
    std::string takeNames() const
    {
        return sqlite("SELECT d.dirpath || p.dirpath || t.name FROM takes t JOIN paths p ON t.path_id = p.id "
                      "JOIN drives d ON p.drive_id = d.id ORDER BY 1;");
    }

    // Runs the task as the program does and waits until it and its thread are gone. `wire`
    // connects the task's own signals to the receiver before the thread starts.
    void run(ProgressReporter* task, const std::function<void(QObject& receiver)>& wire = {})
    {
        int destroyed = 0;
        QObject::connect(task, &ProgressReporter::progressChanged, &receiver,
                         [this](double value) { progress.push_back(value); });
        QObject::connect(task, &ProgressReporter::finished, &receiver, [this] { ++finished; });
        QObject::connect(task, &QObject::destroyed, &receiver, [&] { ++destroyed; }, Qt::QueuedConnection);
        if (wire)
            wire(receiver);
        QThread* thread = startOnOwnThread(task);
        QObject::connect(thread, &QObject::destroyed, &receiver, [&] { ++destroyed; });
        const bool ended = waitWhileProgressing(
            [&] {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return destroyed == 2;
            },
            [this] { return progress.size(); });
        ASSERT_TRUE(ended) << "the task did not end";
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    FakeAttachedDrives drives;
    TessarayDriveDB db;
    QObject receiver; // lives on the test's thread, so the task's signals queue to it
    std::vector<double> progress;
    int finished = 0;
};
