/*
 * Builds one list of window steps, from the setup button to the last picture, which a Steps object
 * works through after the function has returned. Most steps wait for an item to show and tap it;
 * two also ask the channel's settings, so that a tap counts only once the settings have taken it
 * up. The keypad steps are made from the timecode's digits and sit between the fixed steps and the
 * check of the display.
 */
#include "TimecodeRestriping.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/EncodeSettings.h"
#include "settings/InsertModeSettings.h"
#include "settings/ProjectSettings.h"

#include <QQuickItem>
#include <QString>

#include <string>
#include <vector>

void restripeATakeFromTheWindow(UIManager& ui, const std::string& timecode)
{
    ChannelUIManager* channel = firstRecordingChannelOnThePages(ui);
    if (!channel)
        return;
    // Both settings objects are captured as plain pointers by steps that run later, so they have
    // to outlive the list.
    const EncodeSettings* master = channel->projectSettingsObject()->encode(0);
    const InsertModeSettings* insert = channel->insertModeSettings();
    auto* errors = new ReportedErrors(&ui);
    std::vector<Steps::Step> steps = {
        {"the channels page shows its setup button", shows("setupButton"), tapOn("setupButton")},
        {"the setup page opens on its overview", [] { return shownItem("Overview") && shownItem("tab2"); },
         tapOn("tab2")},
        {"the master's tab offers insert recording", [] { return swipedIntoView(shownItem("encodeRecordMode_insert")); },
         tapOn("encodeRecordMode_insert")},
        {"the channel records by insert",
         [master] {
             const QQuickItem* choice = shownItem("encodeRecordMode_insert");
             // The setting and the button must agree before the picture is taken, so
             // "recordmode.png" shows the choice the encoder really has.
             return master->recordMode() == EncodeSettings::InsertRecord && choice && choice->property("checked").toBool();
         },
         [] { return saveWindowPicture(QStringLiteral("recordmode.png")) && tap(shownItem("tab0")); }},
        {"the setup page offers the restripe page", shows("restripeFileTCViewButton"), tapOn("restripeFileTCViewButton")},
        {"the restripe page offers the clips", shows("restripeChooseClipButton"), tapOn("restripeChooseClipButton")},
        // The clip manager opens on the folder the channel records into.
        {"the clip manager shows the take", shows("takeItem"), tapOn("takeItem")},
        {"the take is selected",
         [] {
             // An enabled "select none" is the sign that something is selected; leaving before
             // that would take no clip back to the restripe page.
             const QQuickItem* none = shownItem("selectNoneButton");
             return none && none->isEnabled();
         },
         tapOn("backButton")},
        {"the restripe page shows again", shows("restripeLoadClipButton"), tapOn("restripeLoadClipButton")},
        {"the take is the insert's clip", [insert] { return insert->fileLoaded() && !insert->filePath().empty(); },
         tapOn("keypadClear")},
    };
    // Only digits have keys, so the colons are skipped: "10:20:30:05" gives eight steps, from
    // "keypad1" to "keypad5". The display is compared with the whole string afterwards, colons
    // included.
    for (const char digit : timecode)
        if (digit >= '0' && digit <= '9') {
            const std::string key = std::string("keypad") + digit;
            steps.push_back({"the keypad takes the timecode", [] { return true; },
                             [key] { return tap(shownItem(key.c_str())); }});
        }
    steps.push_back({"the timecode is typed",
                     [timecode] {
                         const QQuickItem* display = shownItem("keypadDisplay");
                         return display && display->property("text").toString() == QString::fromStdString(timecode);
                     },
                     tapOn("restripeButton")});
    steps.push_back({"the clip is restriped", [] { return true; },
                     [] { return saveWindowPicture(QStringLiteral("restripe.png")); }});
    new Steps(ui, *errors, std::move(steps), {});
}
