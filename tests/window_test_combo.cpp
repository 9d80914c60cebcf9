// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern box: completion from its list as characters are typed, picking
// an entry, and Enter with the list open or closed.
#include "application.h"
#include "geriou.h"
#include "tcombobox.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Log = QStringList;

// Holds the box of the form that init puts up for the running test. The form owns it, so the
// pointer is dead once cleanup has deleted the form, until the next init sets it again.
class TestPatternBox : public QObject
{
    Q_OBJECT

    TComboBox *box = nullptr;

    // A failed QVERIFY in here returns from openList alone; the calling test goes on.
    void openList()
    {
        box->showPopup();
        QVERIFY(box->view()->isVisible());
    }

private slots:
    void initTestCase()
    {
        prepareApplication();
        winshimSetMessageBoxPresenter(recordingPresenter);
    }

    void init()
    {
        showForm();
        box = Form1->ComboBox1;
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        // Showing the form logs calls of its own, so the log is emptied last and the tests compare
        // against just what they cause.
        calls::clear();
    }

    void cleanup()
    {
        delete Form1;
    }

    void typingCompletesFromTheFirstEntryThatFits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");
        QTest::newRow("A... completes A....") << "A..." << "A...." << ".";
        QTest::newRow("one more dot keeps A....") << "A...." << "A...." << "";
        QTest::newRow(". completes the first entry") << "." << "..e..e..e.." << ".e..e..e..";
        QTest::newRow(".. too") << ".." << "..e..e..e.." << "e..e..e..";
        // After two dots the box shows the first entry; the third dot replaces the selected tail
        // and meets an e in that entry, so the bare text stays.
        QTest::newRow("... begins no entry") << "..." << "..." << "";
        // The typed letter keeps its case and the rest is taken from the entry: a plus the last
        // four characters of A....
        QTest::newRow("as typed, in lower case") << "a" << "a...." << "....";
        QTest::newRow("first in list order") << "(a" << "(a|B)...." << "|B)....";
        QTest::newRow("[F") << "[F" << "[F-o]...ù" << "-o]...ù";
        QTest::newRow("Ù fits ù") << "[f-o]...Ù" << "[f-o]...Ù" << "";
        QTest::newRow("no entry") << "x" << "x" << "";
        // A. is completed to A.... with three dots selected, so x overwrites these three.
        QTest::newRow("a misfit replaces the completion") << "A.x" << "A.x" << "";
        QTest::newRow("then a fit completes again") << "A.x(" << "A.x(" << "";
    }

    void typingCompletesFromTheFirstEntryThatFits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        box->setEditText(QString());
        QTest::keyClicks(box, typed);
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(box->lineEdit()->selectedText(), selected);
        // Without a selection selectionStart() is -1, so it is compared just where a completion is
        // expected: for A... it is 4, with the cursor at 5.
        if (!selected.isEmpty())
            QCOMPARE(box->lineEdit()->selectionStart(), typed.size());
        QCOMPARE(box->lineEdit()->cursorPosition(), shown.size());
        // Typing searches nothing and picks no entry.
        QCOMPARE(calls::log, Log());
        QCOMPARE(box->currentIndex(), -1);
    }

    void backspaceRemovesTheCompletion()
    {
        box->setEditText(QString());
        QTest::keyClicks(box, QStringLiteral("."));
        QCOMPARE(box->currentText(), QStringLiteral("..e..e..e.."));
        // The key deletes the selected tail. Were the box to complete after a deletion too, the
        // lone dot would grow back to the whole entry at once.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QStringLiteral("."));
    }

    void enterAfterACompletionSearchesTheCompletedText()
    {
        box->setEditText(QString());
        QTest::keyClicks(box, QStringLiteral("A..."));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(calls::log, Log({calls::search("A....")}));
        QCOMPARE(box->currentText(), QStringLiteral("A...."));
    }

    void pickingAnEntryReplacesTheTextAndSearchesNothing()
    {
        openList();
        QAbstractItemView *list = box->view();
        // Row 2 is the third entry; the click goes to the viewport because an item view takes its
        // mouse events there.
        const QModelIndex entry = list->model()->index(2, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("(A|B)...."));
        QCOMPARE(calls::log, Log());
        QCOMPARE(box->count(), 4);
    }

    void enterWithTheListOpenOnlyClosesIt()
    {
        openList();
        // The ten dots equal no entry, so the list opens with none current and Enter has nothing
        // to pick.
        QVERIFY(!box->view()->currentIndex().isValid());
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral(".........."));
        QCOMPARE(calls::log, Log());
        // A second Enter searches.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(calls::log, Log({calls::search("..........")}));
    }

    void enterWithTheListOpenOnTheShownEntryKeepsIt()
    {
        // This text equals the entry in row 1, so the list opens with that one current.
        box->setEditText(QStringLiteral("A...."));
        openList();
        QCOMPARE(box->view()->currentIndex().row(), 1);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("A...."));
        QCOMPARE(calls::log, Log());
    }

    void enterOnAnEntryChosenInTheListPicksItWithoutSearching()
    {
        openList();
        // With none current yet, Down moves to row 0, which gives Enter an entry to pick.
        QTest::keyClick(box->view(), Qt::Key_Down);
        QCOMPARE(box->view()->currentIndex().row(), 0);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("..e..e..e.."));
        QCOMPARE(calls::log, Log());
    }

    void escapeClosesTheListAndChangesNothing()
    {
        openList();
        QTest::keyClick(box->view(), Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral(".........."));
        QCOMPARE(calls::log, Log());
    }
};

// Makes main() with a QApplication and runs the test slots in the order they are declared. As the
// Q_OBJECT class stands in a .cpp file, its moc output has to be included below.
QTEST_MAIN(TestPatternBox)
#include "window_test_combo.moc"
