/*
 * Makes two runs through the window that change what the video items draw and save the window
 * after each change. A frame counter, shared by the steps of a run, keeps a picture from being
 * taken too early: one action resets it around a change, and the next step's condition holds once
 * enough frames have been shown since. The text files give the place of the items, so that they
 * can be found in the saved pictures. Both runs end at the first step whose condition does not
 * come.
 */
#include "ChannelPreview.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "settings/ChannelSpecificSettings.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// How many frames the window shows after a change before the probe looks: the change is drawn
// at the next paint, and the frames on their way through the engine when it came are drawn too.
constexpr int kFramesToSettle = 10;

// Counts the frames the window shows from a mark on.
class ShownFrames : public QObject {
public:
    // The parent owns the counter, so the steps can keep a bare pointer to it while the UIManager
    // lives.
    explicit ShownFrames(QObject* parent) : QObject(parent) {}
    // Starts the count anew. The window is asked for at the first call and not at construction, so
    // it has to exist only by then.
    void mark()
    {
        // Connects once. A second connection would count each frame twice, and ten would be
        // reached after five frames.
        if (!m_watching) {
            m_watching = true;
            // Giving this object as the context ends the connection with it and runs the lambda in
            // its thread. The signal can come from the render thread, so without the context the
            // count would be changed there while the steps read it here.
            connect(programWindow(), &QQuickWindow::frameSwapped, this, [this] { ++m_shown; });
        }
        m_shown = 0;
    }
    // False before the first mark, as nothing is counted until then, and true from the tenth frame
    // after a mark.
    bool settled() const { return m_shown >= kFramesToSettle; }

private:
    bool m_watching = false;
    int m_shown = 0;
};

// The width is part of the search, so an item that does not yet report a frame 1920 wide is passed
// over and the result is null.
QQuickItem* firstVideoItem() { return shownItem("videoItem", "frameWidth", QStringLiteral("1920")); }

bool saveWindowWithTheItem(const char* picture)
{
    // Looked up before the window is saved, so without a fitting item neither the picture nor the
    // text is written.
    QQuickItem* item = firstVideoItem();
    if (!item || !saveWindowPicture(QString::fromUtf8(picture)))
        return false;
    // Maps the item's own origin to the window's scene. The casts below cut fractions off: a
    // corner at 12.7, 40.2 is written as "12 40".
    const QPointF corner = item->mapToScene(QPointF(0, 0));
    writeResultFile("preview.txt", std::to_string(int(corner.x())) + " " + std::to_string(int(corner.y())) + " " +
                                       std::to_string(int(item->width())) + " " +
                                       std::to_string(int(item->height())) + "\n");
    return true;
}

// The operator's way to a table on drive E:: the page's file button, the drive, the file.
void chooseLutOnE(std::vector<Steps::Step>& steps, const char* file)
{
    // Appends to the caller's list, so calls to this and other additions must be made in the order
    // the steps should run. The lambdas further down keep the pointer to the name, which therefore
    // has to outlive them.
    steps.push_back({"the page offers the table's file chooser", shows("previewLutFileButton"),
                     tapOn("previewLutFileButton")});
    // The chooser itself is asked for too, so a disk row shown without it does not count.
    steps.push_back({"the file chooser shows drive E:",
                     [] { return shownItem("FileManager") && shownItem("diskRow", "diskPath", "E:"); },
                     tapOn("diskRow", "diskPath", "E:")});
    steps.push_back({"the file chooser lists the table", shows("fileRow", "fileName", file), tapOn("fileRow", "fileName", file)});
    steps.push_back({"the table is chosen",
                     [file] {
                         // Accepting waits until the name field holds the file, since a tap on the
                         // row does not prove that the choice has arrived.
                         QQuickItem* field = shownItem("fileNameField");
                         return field && field->property("text").toString() == QLatin1String(file);
                     },
                     tapOn("acceptButton")});
}

