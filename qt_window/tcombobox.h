// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern box's kind of combo box: an edit field with a drop-down list
// of entries that never changes at run time. Typing completes from the list
// in place; Enter is left to the form (its default button) unless the list
// is open, when it only closes the list.
#ifndef KROAZER_TCOMBOBOX_H
#define KROAZER_TCOMBOBOX_H

#include <QComboBox>

class TComboBox : public QComboBox
{
    Q_OBJECT
    // The text the box starts with, applied once the entries are read.
    Q_PROPERTY(QString Text READ text WRITE setText)
    // The height of one entry in the open list.
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit TComboBox(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height) { itemHeight_ = height; }

    // Called when the whole form has been read.
    Q_INVOKABLE void Loaded();

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Inline completion for one typed character; true when it completed.
    bool completeTyped(const QString &typed);

    QString initialText_;
    int itemHeight_ = 0;
};

#endif
