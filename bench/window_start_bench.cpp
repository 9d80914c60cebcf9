// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start as a whole process: the application, the form and its
// showing (which loads the word list) as the program does them, then the
// event loop, which quits at once. Run by process_bench on Qt's offscreen
// platform, it times a start up to the moment a first search is possible.
#include "application.h"
#include "geriou.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    prepareApplication();
    Form1 = TForm1::create();
    if (!Form1)
        return 1;
    Form1->show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    const int result = application.exec();
    delete Form1;
    return result;
}
