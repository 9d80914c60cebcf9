// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>

namespace {
// The application's main form: the first form created while there was none.
// Closing it ends the message loop.
TForm *theMainForm = nullptr;
}

TForm::TForm(QWidget *parent) : QWidget(parent)
{
    if (!theMainForm)
        theMainForm = this;
}

TForm::~TForm()
{
    if (theMainForm == this)
        theMainForm = nullptr;
}

QPushButton *TForm::defaultButton() const
{
    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        if (button->isDefault() && button->isEnabled() && button->isVisibleTo(this))
            return button;
    return nullptr;
}

void TForm::formLoaded()
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_ & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons_ & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (borderIcons_ & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    const QSize clientArea = size();
    setWindowFlags(flags);
    if (borderStyle_ == bsSingle)
        setFixedSize(clientArea);
    // move() places the outer corner of the frame, as Left and Top mean.
    move(left_, top_);

    // A label is as wide as its text in its font, whatever face stands in
    // for the one the form names; it keeps its place and height.
    const auto labels = findChildren<QLabel *>();
    for (QLabel *label : labels)
        if (!label->text().isEmpty())
            label->resize(label->sizeHint().width(), label->height());

    // A control may delete objects of its own as it finishes: each is
    // looked at only while it still exists.
    QList<QPointer<QObject>> children;
    for (QObject *child : findChildren<QObject *>())
        children.append(child);
    for (const QPointer<QObject> &child : children)
        if (child && child->metaObject()->indexOfMethod("Loaded()") >= 0)
            QMetaObject::invokeMethod(child, "Loaded", Qt::DirectConnection);
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore after minimising comes as a spontaneous show: not a showing.
    if (event->spontaneous())
        return;
    if (!focusWidget())
        focusNextPrevChild(true);
    emit OnShow();
}

void TForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising comes as a spontaneous hide: the window stays shown.
    if (event->spontaneous())
        return;
    emit OnHide();
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches the form when the focused control has no use for it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QPushButton *button = defaultButton()) {
            event->accept();
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closing the main form ends the message loop, and with it any loop a
    // message box runs inside it.
    if (event->isAccepted() && theMainForm == this && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
