/*
 * Runs open, permissions, write and commit in that order and stops at the first failure; a
 * QSaveFile destroyed without a commit discards its temporary file, so no failure needs cleanup
 * here.
 */
#include "settings/AtomicSave.h"

#include <QSaveFile>

SaveResult saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error, bool ownerOnly)
{
    QSaveFile file(path);
    SaveResult result = SaveResult::Saved;
    if (!file.open(QIODevice::WriteOnly))
        result = SaveResult::OpenFailed;
    else if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        result = SaveResult::WriteFailed;
    else if (file.write(bytes) != bytes.size() || !file.commit())
        result = SaveResult::WriteFailed;
    if (result != SaveResult::Saved && error)
        *error = file.errorString();
    return result;
}
