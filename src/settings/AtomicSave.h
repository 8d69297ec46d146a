#pragma once
// Whole-file saves that never leave a half-written file: the bytes go to a temporary file
// beside the target, which then replaces the target in one rename. A failed save leaves the
// old file exactly as it was.

#include <QByteArray>
#include <QString>

enum class SaveResult { Saved, OpenFailed, WriteFailed };

// `error` (when given) receives the reason of a failure. `ownerOnly` makes the file readable
// and writable by its owner alone from the moment it holds any byte (files holding secrets).
SaveResult saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                              bool ownerOnly = false);
