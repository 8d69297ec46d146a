/*
 * Records the message in the log and on standard error before trying a box.
 */
#include "startup/ErrorBox.h"

#include "base/TessarayDbg.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int showErrorBox(const std::string& text, std::chrono::milliseconds timeout)
{
    TSY_LOG("%s", text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tessaray"), QString::fromStdString(text), QMessageBox::Ok);
    // With the box as context, the timer's callback is dropped once the box is destroyed.
    QTimer::singleShot(timeout, &box, [&box] { box.done(0); });
    return box.exec();
}
