#include "system/TessaraySystem.h"

#include "base/CudaContexts.h"
#include "base/SystemInfo.h"
#include "base/TSYThreadPoolImpl.h"
#include "base/TessarayDbg.h"
#include "filter/MemorySymbols.h"
#include "library/ClipDatabaseSetAside.h"
#include "library/ProgressReporter.h"
#include "system/AttachedDriveList.h"
#include "system/DriveOperations.h"
#include "system/TessarayAnalogAudio.h"
#include "system/TessarayAudio.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessarayTimecodeHw.h"
#include "system/TessarayUnplug.h"
#include "system/UsbEventWatcher.h"
#include "utils/AnalogAudio.h"
#include "videoio/VideoIOManager.h"

TessaraySystem* g_system = nullptr;

TessaraySystem::TessaraySystem(VideoIOManager& videoDevices)
    : m_threadPool(std::make_shared<TSYThreadPoolImpl>(kSystemPoolThreads)), m_videoDevices(videoDevices)
{
    m_audioEngines.push_back(std::make_shared<TessarayAudio>());
    m_audioEngines.push_back(std::make_shared<TessarayAudio>());
    m_analogAudio = std::make_shared<TessarayAnalogAudio>();
    m_analogAudio->openInputs();
    setAnalogAudioEngine(m_analogAudio);
    m_driveMgr = std::make_unique<TessarayDriveMgr>();
    m_driveOps = std::make_unique<DriveOperations>(*m_driveMgr);
    m_unplug = std::make_unique<TessarayUnplug>();
    m_usbEvents = std::make_unique<UsbEventWatcher>(*m_unplug);
    m_driveMgr->attachUnplug(m_unplug.get());
    m_driveMgr->watchMountTable();
    m_attachedDrives = std::make_unique<AttachedDriveList>(*m_driveMgr);
    m_driveDB = createDriveDB();
    m_driveDB->setAttachedDrives(m_attachedDrives.get());
}

// Members go in the order the system was taken apart in from the start: what init() took,
// the database connection and the drive list it reads, the pool (its jobs may still read the
// drives), the drive operations and the drive manager they work on, whose mount-table watcher
// stops with it, the kernel's USB events, and then the notifications both report to, the audio
// engines and the timecode boards.
TessaraySystem::~TessaraySystem()
{
    cleanup();
    m_driveDB.reset();
    m_attachedDrives.reset();
    m_threadPool.reset();
    m_driveOps.reset();
    m_driveMgr.reset();
    m_usbEvents.reset();
    m_unplug.reset();
    if (analogAudioEngine() == m_analogAudio)
        setAnalogAudioEngine(nullptr);
    m_analogAudio.reset();
    m_audioEngines.clear();
    m_timecodeHardware.clear();
}

TessarayResult TessaraySystem::init(const std::string& databasePath)
{
    if (!m_driveDB->open(databasePath)) {
        m_initFailure = "Clip database " + databasePath + " cannot be opened";
        // A damaged file would fail every start; one that is only out of reach (locked, a
        // folder, no permission) is the operator's to put right and stays where it is.
        if (m_driveDB->openFoundDamage() && setAsideDatabase(databasePath))
            m_initFailure += ": it is damaged and was set aside as " + setAsideDatabaseName(databasePath) +
                             "; the next start makes a new one";
        return TSY_E_FAIL;
    }
    TSY_LOG("DB opened successfully");
    // The media tasks open connections of their own to the same file, reading the same drives.
    setTaskDatabase(databasePath, m_attachedDrives.get());
    // A machine without the CUDA driver or a GPU gets no contexts, logged; that is no failure.
    m_cudaContextsOpened = true;
    TSY_LOG("CUDA encode contexts: %d", openCudaContexts(gpuModels()));
    m_fontLoaded = loadMemorySymbols();
    if (!m_fontLoaded)
        m_initFailure = "The burn-in font cannot be loaded";
    return m_fontLoaded ? TSY_OK : TSY_E_FAIL;
}

void TessaraySystem::cleanup()
{
    setTaskDatabase(kClipDatabaseFile, nullptr);
    if (m_cudaContextsOpened)
        closeCudaContexts();
    m_cudaContextsOpened = false;
    m_driveDB->close();
    if (m_fontLoaded)
        releaseMemorySymbols();
    m_fontLoaded = false;
}

TessarayResult TessaraySystem::openAudioDevice(const std::string& hostApiName, const std::string& deviceName,
                                               size_t index)
{
    const TessarayResult result = m_audioEngines.at(index)->openDevice(hostApiName, deviceName);
    return result < 0 ? result : TSY_OK;
}

TessarayResult TessaraySystem::closeAudioDevice(size_t index)
{
    m_audioEngines.at(index)->stop();
    return TSY_OK;
}

std::shared_ptr<TessarayAudio> TessaraySystem::getAnalogAudio(int32_t code) const
{
    return m_analogAudio->get(code);
}

int TessaraySystem::getAnalogAudioCount() const
{
    return m_analogAudio->count();
}

CUcontext TessaraySystem::acquireCudaContext(int& gpu) const
{
    return ::acquireCudaContext(gpu);
}

void TessaraySystem::releaseCudaContext(CUcontext context, int gpu) const
{
    ::releaseCudaContext(context, gpu);
}

std::shared_ptr<TSYThreadPool> TessaraySystem::threadPool() const
{
    return m_threadPool;
}

void TessaraySystem::addTimecodeHw(std::shared_ptr<TessarayTimecodeHw> driver)
{
    m_timecodeHardware.push_back(std::move(driver));
}

size_t TessaraySystem::getVideoIODeviceCount() const
{
    return m_videoDevices.deviceCount();
}

TessarayVideoIODevice* TessaraySystem::getVideoIODevice(size_t index) const
{
    return index < m_videoDevices.deviceCount() ? &m_videoDevices.device(index) : nullptr;
}
