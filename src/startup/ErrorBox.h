#pragma once
// A message for the operator that must not go unseen, such as the refusal of a second copy of
// the program.

#include <string>

// Logs `text` and, when the application object is a QApplication, shows it in a box captioned
// "Tessaray" with an OK button only and waits for it to be closed; returns QMessageBox::Ok then.
// Without a QApplication (a QGuiApplication has no widgets, and before the application object
// exists there is nothing to show a box with) the text is only logged and 0 is returned.
int showErrorBox(const std::string& text);
