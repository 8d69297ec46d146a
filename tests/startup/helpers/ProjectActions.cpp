/*
 * Builds one list of steps that works the project page through the items the window shows, and
 * hands it to Steps, which runs it from a timer after this call has returned. Each step pairs a
 * condition on the window or the channel with a tap, typing or a file to write, so an action waits
 * until the one before it has shown its result. The order matters: the import picks the file that
 * the export wrote, and the channel takes the project that the import added.
 */
#include "ProjectActions.h"

#include "StripControls.h"
#include "WindowItems.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QQuickItem>

#include <string>
#include <vector>

namespace {

// A field that is not shown counts as not holding the text, so a step waiting on this goes on
// waiting instead of failing.
bool fieldHolds(const char* name, const char* text)
{
    QQuickItem* field = shownItem(name);
    return field && field->property("text").toString() == QLatin1String(text);
}

// The name of the first channel's project.
std::string channelProject(UIManager& ui)
{
    const ChannelUIManager* channel = ui.channel(0);
    return channel ? ui.projectName(channel->projectId()) : std::string();
}

Steps::Step chooseProject(const char* name)
{
    return {"the project list shows the project", shows("projectRow", "projectName", name), tapOn("projectRow", "projectName", name)};
}

// Export and import share these two steps. The drive row is tapped only once the chooser itself is
// shown too.
void openTheFileChooserOnE(std::vector<Steps::Step>& steps, const char* button)
{
    steps.push_back({"the page offers the file chooser", shows(button), tapOn(button)});
    steps.push_back({"the file chooser shows drive E:", [] { return shownItem("FileManager") && shownItem("diskRow", "diskPath", "E:"); },
                     tapOn("diskRow", "diskPath", "E:")});
}

} // namespace

void actOnTheProjectsFromTheWindow(UIManager& ui)
{
    // No channel is watched here, so first() stays empty and errors that channels report do not
    // end the run. The object is a child of ui because Steps keeps a reference to it.
    auto* errors = new ReportedErrors(&ui);
    std::vector<Steps::Step> steps = {
        {"the channels page shows its projects button", shows("projectsButton"), tapOn("projectsButton")},
        chooseProject("1"),
        {"the project can be copied", shows("copyProjectButton"), tapOn("copyProjectButton")},
        {"the name box asks for the copy's name", shows("textField"), [] { return typeInto("textField", "copied"); }},
        {"the name is typed", [] { return fieldHolds("textField", "copied"); }, tapOn("acceptButton")},
        {"the copy is listed", shows("projectRow", "projectName", "copied"),
         [] { return saveWindowPicture(QStringLiteral("projects.png")); }},
    };
    openTheFileChooserOnE(steps, "exportProjectButton");
    steps.push_back({"the file chooser is on drive E:", [] { return shownItem("fileNameField") && shownItem("folderPath"); },
                     [] { return typeInto("fileNameField", "exported.json"); }});
    steps.push_back({"the file name is typed", [] { return fieldHolds("fileNameField", "exported.json"); }, tapOn("acceptButton")});
    openTheFileChooserOnE(steps, "importProjectButton");
    steps.push_back({"the file chooser lists the exported file", shows("fileRow", "fileName", "exported.json"),
                     tapOn("fileRow", "fileName", "exported.json")});
    steps.push_back({"the file is chosen", [] { return fieldHolds("fileNameField", "exported.json"); }, tapOn("acceptButton")});
    steps.push_back(chooseProject("exported"));
    steps.push_back({"the imported project can go to the channel", shows("assignProjectButton"), tapOn("assignProjectButton")});
    steps.push_back({"the channel is on the imported project", [&ui] { return channelProject(ui) == "exported"; },
                     tapOn("defaultProjectButton")});
    steps.push_back({"the page asks before it moves every channel", shows("confirmYesButton"), tapOn("confirmYesButton")});
    // The name is read only after the question has gone. Steps writes "recorded.txt" after this
    // returns, so "project.txt" is in place by then.
    steps.push_back({"the question is answered", [] { return !shownItem("confirmYesButton"); }, [&ui] {
                         writeResultFile("project.txt", channelProject(ui) + "\n");
                         return true;
                     }});
    new Steps(ui, *errors, std::move(steps), {});
}
