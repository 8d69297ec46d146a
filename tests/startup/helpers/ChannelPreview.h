#pragma once
// Looks at the first channel's picture in its strip the way an operator does: once the strip's
// video item shows frames of the input, the probe saves the window as "preview.png" and the
// item's place in it as "preview.txt" ("<x> <y> <width> <height>"); then it chooses the look-up
// table "identity.cube" of the working folder for the channel's preview and saves the window
// as "identity.png" once the item has drawn with it, and the same with "invert.cube" as
// "inverted.png". "recorded.txt" says "done"; "failed.txt" names the step that did not come
// (StripControls.h).

class UIManager;

void lookAtThePreview(UIManager& ui);
