#pragma once
// A message for the operator that must not go unseen, such as the refusal of a second copy of
// the program.

#include <chrono>
#include <string>

// How long a box waits for its OK. Nobody may be there to press it (a start on a virtual
// display, a start from a script), and an unanswered box must not keep the process alive.
constexpr std::chrono::milliseconds kErrorBoxTimeout{20000};

// Logs `text`, writes it to standard error and, when the application object is a QApplication,
// shows it in a box captioned "Tessaray" with an OK button only, centred on the screen, and
// waits for it to be closed or for `timeout` to pass; returns QMessageBox::Ok when it was
// answered, 0 when it closed itself. Without a QApplication (a QGuiApplication has no widgets,
// and before the application object exists there is nothing to show a box with) the text is
// only logged and written, and 0 is returned.
int showErrorBox(const std::string& text, std::chrono::milliseconds timeout = kErrorBoxTimeout);
