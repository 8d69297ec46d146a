#include "startup/Application.h"

#include "QmlResources.h"
#include "base/CrashHandler.h"
#include "base/TessarayDbg.h"
#include "capture/CaptureSystem.h"
#include "deckctrl/AmpServerSettings.h"
#include "deckctrl/TessarayDeckCtrlSystem.h"
#include "encode/h264/H264EngineChoice.h"
#include "encode/h264/H264EngineProbe.h"
#include "input/AppExiting.h"
#include "input/DeckLinkInputMaker.h"
#include "library/CutTakes.h"
#include "library/FileScannerPool.h"
#include "library/UnlistedTakes.h"
#include "output/DeckLinkOutputMaker.h"
#include "qtui/DebugManager.h"
#include "qtui/QmlTypes.h"
#include "qtui/Translator.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/ColorDialog.h"
#include "qtui/ui/preferences/RoutingManager.h"
#include "qtui/ui/preferences/UIModeModel.h"
#include "settings/ColorChooser.h"
#include "settings/EnumNameTables.h"
#include "settings/FirstVideoDevice.h"
#include "startup/AssetCheckIn.h"
#include "startup/AssetCheckInHost.h"
#include "startup/AudioHostSelection.h"
#include "startup/ChannelLayout.h"
#include "startup/ChannelLayoutWiring.h"
#include "startup/CloseFilter.h"
#include "startup/ColorImageProvider.h"
#include "startup/CrashRestartSetting.h"
#include "startup/ErrorBox.h"
#include "startup/GarminAvailableNotification.h"
#include "startup/KeyboardHandler.h"
#include "startup/NvidiaProfile.h"
#include "startup/QmlUtilityTypes.h"
#include "startup/QtMessageHandler.h"
#include "startup/StartupSteps.h"
#include "startup/SystemCaptureServices.h"
#include "startup/SystemReport.h"
#include "startup/TerminationSignals.h"
#include "startup/TessarayDriveList.h"
#include "system/FanControl.h"
#include "system/GarminReceiver.h"
#include "system/SystemGarminTransport.h"
#include "system/TessarayAdrienneLTCHw.h"
#include "system/TessarayCardOverheatingGuard.h"
#include "system/TessarayDriveMgr.h"
#include "qtui/TessarayJogShuttle.h"
#include "system/TessaraySystem.h"
#include "utils/CardConversionPrefs.h"
#include "videoio/HardwareConfigs.h"
#include "videoio/MachineDevices.h"
#include "videoio/MachineQueries.h"
#include "videoio/VideoIOManager.h"
#include "videoio/bluefish/BluefishCardLibraryImpl.h"
#include "videoio/aja/AJADiscovery.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The channels the layout plans, made as the interface's channels over the system's drives.
ChannelLayoutHost channelHost(UIManager& ui, TessaraySystem& system)
{
    ChannelLayoutHost host;
    host.timecodeDevice = [&ui] { return ui.timecodeDevice(); };
    host.acquireTimecodeDevice = [&ui](int index) { return ui.acquireTimecodeDevice(size_t(index)); };
    host.createChannel = [&ui, &system](const ChannelPlan& plan) {
        auto* channel = new ChannelUIManager(ChannelUIManager::Type(plan.type), plan.input.get(), plan.output.get(),
                                             plan.secondOutput.get(), &system.getDriveMgr(), &system.getDriveDB(),
                                             uint64_t(plan.index), &ui);
        channel->clipManager()->setDriveOperations(&system.getDriveOps());
        ui.addChannel(channel);
    };
    return host;
}

bool anyDevice(const VideoIOManager& devices, const std::function<bool(TessarayVideoIODevice&)>& test)
{
    for (size_t i = 0; i < devices.deviceCount(); ++i) {
        if (test(devices.device(i)))
            return true;
    }
    return false;
}

