/*
 * Taps down to a folder, confirms its scan and lists the names of the takes the page shows
 * afterwards. The condition and the action of the last step are prepared as lambdas before the
 * list is built. That condition looks at the clip manager first and at the page second, so the
 * names are read only when the work is over and the view has caught up with its list.
 */
#include "ClipScanning.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/clips/ClipsView.h"

#include <QAbstractItemModel>
#include <QQuickItem>

#include <string>

void scanAFolderFromTheWindow(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    // The tap on "yes" starts the scan at once, so from then on no process means it ended; the
    // page then shows a cell for every take its list holds.
    const auto scanEnded = [&ui] {
        const ChannelUIManager* channel = ui.currentChannel();
        // A missing channel, a running process or an open progress box each mean "not yet"; the
        // list of takes is looked at only after these.
        if (!channel || channel->clipManager()->processMode() != ClipManager::noProcess ||
            !shownItems("progressBox").isEmpty())
            return false;
        const auto* takes = qobject_cast<const QAbstractItemModel*>(channel->clipManager()->clipsView()->takeModel());
        // Compared with whatever the scan found and not with a fixed number: 2 rows with 1 cell
        // still wait, and 2 with 2 pass.
        return takes && shownItems("takeItem").size() == takes->rowCount();
    };
    const auto noteTheTakes = [] {
        std::string lines;
        // One name to a line, in the order shownItems gives the cells.
        for (QQuickItem* take : shownItems("takeItem"))
            lines += take->property("takeName").toString().toStdString() + "\n";
        writeResultFile("takes.txt", lines);
        return true;
    };
    new Steps(ui, *errors,
              {
                  {"the channels page shows its clips button", shows("clipsButton"), tapOn("clipsButton")},
                  {"the clip manager lists drive E:", shows("driveRow", "diskPath", "E:\\"),
                   tapOn("driveRow", "diskPath", "E:\\")},
                  {"drive E: shows its folder Play", shows("folderRow", "folderName", "Play"),
                   tapOn("folderRow", "folderName", "Play")},
                  {"the page offers the scan of the folder",
                   [] {
                       // Shown but disabled is not enough, because the question in the next step
                       // comes only from a tap that works.
                       QQuickItem* button = shownItem("scanMediaButton");
                       return button && button->isEnabled();
                   },
                   tapOn("scanMediaButton")},
                  {"the page asks before it scans", shows("confirmYesButton"), tapOn("confirmYesButton")},
                  {"the scan ended and its progress box closed", scanEnded, noteTheTakes},
              },
              {});
}
