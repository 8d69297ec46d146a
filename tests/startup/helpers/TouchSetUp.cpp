/*
 * Describes the whole setup as a list of steps, built from small factories that pair a look at the
 * window with a tap. The factories take finders, not items, because the pages are built and
 * rebuilt while the steps run, long after the list was made. A step that leaves a tab saves its
 * picture first, and the file name is checked twice: in the field after typing and in the project
 * after saving.
 */
#include "TouchSetUp.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/NameTemplateSettings.h"
#include "settings/ProjectSettings.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Finder = std::function<QQuickItem*()>;

// The finder owns a copy of the name's bytes, so it stays valid after the caller's string is gone,
// and it searches the window anew at each call.
Finder named(const QString& name)
{
    const QByteArray latin = name.toUtf8();
    return [latin] { return shownItem(latin.constData()); };
}

// The first shown choice of a list whose name starts with `prefix` (and, given, `start`).
Finder firstChoice(const QString& prefix, const QString& start = {})
{
    // With "encodeWrapper_" and "MOV " the first shown item whose name starts with
    // "encodeWrapper_MOV " is taken; without a start any choice of that list will do. Null when
    // none is shown.
    return [prefix, start] {
        const QList<QQuickItem*> found = shownItemsWhere([&](const QQuickItem& item) {
            return item.objectName().startsWith(prefix + start);
        });
        return found.isEmpty() ? nullptr : found.front();
    };
}

bool checked(QQuickItem* item) { return item && item->property("checked").toBool(); }

// Taps the choice once it shows in its view, and again at each look until the choice, found anew,
// is the checked one: a list rebuilt by an earlier choice makes new buttons, which a busy machine
// may not have laid out yet when the first tap comes.
Steps::Step choose(const char* name, Finder choice)
{
    // The tap sits in the condition, which is false while the choice is still being swiped into
    // view or its button has not turned checked. The action taps nothing: it looks the choice up
    // once more and confirms it.
    return {name,
            [choice] { return swipedIntoView(choice()) && (checked(choice()) || (tap(choice()) && checked(choice()))); },
            [choice] { return checked(choice()); }};
}

// Taps the switch on unless it is on already.
Steps::Step switchOn(const char* name, Finder theSwitch)
{
    // A switch that is on passes without being swiped or tapped, since a tap would turn it off.
    // One that is off must be in view first, and must read on right after the tap.
    return {name, [theSwitch] { return theSwitch() && (theSwitch()->property("on").toBool() || swipedIntoView(theSwitch())); },
            [theSwitch] {
                return theSwitch()->property("on").toBool() || (tap(theSwitch()) && theSwitch()->property("on").toBool());
            }};
}

Steps::Step tapWhenShown(const char* name, Finder item)
{
    return {name, [item] { return swipedIntoView(item()); }, [item] { return tap(item()); }};
}

// The on-screen keyboard and each of its keys lie inside the window, and the keyboard leaves
// the field it types into in sight.
bool keyboardFitsBeside(const QQuickItem& field)
{
    QQuickWindow* window = programWindow();
    const QQuickItem* keyboard = shownItem("onscreenKeyboard");
    if (!window || !keyboard)
        return false;
    // Items measure themselves in their own coordinates; mapped to the scene they can be compared
    // with each other and with the window, whose corner is the origin.
    const auto place = [](const QQuickItem& item) { return item.mapRectToScene(QRectF(0, 0, item.width(), item.height())); };
    const QRectF screen(QPointF(), window->size());
    const QList<QQuickItem*> keys =
        shownItemsWhere([](const QQuickItem& item) { return item.objectName().startsWith("onscreenKey"); });
    // The count has to come with the check of the keys, because all_of is true for an empty list:
    // a keyboard without keys would otherwise seem to fit.
    return keys.size() > 50 && !place(*keyboard).intersects(place(field)) &&
           std::all_of(keys.begin(), keys.end(), [&](const QQuickItem* key) { return screen.contains(place(*key)); });
}

std::function<bool()> savePicture(const QString& file)
{
    return [file] { return saveWindowPicture(file); };
}

} // namespace

