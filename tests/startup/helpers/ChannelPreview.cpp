#include "ChannelPreview.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>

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

} // namespace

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
