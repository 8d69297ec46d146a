/*
 * Recovers the takes one by one on its own thread, storing each outcome before it reports
 * progress.
 */
#include "library/MediaRecoverer.h"

#include "library/ProgressReporter.h"
#include "library/TessarayDriveDB.h"

#include <memory>

MediaRecoverer::MediaRecoverer(const QStringList& fileNames, QObject* parent) : QThread(parent), m_fileNames(fileNames)
{
}

void MediaRecoverer::run()
{
    if (m_fileNames.isEmpty())
        return;
    const std::unique_ptr<TessarayDriveDB> db = openTaskDatabase("MediaRecoverer");
    // Setting cancel does not interrupt a take; after the second of four the progress is 0.5.
    for (int i = 0; i < m_fileNames.size() && !cancel; ++i) {
        m_results.push_back(recoverTake(*db, m_fileNames[i].toStdString()));
        emit progressChanged(double(i + 1) / m_fileNames.size());
    }
}
