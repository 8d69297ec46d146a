#include "ChannelPreview.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "settings/ChannelSpecificSettings.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace {

// How many frames the window shows after a change before the probe looks: the change is drawn
// at the next paint, and the frames on their way through the engine when it came are drawn too.
constexpr int kFramesToSettle = 10;

// Counts the frames the window shows from a mark on.
class ShownFrames : public QObject {
public:
    explicit ShownFrames(QObject* parent) : QObject(parent) {}
    void mark()
    {
        if (!m_watching) {
            m_watching = true;
            connect(programWindow(), &QQuickWindow::frameSwapped, this, [this] { ++m_shown; });
        }
        m_shown = 0;
    }
    bool settled() const { return m_shown >= kFramesToSettle; }

private:
    bool m_watching = false;
    int m_shown = 0;
};

QQuickItem* firstVideoItem() { return shownItem("videoItem", "frameWidth", QStringLiteral("1920")); }

bool saveWindowWithTheItem(const char* picture)
{
    QQuickItem* item = firstVideoItem();
    if (!item || !saveWindowPicture(QString::fromUtf8(picture)))
        return false;
    const QPointF corner = item->mapToScene(QPointF(0, 0));
    writeResultFile("preview.txt", std::to_string(int(corner.x())) + " " + std::to_string(int(corner.y())) + " " +
                                       std::to_string(int(item->width())) + " " +
                                       std::to_string(int(item->height())) + "\n");
    return true;
}

bool chooseLut(UIManager& ui, const char* file)
{
    ChannelUIManager* channel = ui.count() > 0 ? ui.channel(0) : nullptr;
    QObject* preview = channel ? channel->property("preview").value<QObject*>() : nullptr;
    return preview && QMetaObject::invokeMethod(preview, "openLutPreviewFile",
                                                Q_ARG(QString, QDir::current().absoluteFilePath(file)));
}

// Every channel's strip shows a picture of its input.
bool everyStripShowsItsInput(const UIManager& ui)
{
    const QList<QQuickItem*> items = shownItems("videoItem");
    return items.size() == int(ui.count()) &&
           std::all_of(items.begin(), items.end(), [](QQuickItem* item) { return item->property("frameWidth").toUInt(); });
}

// The first channel shows its safe areas and grid over the picture; the next three show the
// waveform, the vectorscope and the histogram in place of it.
bool chooseTheAnalysis(UIManager& ui)
{
    if (ui.count() < 4)
        return false;
    QObject* overlay = ui.channel(0)->channelSettings()->property("overlay").value<QObject*>();
    if (!overlay)
        return false;
    for (const char* kind : {"safe", "grid"})
        if (QObject* shown = overlay->property(kind).value<QObject*>(); !shown || !shown->setProperty("enabled", true))
            return false;
    const int tools[] = {AnalysisManager::Waveform, AnalysisManager::Scope, AnalysisManager::Histogram};
    for (size_t i = 0; i < std::size(tools); ++i)
        ui.channel(i + 1)->analysis()->setTool(AnalysisManager::Tool(tools[i]));
    return true;
}

// "analysis.png", and "analysis.txt": "V<n> <x> <y> <width> <height>" of each strip's item.
bool saveTheAnalysis()
{
    if (!saveWindowPicture(QStringLiteral("analysis.png")))
        return false;
    std::string places;
    int number = 0;
    for (QQuickItem* item : shownItems("videoItem")) {
        const QPointF corner = item->mapToScene(QPointF(0, 0));
        places += 'V';
        places += std::to_string(++number) + " " + std::to_string(int(corner.x())) + " " +
                  std::to_string(int(corner.y())) + " " + std::to_string(int(item->width())) + " " +
                  std::to_string(int(item->height())) + "\n";
    }
    writeResultFile("analysis.txt", places);
    return true;
}

} // namespace

void lookAtTheAnalysis(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    auto* frames = new ShownFrames(&ui);
    new Steps(ui, *errors,
              {
                  {"every strip's video item shows its input", [&ui] { return everyStripShowsItsInput(ui); },
                   [frames] {
                       frames->mark();
                       return true;
                   }},
                  {"the strips' plain pictures are drawn", [frames] { return frames->settled(); },
                   [&ui, frames] {
                       frames->mark();
                       return saveWindowPicture(QStringLiteral("plain.png")) && chooseTheAnalysis(ui);
                   }},
                  {"the strips are drawn with what their channels chose", [frames] { return frames->settled(); },
                   saveTheAnalysis},
              },
              {});
}

void lookAtThePreview(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    auto* frames = new ShownFrames(&ui);
    const auto settled = [frames] { return frames->settled(); };
    new Steps(ui, *errors,
              {
                  {"the first strip's video item shows the input", [] { return firstVideoItem() != nullptr; },
                   [frames] {
                       frames->mark();
                       return true;
                   }},
                  {"the picture is drawn", settled, [] { return saveWindowWithTheItem("preview.png"); }},
                  {"the identity table is chosen", [] { return true; },
                   [&ui, frames] {
                       frames->mark();
                       return chooseLut(ui, "identity.cube");
                   }},
                  {"the picture is drawn through the identity table", settled,
                   [] { return saveWindowWithTheItem("identity.png"); }},
                  {"the inverting table is chosen", [] { return true; },
                   [&ui, frames] {
                       frames->mark();
                       return chooseLut(ui, "invert.cube");
                   }},
                  {"the picture is drawn through the inverting table", settled,
                   [] { return saveWindowWithTheItem("inverted.png"); }},
              },
              {});
}
