#pragma once
// The extensions of the media files the file choosers offer and the media scanner looks for.

#include <QStringList>

// `pattern` with its "%1" replaced by each media extension in turn: "*.%1" gives "*.aaf" first
// and "*.avi" last.
QStringList mediaFileFilters(const QString& pattern);
