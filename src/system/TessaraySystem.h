#pragma once
// The one process-wide object that owns the machine-level services: the worker thread pool, the
// two monitor audio engines, the analog line inputs (the analog audio engine of the input sources), the drive manager with its drive operations, the volume and USB
// notifications (fed by the manager's mount-table watch and by the kernel's USB events), the
// system's own clip-database connection (which reads the
// drive manager's list), the LTC board drivers that opened, and a reference to the video
// devices. The start-up builds it after the cards are listed, initialises it and publishes it as
// g_system.
// It also makes the CUDA encode contexts of the machine's GPUs, which the NVENC engines share.
//
// On this platform there are no sockets to start or Direct3D object: start-up needs neither.

#include "base/CudaDriver.h"
#include "base/TSYThreadPool.h"
#include "base/TessarayResult.h"
#include "library/TessarayDriveDB.h"

#include <memory>
#include <string>
#include <vector>

class AttachedDriveList;
class TessarayAnalogAudio;
class DriveOperations;
class TessarayAudio;
class TessarayDriveMgr;
class TessarayTimecodeHw;
class TessarayUnplug;
class TessarayVideoIODevice;
class TSYThreadPoolImpl;
class UsbEventWatcher;
class VideoIOManager;

// The number of workers the pool starts with.
constexpr uint32_t kSystemPoolThreads = 64;
// The monitor audio engines, by index.
constexpr size_t kChannelAudioEngine = 0;
constexpr size_t kHeadphoneAudioEngine = 1;

class TessaraySystem {
public:
    // Builds every member; nothing is opened until init().
    explicit TessaraySystem(VideoIOManager& videoDevices);
    // cleanup(), then the members in the reverse order of their making.
    ~TessaraySystem();
    TessaraySystem(const TessaraySystem&) = delete;
    TessaraySystem& operator=(const TessaraySystem&) = delete;

    // Opens the clip database at `databasePath`, makes the CUDA encode contexts (none, logged,
    // without a driver or GPU) and loads the burn-in font: 0, or TSY_E_FAIL when the database or
    // the font fails (the database first: a database that does not open touches nothing else).
    TessarayResult init(const std::string& databasePath = kClipDatabaseFile);
    // Why init() failed, for the operator; empty before a failure.
    const std::string& initFailure() const { return m_initFailure; }
    // Gives back what init() took; safe on a partly initialised object.
    void cleanup();

    std::shared_ptr<TSYThreadPool> threadPool() const;
    // A free CUDA encode context and its GPU index; null when every one is taken.
    CUcontext acquireCudaContext(int& gpu) const;
    void releaseCudaContext(CUcontext context, int gpu) const;
    TessarayDriveMgr& getDriveMgr() const { return *m_driveMgr; }
    // Flush, eject, format and check of the drive manager's drives.
    DriveOperations& getDriveOps() const { return *m_driveOps; }
    TessarayDriveDB& getDriveDB() const { return *m_driveDB; }
    // The engine kChannelAudioEngine or kHeadphoneAudioEngine.
    std::shared_ptr<TessarayAudio> getAudio(size_t index) const { return m_audioEngines.at(index); }
    // Opens a device on that engine: a negative result as the engine gives it, else 0.
    TessarayResult openAudioDevice(const std::string& hostApiName, const std::string& deviceName, size_t index);
    // Stops that engine's device; 0.
    TessarayResult closeAudioDevice(size_t index);
    // The input engine of an analog device code (TessarayAnalogAudio::get), and how many opened.
    std::shared_ptr<TessarayAudio> getAnalogAudio(int32_t code) const;
    int getAnalogAudioCount() const;

    // Keeps an LTC board driver that opened until the system object is destroyed.
    void addTimecodeHw(std::shared_ptr<TessarayTimecodeHw> driver);
    bool hasTimecodeHw() const { return !m_timecodeHardware.empty(); }

    const VideoIOManager& videoDevices() const { return m_videoDevices; }
    size_t getVideoIODeviceCount() const;
    // Null when `index` is not below the count.
    TessarayVideoIODevice* getVideoIODevice(size_t index) const;

private:
    std::vector<std::shared_ptr<TessarayTimecodeHw>> m_timecodeHardware;
    std::vector<std::shared_ptr<TessarayAudio>> m_audioEngines;
    std::shared_ptr<TessarayAnalogAudio> m_analogAudio;
    std::unique_ptr<TessarayUnplug> m_unplug;
    std::unique_ptr<UsbEventWatcher> m_usbEvents; // feeds m_unplug
    std::unique_ptr<TessarayDriveMgr> m_driveMgr;
    std::unique_ptr<DriveOperations> m_driveOps;
    std::shared_ptr<TSYThreadPoolImpl> m_threadPool;
    std::unique_ptr<AttachedDriveList> m_attachedDrives;
    std::unique_ptr<TessarayDriveDB> m_driveDB;
    VideoIOManager& m_videoDevices;
    std::string m_initFailure;
    bool m_fontLoaded = false;
    bool m_cudaContextsOpened = false;
};

// The system object, published by the start-up after a successful init().
extern TessaraySystem* g_system;
