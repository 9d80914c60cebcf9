// The window program's body, in libkroazer_window.so: the program loads it
// only when it opens its window.
#include "application.h"
#include "geriou.h"
#include "message_box.h"
#include "window_module.h"
#include "winsvc.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int kroazerWindowMain(int argc, char **argv)
{
    QApplication application(argc, argv);
    prepareApplication();

    QString error;
    Form1 = TForm1::create(&error);
    if (!Form1) {
        showErrorBox(error);
        winsvcSetMessageBoxPresenter(nullptr);
        return 1;
    }
    // Showing it runs FormShow before it is drawn; closing it ends the loop.
    Form1->show();
    const int result = application.exec();
    // Destroying it hides it first, if the loop ended some other way.
    delete Form1;
    winsvcSetMessageBoxPresenter(nullptr);
    return result;
}
