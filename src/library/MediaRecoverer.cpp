#include "library/MediaRecoverer.h"

MediaRecoverer::MediaRecoverer(const QStringList& fileNames, QObject* parent) : QThread(parent), m_fileNames(fileNames)
{
}

void MediaRecoverer::run() {}