void setUpByTouch(UIManager& ui, const std::string& bay, const std::string& fileName)
{
    ChannelUIManager* channel = firstRecordingChannelOnThePages(ui);
    if (!channel)
        return;
    ProjectSettings* project = channel->projectSettingsObject();
    // Bay "local_disk_e" makes "encodePrimaryDrive_local_disk_e", the name both encoders' tabs are
    // searched for.
    const QString drive = "encodePrimaryDrive_" + QString::fromStdString(bay);
    const QString name = QString::fromStdString(fileName);
    // Joins two actions, the second run only when the first succeeded: a picture that cannot be
    // saved keeps the tab from being left.
    const auto then = [](std::function<bool()> first, std::function<bool()> second) {
        return [first, second] { return first() && second(); };
    };
    auto* errors = new ReportedErrors(&ui);
    std::vector<Steps::Step> steps = {
        tapWhenShown("the channels page offers its setup", named("setupButton")),
        tapWhenShown("the setup page opens on its overview", [] { return shownItem("Overview") ? shownItem("tab1") : nullptr; }),
        choose("the input records four sound channels", [] { return shownItem("inputAudioChannels_4"); }),
        {"the input tab is left", [] { return true; }, then(savePicture("input.png"), tapOn("tab2"))},
        choose("the master records ProRes", named("encodeCodec_ProRes")),
        choose("the master records HQ", named("encodeQuality_HQ")),
        choose("the master's wrapper is a QuickTime movie", firstChoice("encodeWrapper_", "MOV ")),
        choose("the master records on the drive", named(drive)),
        {"the master's tab is left", [] { return true; }, then(savePicture("encode.png"), tapOn("tab3"))},
        switchOn("the proxy records", [] { return shownItem("Encode", "encoderIndex", "1") ? shownItem("encodeEnabledSwitch") : nullptr; }),
        choose("the proxy records H.264", named("encodeCodec_H264 GPU")),
        choose("the proxy records its first quality", firstChoice("encodeQuality_")),
        choose("the proxy's wrapper is a QuickTime movie", firstChoice("encodeWrapper_", "MOV ")),
        choose("the proxy records on the drive", named(drive)),
        {"the proxy's tab is left", [] { return true; }, then(savePicture("proxy.png"), tapOn("backButton"))},
        tapWhenShown("the channels page offers the projects", named("projectsButton")),
        tapWhenShown("the project manager opens",
                     [] { return shownItem("ProjectManagerView") ? shownItem("tab1") : nullptr; }),
        tapWhenShown("the templates tab shows the file name", named("projectsFileNameTemplate")),
        {"the file name is typed on the on-screen keyboard",
         [] {
             // The field's focus alone is not enough: typeOnScreen refuses to type unless the
             // program's window has the keys and the keyboard is shown.
             const QQuickItem* field = shownItem("projectsFileNameTemplate");
             return field && field->hasActiveFocus() && shownItem("onscreenKeyboard") &&
                    QGuiApplication::focusWindow() == programWindow();
         },
         [name] {
             QQuickItem* field = shownItem("projectsFileNameTemplate");
             // The fit is measured here, while the keyboard is still up; the next step hides it.
             return typeOnScreen(name) && field->property("text").toString() == name && keyboardFitsBeside(*field) &&
                    saveWindowPicture("keyboard.png");
         }},
        {"the on-screen keyboard is hidden", [] { return true; }, [] { return hideOnScreenKeyboard(); }},
        {"the templates are saved", [] { return swipedIntoView(shownItem("projectsSaveButton")); },
         [project, name] {
             // The tap only sends a click, so the project's first name template is read back to
             // see that the name has arrived.
             return tap(shownItem("projectsSaveButton")) && project->nameTemplates(0)->fileName() == name &&
                    saveWindowPicture("templates.png");
         }},
        tapWhenShown("the project manager is left", named("backButton")),
        {"the channels page shows again", shows("setupButton"),
         [] {
             // Written by the last step's action, after every step before it has come.
             writeResultFile("set-up.txt", "done\n");
             return true;
         }},
    };
    new Steps(ui, *errors, std::move(steps), [] {});
}