std::vector<ChannelUIManager*> channelsOf(const UIManager& ui)
{
    std::vector<ChannelUIManager*> channels;
    for (size_t i = 0; i < ui.count() && ui.channel(i); ++i)
        channels.push_back(ui.channel(i));
    return channels;
}

// Runs the event loop with the system built, and takes deck control and the interface's
// channels down in order when it ends.
void runSystem(QApplication& app, VideoIOManager& devices, UIManager& ui, QQuickView& view,
               TessaraySystem& system, const ApplicationOptions& options)
{
    g_system = &system;
    // A stored hardware mode that these cards do not offer gives way to the first one offered,
    // before anything reads it.
    { const UIModeModel offeredModes(devices, nullptr); }
    // Takes recorded from now on become rows of the system's clip database.
    SystemCaptureServices captureServices(system);
    setCaptureSystem(&captureServices);
    view.engine()->addImageProvider(QStringLiteral("thumbnails"), new ColorImageProvider(&system.getDriveDB()));
    ui.attachSystem(system);
    ui.setDriveList(new TessarayDriveList(&system.getDriveMgr(), &ui));
    TSY_LOG("UI Manager init done");
    system.getDriveMgr().rebuildDriveList();
    system.getDriveMgr().logDrives();
    // Rows of takes a kill or a full disk cut short get the frames their files hold, and takes the
    // database refused a row get one.
    mendCutTakes(system.getDriveDB());
    scanUnlistedTakes(system.getDriveDB());
    ui.setUseRouting(anyDevice(devices, [](TessarayVideoIODevice& device) { return device.supportsRouting(); }));
    ui.setMachineFlags(machineFlags(devices));
    registerDeviceRouters(devices, [&ui](TessarayRouter* router, int position) {
        ui.routingManager()->addDevice(uint64_t(position), router);
    });
    connectOverheatingGuards(
        devices, [](TessarayVideoIODevice& device) -> QObject* { return device.overheatingGuard(); }, &ui);
    initChannelAudio(system);
    initHeadphoneAudio(system);
    initEnumNameTables();
    buildEngineTables(devices);
    // Every channel's input choices follow the first card's capabilities.
    if (devices.deviceCount() > 0)
        setFirstVideoDevice(&devices.device(0));
    initDnx();
    TSY_LOG("Loading AMT plugins...");
    initAmt();
    TSY_LOG("AMT plugins loaded.");
    // Clips meant for the asset service are checked in as they are finished, until the loop ends.
    const AssetCheckIn checkIn(*system.threadPool(), checkInHost(ui));

    // Regulates the case fan until the loop has ended and this scope is left.
    const std::unique_ptr<FanControlThread> fanControl = startFanControl();
    auto ltcBoard = std::make_shared<TessarayAdrienneLTCHw>();
    if (ltcBoard->init() >= 0) {
        ui.setTimecodeDevice(ltcBoard->acquireDevice(0));
        ui.setTimecodeHw(ltcBoard);
        system.addTimecodeHw(ltcBoard);
    }
    GarminReceiver gps(makeGarminTransport());
    gps.setGpsPositionCallback(GarminAvailableNotification(&ui));
    if (gps.startGarminThread() < 0)
        TSY_LOG("Failed to start the GPS thread");
    auto deckControl = std::make_shared<TessarayDeckCtrlSystem>(&system.getDriveDB(), 1, 0, readAmpListenPort());
    ui.setDeckCtrlSystem(deckControl);

    layOutChannels(devices, channelHost(ui, system));
    ui.setCurrentChannelByIndex(0);
    setupNvidiaProfile();

    deckControl->startTcpControl(channelsOf(ui));
    deckControl->enableTcpDevices();
    deckControl->startTcpListener();

    std::unique_ptr<TessarayJogShuttle> jogShuttle = std::make_unique<TessarayJogShuttle>(&ui);
    if (jogShuttle->open() < 0) {
        TSY_LOG("Failed to open Jog/Shuttle controller");
        jogShuttle.reset();
    }
    ui.start();
    if (options.started)
        options.started(ui);

    // A helper is running before the first scan asks for one (the pool itself is made before
    // main and let go at exit).
    FileScannerPool::addWorker();
    app.exec();

    ui.stop();
    gps.stop();
    deckControl->stopTcpControl();
    deckControl->shutdown();
    // No channel records any more.
    setCaptureSystem(nullptr);
    TSY_LOG("Exiting from message pump.");
    setAppExiting();
}

} // namespace

