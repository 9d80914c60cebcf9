// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "focus_style.h"
#include "message_box.h"
#include "quit_on_signal.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

const char applicationTitle[] = "Vorovuzozo dorede-zevod";

void installFontStandIns()
{
    // Liberation Sans has Arial's metrics, the nearest the system offers to
    // MS Sans Serif; Liberation Mono has Courier New's.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

void prepareApplication()
{
    Q_INIT_RESOURCE(kroazer);
    QApplication::setApplicationName(QString::fromUtf8(applicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("kroazer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kroazer/kroazer.png")));
    installFontStandIns();
    // The application takes the style over and deletes it with itself.
    QApplication::setStyle(new FocusStyle);
    winshimSetMessageBoxPresenter(qtMessageBoxPresenter);
    quitOnTerminationSignals();
}
