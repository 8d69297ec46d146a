#pragma once
// The project page's actions from the window, as an operator does them: project "1" is copied
// under the name "copied" typed into the name box; "export" writes the channel's project to
// E:\exported.json, typed into the file chooser; "import" reads that file back as a new project,
// which "use on channel" gives the first channel; and "all channels to project 1", after its
// question, puts every channel on project "1" again: "project.txt" names the first channel's
// project then.
// The window goes into "projects.png" with the project list shown where a display server draws
// it. "recorded.txt" says "done"; "failed.txt" names the step that did not come
// (StripControls.h).

class UIManager;

void actOnTheProjectsFromTheWindow(UIManager& ui);
