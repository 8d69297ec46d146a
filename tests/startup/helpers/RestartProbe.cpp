// A program that restarts itself, for the restart test.
//   RestartProbe <folder> [arguments...]  moves into <folder>, then restarts from its event loop
//   RestartProbe                          (the restarted copy) writes "restarted.txt" in its
//                                         working folder: its argument count and that folder
#include "utils/AppControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc == 1) {
        // Written under another name and renamed, so the test never reads half a file.
        const QByteArray folder = QDir::currentPath().toUtf8();
        FILE* out = std::fopen("restarted.tmp", "w");
        if (!out)
            return 1;
        std::fprintf(out, "%d %s\n", argc - 1, folder.constData());
        std::fclose(out);
        return std::rename("restarted.tmp", "restarted.txt") == 0 ? 0 : 1;
    }
    if (chdir(argv[1]) != 0)
        return 2;
    QCoreApplication application(argc, argv);
    QTimer::singleShot(0, &application, restartApplication);
    return application.exec();
}
