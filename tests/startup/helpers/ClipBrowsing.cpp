#include "ClipBrowsing.h"

#include "StripControls.h"

#include "qtui/UIManager.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <string>

namespace {

// The shown items of the window that have that name, in the order the scene holds them.
QList<QQuickItem*> shownItems(const char* name)
{
    QList<QQuickItem*> found;
    QQuickWindow* window = programWindow();
    if (!window)
        return found;
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == QLatin1String(name))
            found << item;
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
    return found;
}

// The shown item of that name whose property `property` reads `value`; null when none.
QQuickItem* shownItem(const char* name, const char* property = nullptr, const QString& value = {})
{
    for (QQuickItem* item : shownItems(name))
        if (!property || item->property(property).toString() == value)
            return item;
    return nullptr;
}

// A tap on the item's centre, as the touch screen gives it; false when it is missing or disabled.
bool tap(QQuickItem* item)
{
    QQuickWindow* window = programWindow();
    if (!window || !item || !item->isEnabled())
        return false;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

// The takes of E:\Project\Day1\ in the fixture.
constexpr int kDay1Takes = 5;

// Every take of the folder is shown, and each picture of a take has been drawn.
bool takesShown()
{
    const QList<QQuickItem*> takes = shownItems("takeItem");
    if (takes.size() != kDay1Takes)
        return false;
    for (QQuickItem* picture : shownItems("thumbnailPicture"))
        if (picture->property("status").toInt() != 1) // Image.Ready
            return false;
    return true;
}

bool noteTheTakes()
{
    QQuickWindow* window = programWindow();
    if (!window)
        return false;
    const QImage shot = window->isExposed() ? window->grabWindow() : QImage();
    if (!shot.isNull() && !shot.save(QStringLiteral("clips.png")))
        return false;
    std::string lines;
    for (QQuickItem* take : shownItems("takeItem"))
        lines += take->property("takeName").toString().toStdString() + "|" +
                 take->property("startText").toString().toStdString() + "|" +
                 take->property("durationText").toString().toStdString() + "\n";
    writeResultFile("takes.txt", lines);
    return true;
}

} // namespace

void browseClipsFromTheWindow(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    const auto tapOn = [](const char* name, const char* property = nullptr, const char* value = nullptr) {
        return [=] { return tap(shownItem(name, property, QString::fromUtf8(value))); };
    };
    const auto shows = [](const char* name, const char* property = nullptr, const char* value = nullptr) {
        return [=] { return shownItem(name, property, QString::fromUtf8(value)) != nullptr; };
    };
    new Steps(ui, *errors,
              {
                  {"the channels page shows its clips button", shows("clipsButton"), tapOn("clipsButton")},
                  {"the clip manager lists drive E:", shows("driveRow", "diskPath", "E:\\"),
                   tapOn("driveRow", "diskPath", "E:\\")},
                  {"drive E: shows its folders", shows("folderRow", "folderName", "Project"),
                   tapOn("folderRow", "folderName", "Project")},
                  {"the folder Project shows its subfolders", shows("folderRow", "folderName", "Day1"),
                   tapOn("folderRow", "folderName", "Day1")},
                  {"the takes of Day1 are shown with their thumbnails", takesShown, noteTheTakes},
              },
              {});
}