// Every channel's strip shows a picture of its input.
bool everyStripShowsItsInput(const UIManager& ui)
{
    // The number of items is compared because all_of is true for an empty list, which would let
    // the step pass before the strips appear. Four channels need four items, each with a frame
    // width other than 0.
    const QList<QQuickItem*> items = shownItems("videoItem");
    return items.size() == int(ui.count()) &&
           std::all_of(items.begin(), items.end(), [](QQuickItem* item) { return item->property("frameWidth").toUInt(); });
}

// The first channel shows its safe areas and grid over the picture; the next three show the
// waveform, the vectorscope and the histogram in place of it.
bool chooseTheAnalysis(UIManager& ui)
{
    // One channel takes the overlay and three take the tools, so a smaller rig is refused before
    // anything is changed.
    if (ui.count() < 4)
        return false;
    // Reached by its property name, so a renamed property is not noticed by the compiler; it gives
    // null here and the function returns false.
    QObject* overlay = ui.channel(0)->channelSettings()->property("overlay").value<QObject*>();
    if (!overlay)
        return false;
    // For a name the object does not declare, setProperty returns false, so a renamed "enabled"
    // ends the action instead of passing unnoticed as a dynamic property.
    for (const char* kind : {"safe", "grid"})
        if (QObject* shown = overlay->property(kind).value<QObject*>(); !shown || !shown->setProperty("enabled", true))
            return false;
    const int tools[] = {AnalysisManager::Waveform, AnalysisManager::Scope, AnalysisManager::Histogram};
    // The tools are shifted by one because channel 0 keeps its picture: Waveform goes to channel
    // 1, Scope to 2 and Histogram to 3.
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
    // Numbers start at 1 and follow the order of shownItems. A first item at 0, 80 and 480 by 270
    // in size becomes "V1 0 80 480 270".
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
                       // Showing an input and having drawn it are taken as two steps, so this one
                       // only starts the count for the plain picture.
                       frames->mark();
                       return true;
                   }},
                  {"the strips' plain pictures are drawn", [frames] { return frames->settled(); },
                   [&ui, frames] {
                       // Without this reset the frames counted for the plain picture would let the
                       // next step pass at once. That picture must be saved before the tools are
                       // chosen, and if it fails nothing is chosen.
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
    // Once the page's item shows the input again, the frames it draws are counted.
    const auto shownAgain = [frames](const char* name) {
        // Has to be followed by a step that waits for settled: this one resets the count and
        // leaves the picture to the next.
        return Steps::Step{name, [] { return firstVideoItem() != nullptr; }, [frames] {
                               frames->mark();
                               return true;
                           }};
    };
    std::vector<Steps::Step> steps = {
        {"the channels page offers its setup", shows("setupButton"), tapOn("setupButton")},
        {"the setup page offers the preview's page", shows("analysisSetupViewButton"), tapOn("analysisSetupViewButton")},
        shownAgain("the preview's page shows the input"),
        {"the picture is drawn", settled, [] { return saveWindowWithTheItem("preview.png"); }},
    };
    // Each call adds four steps that begin on the preview's page and end with the accept button,
    // so it fits between two pictures.
    chooseLutOnE(steps, "identity.cube");
    steps.push_back(shownAgain("the page shows the input through the identity table"));
    steps.push_back({"the picture is drawn through the identity table", settled,
                     [] { return saveWindowWithTheItem("identity.png"); }});
    chooseLutOnE(steps, "invert.cube");
    steps.push_back(shownAgain("the page shows the input through the inverting table"));
    steps.push_back({"the picture is drawn through the inverting table", settled, [frames] {
                         // The order matters: the inverted picture is saved before the table is
                         // switched off and the image mirrored. Both taps stay on the page, so no
                         // step has to wait for the item to come back, and the count is reset
                         // here.
                         frames->mark();
                         return saveWindowWithTheItem("inverted.png") && tap(shownItem("previewLutButton")) &&
                                tap(shownItem("previewFlipHButton"));
                     }});
    steps.push_back({"the picture is drawn mirrored without the table", settled,
                     [] { return saveWindowWithTheItem("mirrored.png"); }});
    new Steps(ui, *errors, std::move(steps), {});
}
