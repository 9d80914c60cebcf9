// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window that behaves as the program's forms are meant to:
// OnShow and OnHide when it becomes visible or stops being visible (not when
// it is minimised or restored), a default button that Enter presses wherever
// the focus is, the first control in tab order focused when nothing is, a
// frame chosen by BorderStyle and BorderIcons, its place given by Left and
// Top as the outer corner of the frame, and, for the application's main form, closing
// it ends the application's message loop.
#ifndef KROAZER_TFORM_H
#define KROAZER_TFORM_H

#include <QWidget>

class QPushButton;

class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(TBorderIcons BorderIcons READ borderIcons WRITE setBorderIcons)
    // Where the window opens: the outer corner of its frame on the screen.
    Q_PROPERTY(int Left READ left WRITE setLeft)
    Q_PROPERTY(int Top READ top WRITE setTop)

public:
    enum TBorderStyle { bsSizeable, bsSingle };
    Q_ENUM(TBorderStyle)
    enum TBorderIcon { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4 };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)

    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    TBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TBorderStyle style) { borderStyle_ = style; }
    TBorderIcons borderIcons() const { return borderIcons_; }
    void setBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
    int left() const { return left_; }
    void setLeft(int left) { left_ = left; }
    int top() const { return top_; }
    void setTop(int top) { top_ = top; }

    // The button that Enter presses: the enabled, visible push button whose
    // `default` property is set, or null.
    QPushButton *defaultButton() const;

signals:
    void OnShow();
    void OnHide();

protected:
    // Applies the settings that need the whole form read: the frame, the
    // position, the labels' sizes; then lets every control that has a
    // Loaded() method finish its own.
    void formLoaded();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = TBorderIcons(biSystemMenu | biMinimize | biMaximize);
    int left_ = 0;
    int top_ = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TForm::TBorderIcons)

#endif
