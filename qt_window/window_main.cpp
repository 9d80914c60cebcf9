// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's body, in libkroazer_window.so: the program loads it
// only when it opens its window.
#include "application.h"
#include "geriou.h"
#include "message_box.h"
#include "window_module.h"
#include "winshim.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray firstPlatformWarning;
int cannotOpenStatus;

// While the application object connects to the display, the toolkit's
// complaints are held back: when it cannot connect it ends the process with
// a fatal message, and the user is told plainly instead.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (firstPlatformWarning.isEmpty() && context.category && QByteArray(context.category).startsWith("qt.qpa"))
            firstPlatformWarning = message.toLocal8Bit();
        return;
    }
    // Typically "could not connect to display :1".
    std::fprintf(stderr, "kroazer: cannot open the window (%s); " windowTerminalHint "\n",
                 firstPlatformWarning.isEmpty() ? "no display" : firstPlatformWarning.constData());
    std::fflush(stderr);
    std::_Exit(cannotOpenStatus);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int kroazerWindowMain(int argc, char **argv, int cannotOpen)
{
    cannotOpenStatus = cannotOpen;
    QtMessageHandler previousHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    prepareApplication();

    QString error;
    Form1 = TForm1::create(&error);
    if (!Form1) {
        showErrorBox(error);
        winshimSetMessageBoxPresenter(nullptr);
        return cannotOpenStatus;
    }
    // Showing it runs FormShow before it is drawn; closing it ends the loop.
    Form1->show();
    const int result = application.exec();
    // Destroying it hides it first, if the loop ended some other way.
    delete Form1;
    winshimSetMessageBoxPresenter(nullptr);
    return result;
}
