// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window. Its layout, texts and settings are the form
// geriou.ui, read when the window is made; its controls are found there by
// name, and the form binds the three handlers below, by name, to the
// window's OnShow and OnHide and to Button1's click. The handlers make the
// three calls into the vezed library.
#ifndef KROAZER_GERIOU_H
#define KROAZER_GERIOU_H

#include "tform.h"

class QIODevice;
class QLabel;
class QPushButton;
class TComboBox;

class TForm1 : public TForm
{
    Q_OBJECT

public:
    QPushButton *Button1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label11 = nullptr;
    TComboBox *ComboBox1 = nullptr;
    // The pattern handed to the library: a block of patternBlockSize bytes,
    // held from FormShow to FormHide.
    char *PatternBuffer = nullptr;

    // A new window made from the form built into the program, or from the
    // given description: still hidden, the library not called yet. Null,
    // with *error saying why, when the description cannot be read or lacks
    // one of the controls.
    static TForm1 *create(QString *error = nullptr);
    static TForm1 *createFrom(QIODevice *description, QString *error = nullptr);

    ~TForm1() override;

public slots:
    void FormShow();
    void FormHide();
    void Button1Click();

private:
    explicit TForm1(QWidget *parent = nullptr);
    bool bindControls(QString *error);

    bool libraryOpen_ = false;
};

// The program's one window, its main window.
extern TForm1 *Form1;

#endif
