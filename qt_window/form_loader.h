// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a form description written with Qt Designer into a new form: the
// form's top widget is made by the given factory, its controls of the
// program's own classes (TComboBox) by this loader, the rest by Qt's.
#ifndef KROAZER_FORM_LOADER_H
#define KROAZER_FORM_LOADER_H

#include <QString>

class QIODevice;
class QWidget;

using FormFactory = QWidget *(*)();

// The new form, or null with *error (if not null) saying why.
QWidget *loadForm(QIODevice *description, FormFactory makeForm, QString *error);

#endif
