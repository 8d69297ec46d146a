#pragma once
// The one Qt application object of the start-up tests.

class QApplication;
class QGuiApplication;

// Made at the first call and kept for the whole run: the offscreen platform frees its screens
// only in part when the application goes, which the leak checker would report.
QApplication& widgetApplication();
// A plain QGuiApplication, as the program has; null when the run already holds a QApplication.
QGuiApplication* guiOnlyApplication();
