// A damaged clip database: the bytes are "tessaray.db" in the working folder, opened and brought
// up to date as the program opens it, then read as the clip lists read it (the drives, the takes
// of a folder, a take by its file name on an attached drive). The same bytes are then a take's
// IRIG side file, looked up frame by frame.

#include "FuzzSupport.h"

#include "library/FrameToIrigDB.h"
#include "library/TessarayDriveDB.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// One drive attached under E:, the one the seeds' rows name.
class OneDrive : public AttachedDrives {
public:
    std::optional<AttachedDrive> driveByLetter(char letter) const override
    {
        return letter == 'e' ? std::optional(m_drive) : std::nullopt;
    }
    std::optional<AttachedDrive> driveAtPosition(uint64_t position) const override
    {
        return position == 54 ? std::optional(m_drive) : std::nullopt;
    }
    std::vector<AttachedDrive> drives() const override { return {m_drive}; }
    std::vector<uint64_t> occupiedPositions() const override { return {54}; }

private:
    AttachedDrive m_drive{'e', "e:\\", "CLIPS", 0x1234abcd, "FUZZ0001", ""};
};

// Writes the input as `name`, without the journal or log files an earlier input left.
std::string writeDatabase(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput(name, data, size);
    for (const char* side : {"-journal", "-wal", "-shm"})
        std::remove((path + side).c_str());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The database driver is a plugin, which the application finds.
    static int argc = 1;
    static char name[] = "fuzz_clip_database";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static const OneDrive attached;

    {
        TessarayDriveDB db;
        db.setAttachedDrives(&attached);
        if (db.open(writeDatabase(kClipDatabaseFile, data, size))) {
            std::vector<TYDbDriveInfo> drives;
            db.getDrives(drives);
            std::vector<TYDbTakeInfo> takes;
            for (TYInt64 pathId : {1, 2})
                db.getTakes(takes, pathId);
            TYDbTakeInfo take;
            db.findTakeByFile("E:\\Project\\A001.mov", take, true);
        }
    }

    const std::unique_ptr<FrameToIrigDB> irig = FrameToIrigDB::create();
    if (irig->open(writeDatabase("A001.irig", data, size), FrameToIrigDB::kRead)) {
        for (uint32_t frame : {0u, 1u, 2u, 0xffffffffu}) {
            uint32_t absoluteFrame = 0;
            TessarayTimecode time;
            irig->select(frame, absoluteFrame, time);
        }
        irig->close();
    }
    return 0;
}
