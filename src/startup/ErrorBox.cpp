#include "startup/ErrorBox.h"

#include "base/TessarayDbg.h"

#include <QApplication>
#include <QMessageBox>

int showErrorBox(const std::string& text)
{
    TSY_LOG("%s", text.c_str());
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tessaray"), QString::fromStdString(text), QMessageBox::Ok);
    return box.exec();
}
