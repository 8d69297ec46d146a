#pragma once
// What the capture engine takes from the system object (capture/CaptureSystem.h): its thread
// pool, the flush of the drive a finished file lies on, and its clip database, in which every
// recorded file becomes a take. The engine writes native paths; the database keeps the stored
// form ("C:\Tessaray\A001.mov"), which is the drive whose folder holds the file and the rest.
// The calls come from the write managers' threads; the database opens a connection for each.

#include "capture/CaptureSystem.h"

#include <memory>

class TessaraySystem;

class SystemCaptureServices final : public TessarayCaptureSystem, private TessarayTakeDatabase {
public:
    // `system` (not owned) must outlive this object.
    explicit SystemCaptureServices(TessaraySystem& system);

    TSYThreadPool& threadPool() override { return *m_pool; }
    TessarayResult flushDrive(const std::string& path) override;
    TessarayTakeDatabase* takeDatabase() override { return this; }

private:
    std::string storedPath(const std::string& path) override;
    // A listed drive the database has no row for yet gets one.
    int64_t getDriveId(char driveLetter) override;
    int64_t addPath(const std::string& path, int64_t driveId) override;
    bool saveTake(TYDbTakeInfo& take) override;
    bool setThumbnail(int64_t takeId, const QImage& image) override;
    // Beside the database (library/UnlistedTakes.h).
    void listTakesWithoutRow(const std::vector<std::string>& files) override;

    TessaraySystem& m_system;
    const std::shared_ptr<TSYThreadPool> m_pool;
};
