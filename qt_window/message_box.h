// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes on Qt: the presenter that shows the vezed library's
// MessageBoxA boxes, and the window's own error box.
#ifndef KROAZER_MESSAGE_BOX_H
#define KROAZER_MESSAGE_BOX_H

#include "winshim.h"

#include <QMessageBox>
#include <QString>

// Shows a box with one OK button and no owner window, its text selectable,
// and waits in a loop of its own until it is closed. The box is not modal:
// every other window keeps working meanwhile.
void showMessageBox(const QString &caption, const QString &text, QMessageBox::Icon icon);

// The icon that MessageBoxA's flags ask for.
QMessageBox::Icon messageBoxIcon(UINT flags);

// The presenter for winshimSetMessageBoxPresenter: caption and text in
// Windows-1252, CR LF as a line end. Returns IDOK.
int qtMessageBoxPresenter(HWND owner, const char *text, const char *caption, UINT flags);

// The window's own error box: the application title as caption, an error
// icon and the message.
void showErrorBox(const QString &message);

#endif
