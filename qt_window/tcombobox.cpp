// SPDX-License-Identifier: GPL-3.0-or-later
#include "tcombobox.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
}

QString TComboBox::text() const
{
    return currentText();
}

void TComboBox::setText(const QString &text)
{
    initialText_ = text;
    setEditText(text);
}

void TComboBox::Loaded()
{
    // The box completes by itself, by the rule of completeTyped(); Qt's own
    // completer would complete differently (and case-sensitively).
    setCompleter(nullptr);
    for (int i = 0; i < count(); ++i)
        if (itemHeight_ > 0)
            setItemData(i, QSize(0, itemHeight_), Qt::SizeHintRole);
    // No entry is picked yet: the box shows its own text.
    setCurrentIndex(-1);
    setEditText(initialText_);
    // The list's own key handling is installed when the list is made; this
    // filter, installed after it, sees the keys first.
    view()->installEventFilter(this);
}

bool TComboBox::completeTyped(const QString &typed)
{
    QLineEdit *edit = lineEdit();
    if (!edit || edit->isReadOnly())
        return false;
    // The text before the selection, or the whole text when nothing is
    // selected, followed by the new character.
    const QString prefix =
        (edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text()) + typed;
    for (int i = 0; i < count(); ++i) {
        const QString entry = itemText(i);
        if (entry.startsWith(prefix, Qt::CaseInsensitive)) {
            // As typed, then the rest of the first such entry, selected so
            // that the next character replaces it.
            edit->setText(prefix + entry.mid(prefix.size()));
            edit->setSelection(prefix.size(), entry.size() - prefix.size());
            return true;
        }
    }
    return false;
}

void TComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter belongs to the form's default button; the box neither
        // completes nor changes its text or its list on it.
        event->ignore();
        return;
    }
    const QString typed = event->text();
    const bool typesCharacter = typed.size() == 1 && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typesCharacter && completeTyped(typed)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TComboBox::showPopup()
{
    QComboBox::showPopup();
    // The list opens on the entry that the box shows, if it shows one, and
    // otherwise on none, so that Enter there changes nothing.
    const int shown = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    QAbstractItemView *list = view();
    list->selectionModel()->clear();
    if (shown >= 0)
        list->setCurrentIndex(model()->index(shown, modelColumn(), rootModelIndex()));
}

bool TComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on a highlighted entry picks it (the list's own handling);
        // with none highlighted it only closes the list.
        if (enter && !view()->currentIndex().isValid()) {
            key->accept();
            if (event->type() == QEvent::KeyPress)
                hidePopup();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
