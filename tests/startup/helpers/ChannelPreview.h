#pragma once
// Looks at the first channel's picture the way an operator does, on the setup page of its
// preview: once the page's video item shows frames of the input, the probe saves the window as
// "preview.png" and the item's place in it as "preview.txt" ("<x> <y> <width> <height>"); then
// it chooses the look-up table "identity.cube" of drive E: in the file chooser the page opens and
// saves the window as "identity.png" once the item has drawn with it, and the same with
// "invert.cube" as "inverted.png"; then it switches the table off and mirrors the preview on the
// page, and saves "mirrored.png". "recorded.txt" says "done"; "failed.txt" names the step that
// did not come (StripControls.h).
//
// On a rig of at least four channels, once every strip shows its input, the probe saves the
// window as "plain.png", gives the first channel's preview its safe areas and grid and has the
// next three show the waveform, the vectorscope and the histogram; once they are drawn it saves
// the window as "analysis.png" and each strip's item's place as "analysis.txt"
// ("V<n> <x> <y> <width> <height>").

class UIManager;

void lookAtThePreview(UIManager& ui);
void lookAtTheAnalysis(UIManager& ui);
