/*
 * Ties together one channel's input, output, settings and log. The constructor builds the parts
 * and, if there is an input source, starts out with a ChannelInputPreview as the capture side;
 * setCaptureSide() later swaps in another one. The preview's signals are passed on as the
 * channel's own, and the format and timecode getters read straight from it. Type and channel
 * settings are worked out on request from the source and the current project.
 */
#include "qtui/ui/ChannelUIManager.h"

#include "capture/CaptureSystem.h"
#include "output/TessarayOutputMgrImplOld.h"
#include "qtui/ui/ChannelInputPreview.h"
#include "qtui/ui/ChannelLogger.h"
#include "qtui/ui/ChannelPlaybackSide.h"
#include "qtui/ui/EncodersPerChannel.h"
#include "qtui/ui/UIManager.h"
#include "videoio/TessarayInputSrc.h"

#include <QtGlobal>

namespace {

// The video input code of dual-link SDI.
constexpr int32_t kSdiDual = 7;

} // namespace

ChannelUIManager::ChannelUIManager()
{
    qFatal("This constructor is provided only for qmlRegisterType and should not be used");
}

ChannelUIManager::ChannelUIManager(Type type, TessarayInputSrc* inputSrc, TessarayOutputStreamer* outputStreamer,
                                   TessarayOutputStreamer* secondOutputStreamer, TessarayDriveMgr*, TessarayDriveDB*,
                                   uint64_t number,
                                   UIManager* parent)
    : QObject(parent)
    , m_type(type)
    , m_number(number)
    , m_tabs(new TabManager(this))
    , m_inputSrc(inputSrc)
    , m_outputStreamer(outputStreamer)
    , m_analysis(new AnalysisManager(this))
    , m_audioOverlayManager(new AudioOverlayManager(this))
    , m_logger(new ChannelLogger(this))
    , m_outputManager(std::make_unique<TessarayOutputMgrImplOld>(uint32_t(number), outputStreamer, secondOutputStreamer,
                                                                 &m_audioStats, captureSystem().threadPool()))
    , m_insertModeSettings(new InsertModeSettings(this))
    , m_seekModeSettings(new SeekModeSettings(this))
    , m_trim(new TrimSettings(this))
    , m_tapeCreator(new TapeCreatorSettings(this))
{
    // Comes before the connections and before any call of type() or channelSettings(), which use
    // the project without a null check.
    m_projectSettings = makeProject({});
    if (m_inputSrc) {
        // The raw pointer stays null without a source, which is why the getters test it. The
        // preview is a child of the channel.
        m_inputPreview = new ChannelInputPreview(m_inputSrc, int(number), this);
        connect(m_inputPreview, &ChannelInputPreview::inputFormatChanged, this, &ChannelUIManager::inputFormatChanged);
        connect(m_inputPreview, &ChannelInputPreview::timecodeChanged, this, &ChannelUIManager::timecodeChanged);
        // A source may report stereo 3D only once it runs.
        connect(m_inputPreview, &ChannelInputPreview::started, this, &ChannelUIManager::typeChanged);
        m_capture = m_inputPreview;
    }
    // The channel listens to its own signals, so whoever emits one of them also triggers the
    // matching internal update.
    connect(this, &ChannelUIManager::rs422ModeChanged, this, &ChannelUIManager::onRs422ModeChanged);
    connect(this, &ChannelUIManager::stateChanged, this, &ChannelUIManager::onStateChanged);
    connect(this, &ChannelUIManager::recordParamsNeedUpdate, this, &ChannelUIManager::updateInput);
    connect(this, &ChannelUIManager::projectSettingsChanged, this, &ChannelUIManager::onWrapperChanged);
}

// The children go before the output manager, which the record side plays into; the project
// goes last, after everything that could save it.
ChannelUIManager::~ChannelUIManager()
{
    // Cut off first, so that project signals raised during the teardown no longer reach a
    // half-destroyed channel.
    disconnectProjectSettings();
    // Left to the QObject base destructor, the children would go only after this class's members,
    // the output manager among them, were already destroyed.
    qDeleteAll(findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly));
    m_outputManager.reset();
}

// Checked in order of precedence: a source delivering stereo 3D wins over the project's dual-link
// input, which wins over the stored type. A channel stored as Single whose active video input is 7
// reports Dual, and Stereo once its source reports stereo 3D.
ChannelUIManager::Type ChannelUIManager::type() const
{
    if (m_inputSrc && m_inputSrc->isStereo3D())
        return Stereo;
    if (m_projectSettings->input()->activeVideoInput() == kSdiDual)
        return Dual;
    return m_type;
}

void ChannelUIManager::setFullscreen(bool fullscreen)
{
    if (fullscreen == m_fullscreen)
        return;
    m_fullscreen = fullscreen;
    emit fullscreenChanged();
}

void ChannelUIManager::setPercent(bool percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    emit percentChanged();
}

QString ChannelUIManager::inputFormat() const
{
    return m_inputPreview ? m_inputPreview->inputFormat() : QString();
}

QString ChannelUIManager::timecode() const
{
    // Without a preview the placeholder is returned, the same text the preview shows before its
    // first frame.
    return m_inputPreview ? m_inputPreview->timecode() : QStringLiteral("--:--:--:--");
}

void ChannelUIManager::setPopupNotifier(PopupNotifier* notifier)
{
    if (notifier == m_popupNotifier)
        return;
    m_popupNotifier = notifier;
    emit popupNotifierChanged();
}

LogEntryModel* ChannelUIManager::loggerModel() const { return m_logger->model(); }

void ChannelUIManager::setCaptureSide(ChannelCaptureSide* capture)
{
    if (m_inputPreview) {
        // The preview's destructor stops and closes the input source, so the source is released
        // before the new side is stored. The pointer is cleared before the signals, because their
        // receivers read inputFormat() and timecode() again and must get the empty values. Later
        // calls find no preview and just replace the pointer; the previous side is not deleted
        // here.
        delete m_inputPreview;
        m_inputPreview = nullptr;
        emit inputFormatChanged();
        emit timecodeChanged();
    }
    m_capture = capture;
}

size_t ChannelUIManager::encodersPerChannel() const
{
    // Judged by m_type and not by type(), so an input that turns to stereo 3D or dual link while
    // running does not alter the count.
    const bool wide = m_type == Stereo || m_type == Quad || m_type == Raw;
    const ProjectMachineFacts facts = channelMachineFacts();
    // The leading :: picks the free function, which the member of the same name hides.
    return ::encodersPerChannel(wide, facts.syscfg, facts.logicalProcessors);
}

// Looked up in the current project on each call, so the result should not be kept across a change
// of project.
ChannelSpecificSettings* ChannelUIManager::channelSettings() const { return m_projectSettings->channel(m_number); }

// A channel without an output streamer counts as not playing, whatever its playback side says.
bool ChannelUIManager::isPlaying() const { return m_outputStreamer && m_playback && m_playback->isPlaying(); }