int runApplication(int& argc, char** argv, const ApplicationOptions& options)
{
    installCrashHandler();
    applyCrashRestartSetting();
    DbgInit(DBG_MAIN_PROGRAM_MASK, TSY_LOG_NAME_FORMAT);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    logStartBanner();
    // The card conversions are the machine's, read once before anything sets up a card.
    loadConversionPrefs();
    qInstallMessageHandler(qtMessageHandler);

    // A widget application, so that the operator's message boxes and the colour chooser can
    // be shown beside the QML window.
    QApplication app(argc, argv);
    // Lives until the shutdown that a signal asks for is over, so that a second one cuts it short.
    const TerminationSignals terminationSignals;
    installColorChooser(chooseColorDialog);
    // Without OpenGL (a virtual display, a remote session) the window is drawn in software.
    if (!QOpenGLContext().create())
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    VideoIOManager devices;
    UIManager ui;
    QQuickView view;
    // The page follows the window, whose size the debug manager sets.
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.installEventFilter(new CloseFilter(&view));

    initQmlResources();
    registerQmlTypes("Tessaray", 1, 0);
    registerStartupQmlTypes("Tessaray", 1, 0);
    Translator translator;
    KeyboardHandler keyboard;
    view.rootContext()->setContextProperty(QStringLiteral("translator"), &translator);
    view.rootContext()->setContextProperty(QStringLiteral("keyboard"), &keyboard);
    view.rootContext()->setContextProperty(QStringLiteral("ui"), &ui);
    view.setSource(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    DebugManager debug(&view);
    view.rootContext()->setContextProperty(QStringLiteral("debug"), &debug);

    // Shown only once the lock is held: a refused copy must leave the running copy's window in
    // sight, and its own would be blank.
    std::unique_ptr<InstanceLock> lock = acquireInstanceLock(options.lockFolder, options.lockWait);
    if (!lock) {
        showErrorBox("Another instance of Tessaray is running.", options.refusalTimeout);
        return kAnotherInstanceExitCode;
    }
    view.show();
    logSystemInfo(readHostFacts());
    std::vector<UsbDeviceInfo> usbDevices;
    enumerateUsbDevices("/sys", usbDevices);
    logUsbDevices(usbDevices);

    // The cards' input sources and output streamers come from the input and output libraries,
    // which the device layer cannot see.
    registerDeckLinkInputMaker();
    registerDeckLinkOutputMaker();
    registerBluefishCardLibrary();
    registerAjaScanner();
    devices.scanAJA();
    devices.scanBluefish();
    devices.scanDeckLink();
    devices.logDevices();

    TessaraySystem system(devices);
    if (system.init() < 0) {
        TSY_LOG("Tessaray System initialization error");
        // The window closes at once: the operator or the service that started the program
        // learns why from standard error and the exit status.
        TSY_LOG("%s", system.initFailure().c_str());
        std::fprintf(stderr, "Tessaray System initialization error: %s\n", system.initFailure().c_str());
        return kInitializationFailureExitCode;
    }
    logH264HardwareEngines();
    // The H.264 engine choice asks these of the cards found and the contexts the system made.
    H264MachineFacts::setVideoDeviceFacts(isCudaH264Supported(devices), getBluefishDeviceCount(devices));
    runSystem(app, devices, ui, view, system, options);
    return 0;
}
