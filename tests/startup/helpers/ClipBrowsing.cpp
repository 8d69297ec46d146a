/*
 * Taps its way from the channels page down to one folder, then records what the page shows of the
 * takes in it. A tap waits for its target to be shown, and the last step waits for the full number
 * of takes with their thumbnails loaded, so the picture and the text list describe the same
 * finished page. The list is read from the items in the window and not from the clip database.
 */
#include "ClipBrowsing.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"

#include <QQuickItem>

#include <string>

namespace {

// The takes of E:\Project\Day1\ in the fixture.
constexpr int kDay1Takes = 5;

// Every take of the folder is shown, and each picture of a take has been drawn.
bool takesShown()
{
    // The exact number is asked for, so a page that is still filling, with 3 of the 5 takes, does
    // not pass.
    const QList<QQuickItem*> takes = shownItems("takeItem");
    if (takes.size() != kDay1Takes)
        return false;
    // A picture that is still loading or has failed to load has a status other than 1 and holds
    // the step back.
    for (QQuickItem* picture : shownItems("thumbnailPicture"))
        if (picture->property("status").toInt() != 1) // Image.Ready
            return false;
    return true;
}

bool noteTheTakes()
{
    // Saved first, so that takes.txt is not written when the picture can't be.
    if (!saveWindowPicture(QStringLiteral("clips.png")))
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
