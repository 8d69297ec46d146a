#include "StripRecording.h"

#include "ManualClockDriver.h"
#include "StripControls.h"

#include "capture/TessarayCaptureMgr.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/models/LogEntry.h"
#include "qtui/ui/models/LogEntryModel.h"
#include "qtui/ui/record/CaptureManager.h"
#include "sdk/vcard/Rig.h"
#include "settings/EncodeSettings.h"
#include "settings/NameTemplateSettings.h"
#include "settings/ProjectSettings.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The strip items a look during the take notes: the record state and the two times that run.
constexpr const char* kTakeItems[] = {"recordState", "elapsed", "timecode"};
// The item a look after a refused press notes: the error line that says why.
constexpr const char* kRefusalItems[] = {"logStrip"};
constexpr const char kRefusal[] = ": no encoders are enabled";
constexpr const char kExists[] = "already exists";

QString itemText(const ChannelUIManager& channel, const char* name)
{
    QQuickItem* item = stripItem(channel, name);
    return item ? item->property("text").toString() : QString();
}

// Notes what the strip shows now in "<name>.txt", and the window in "<name>.png" where it is
// drawn (the offscreen platform draws nothing to grab; a display server does).
bool lookAtTheStrip(const ChannelUIManager& channel, const std::string& name, std::span<const char* const> items)
{
    QQuickWindow* window = programWindow();
    if (!window)
        return false;
    // The grab lays the window out first (a strip line that has just appeared moves the items
    // below it), so the places are read after it, where the picture has them.
    const QImage shot = window->isExposed() ? window->grabWindow() : QImage();
    if (!shot.isNull() && !shot.save(QString::fromStdString(name + ".png")))
        return false;
    const qreal scale = window->effectiveDevicePixelRatio();
    std::string lines;
    for (const char* itemName : items) {
        QQuickItem* item = stripItem(channel, itemName);
        if (!item)
            return false;
        const QRectF inWindow = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRect area = QRectF(inWindow.topLeft() * scale, inWindow.size() * scale).toAlignedRect();
        lines += std::string(itemName) + " " + std::to_string(area.x()) + " " + std::to_string(area.y()) + " " +
                 std::to_string(area.width()) + " " + std::to_string(area.height()) + " " +
                 item->property("text").toString().toStdString() + "\n";
    }
    writeResultFile(name + ".txt", lines);
    return true;
}

// Every encoder's file name loses its take number, so that a second take is named as the first.
void nameTakesWithoutTheirNumber(ProjectSettings& project)
{
    for (NameTemplateSettings* names : project.nameTemplateList()) {
        QString fileName = names->fileName();
        fileName.remove(QStringLiteral("_%t")).remove(QStringLiteral("%t"));
        names->setFileName(fileName);
    }
}

} // namespace

void recordFromTheFirstStrip(UIManager& ui)
{
    ChannelUIManager* channel = ui.channel(0);
    const std::shared_ptr<vcard::Rig> rig = vcard::activeRig();
    if (!channel || !channel->captureManager() || !rig || rig->boards().empty()) {
        writeResultFile("failed.txt", "no channel on a board\n");
        QTimer::singleShot(0, &ui, [&ui] { ui.quit(); });
        return;
    }
    auto* errors = new ReportedErrors(&ui);
    CaptureManager* capture = channel->captureManager();
    ProjectSettings* project = channel->projectSettingsObject();
    // The first press is refused, with every encoder off; the errors count from the second,
    // which records with the encoders the project had.
    std::vector<bool> enabled;
    for (EncodeSettings* encoder : project->encoderList()) {
        enabled.push_back(encoder->enabled());
        encoder->setEnabled(false);
    }
    capture->load();

    // A frame comes only once the last has been through the channel's frame path and every
    // encoder has all but coded and written it, so that a slow (sanitized, loaded) machine
    // never drops one.
    const size_t encoders = project->numEncoders();
    auto clock = std::make_shared<ManualClockDriver>(
        rig->boards().front(), [capture, encoders] { return readyForTheNextFrame(*capture, encoders); });
    // The times the strip showed at the first look; the second waits until both have moved on.
    auto firstLook = std::make_shared<std::pair<QString, QString>>();
    const auto recording = [capture] { return capture->isRecording(); };
    const auto notRecording = [capture] { return !capture->isRecording(); };
    const auto stripSays = [channel](const char* message) {
        const QQuickItem* line = stripItem(*channel, "logStrip");
        return line && line->isVisible() && itemText(*channel, "logStrip").contains(QLatin1String(message));
    };
    // The steps run after this call returns: they hold the channel, its project and its capture
    // manager, which live as long as the program does.
    new Steps(ui, *errors,
              {
                  {"the channel loads and its input streams", [channel] { return readyForATake(*channel); },
                   [channel] { return clickStripButton(*channel, "recordButton"); }},
                  {"the strip says why the take was refused", [stripSays] { return stripSays(kRefusal); },
                   [channel, capture, errors, project, enabled] {
                       const bool looked = lookAtTheStrip(*channel, "refused", kRefusalItems);
                       errors->watch(*capture, true);
                       // The channel loads again with the encoders on and names without take
                       // numbers.
                       for (size_t i = 0; i < enabled.size(); ++i)
                           project->encode(i)->setEnabled(enabled[i]);
                       nameTakesWithoutTheirNumber(*project);
                       capture->load();
                       return looked;
                   },
                   [recording, stripSays, channel] {
                       // The channel's log holds the reason as the strip draws its line.
                       const LogEntry* newest = channel->loggerModel()->unread();
                       return recording() || (newest && newest->message().endsWith(kRefusal) && !stripSays(kRefusal));
                   }},
                  {"the channel loads again", [channel] { return readyForATake(*channel); },
                   [channel] { return clickStripButton(*channel, "recordButton"); }},
                  {"the take starts", recording, [] { return true; }},
                  {"a hundred frames are recorded", [capture] { return elapsedFrames(*capture) >= 100; },
                   [channel, firstLook] {
                       *firstLook = {itemText(*channel, "elapsed"), itemText(*channel, "timecode")};
                       return lookAtTheStrip(*channel, "recording-1", kTakeItems);
                   },
                   notRecording},
                  {"the strip's times move on",
                   [channel, firstLook] {
                       return itemText(*channel, "elapsed") != firstLook->first &&
                              itemText(*channel, "timecode") != firstLook->second;
                   },
                   [channel] { return lookAtTheStrip(*channel, "recording-2", kTakeItems); }, notRecording},
                  {"the take lists its file", [capture] { return !capture->recordFileListXml().empty(); },
                   [channel, capture] {
                       writeResultFile("list.xml", capture->recordFileListXml());
                       return clickStripButton(*channel, "stopButton");
                   },
                   notRecording},
                  {"the take stops", notRecording, [] { return true; }},
                  {"the channel is ready for the next take", [channel] { return readyForATake(*channel); },
                   [channel, errors] {
                       errors->expect(TsyCaptureError::FileExists);
                       return clickStripButton(*channel, "recordButton");
                   }},
                  {"the strip names the file the take would overwrite", [stripSays] { return stripSays(kExists); },
                   [channel] { return lookAtTheStrip(*channel, "exists", kRefusalItems); }, recording},
              },
              [clock] { clock->stop(); });
}
