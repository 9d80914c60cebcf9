// SPDX-License-Identifier: GPL-3.0-or-later
// The window's three calls into the library and its pattern block: when
// they happen, in which order, and what the library is handed.
#include "application.h"
#include "geriou.h"
#include "tcombobox.h"
#include "window_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Log = QStringList;

namespace {

// Records the window's paint events and its spontaneous show and hide
// events into the call log.
class EventSpy : public QObject
{
public:
    // A filter sees an event before the window does and returns false to let it through.
    // Spontaneous events come from the window system, as when a window is minimised, and not from
    // show() or hide() in the program.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Just the first paint is logged, since the number of later ones varies from run to run.
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            calls::log.append("first paint");
        }
        if (event->type() == QEvent::Hide && event->spontaneous())
            calls::log.append("spontaneous hide");
        if (event->type() == QEvent::Show && event->spontaneous())
            calls::log.append("spontaneous show");
        return false;
    }
    bool painted = false;
};

// Sets the whole text at once, without key events.
void setPattern(const QString &text)
{
    Form1->ComboBox1->setEditText(text);
}

} // namespace

// init makes no window, so each test chooses between creating a hidden one and showing it, and
// cleanup deletes it.
class TestLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareApplication();
        winshimSetMessageBoxPresenter(recordingPresenter);
    }

    void init()
    {
        calls::clear();
        recordedBoxes.clear();
    }

    void cleanup()
    {
        delete Form1;
        QVERIFY(!Form1);
        // Reset here and not at the end of the tests that set it, so a test that fails halfway
        // does not pass the shortage on to the next.
        calls::failBlocks = 0;
    }

    void aNewWindowIsHiddenAndCallsNothing()
    {
        Form1 = TForm1::create();
        QVERIFY(Form1);
        QVERIFY(!Form1->isVisible());
        // A window that was never shown has taken nothing, so deleting it gives nothing back and
        // does not close the library.
        delete Form1;
        QCOMPARE(calls::log, Log());
    }

    void showingLoadsTheListThenTakesTheBlockBeforeDrawing()
    {
        Form1 = TForm1::create();
        EventSpy spy;
        // Installed before the window is shown, or the first paint could be missed.
        Form1->installEventFilter(&spy);
        const long blocksBefore = winshimLiveGlobalBlocks();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QTRY_VERIFY(spy.painted);
        // The log keeps one order for calls and events, which is what proves that the block is
        // there before anything is drawn.
        QCOMPARE(calls::log, Log({"vezedInit", "take block", "first paint"}));
        QVERIFY(Form1->PatternBuffer);
        QCOMPARE(static_cast<void *>(Form1->PatternBuffer), calls::block);
        // The library keeps its word list in global blocks until vezedExit.
        QVERIFY(winshimLiveGlobalBlocks() > blocksBefore);
        Form1->close();
        // Back to the count from before the show: both the pattern block and the library's own
        // blocks are gone.
        QCOMPARE(winshimLiveGlobalBlocks(), blocksBefore);
    }

    void atStartEnterAndSpaceSearchTheTenDots_data()
    {
        QTest::addColumn<int>("key");
        // Qt has separate codes for the main key and the one on the keypad, and both have to work.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void atStartEnterAndSpaceSearchTheTenDots()
    {
        QFETCH(int, key);
        showForm();
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        // Drops the calls made by showing the window.
        calls::log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(calls::log, Log({calls::search("..........")}));
    }

    void enterInThePatternBoxPressesTheButton()
    {
        showForm();
        Form1->ComboBox1->setFocus();
        setPattern(QStringLiteral("kroaz"));
        calls::log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // One search and no more: the box must not start one of its own besides the button's.
        QCOMPARE(calls::log, Log({calls::search("kroaz")}));
    }

    void altVPressesTheButtonFromThePatternBox()
    {
        showForm();
        Form1->ComboBox1->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->ComboBox1));
        calls::log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        // A shortcut shows the button pressed for a moment, then clicks it.
        QTRY_COMPARE(calls::log, Log({calls::search("..........")}));
        // The V of the shortcut must not end up in the text.
        QCOMPARE(Form1->ComboBox1->currentText(), QStringLiteral(".........."));
    }

    void theLibraryIsHandedTheFirst511CharactersInWindows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("handed");
        // An empty pattern is searched like any other.
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("as typed") << QStringLiteral(" Ab c ") << QByteArray(" Ab c ");
        // The typographic apostrophe is handed over as the plain one, although Windows-1252 has a
        // byte for it; the other three letters become one byte each.
        QTest::newRow("Breton letters") << QStringLiteral("[f-o]...ù’ñ€")
                                        << QByteArray("[f-o]...\xf9'\xf1\x80");
        QTest::newRow("the typed apostrophe of c’h") << QStringLiteral("c’hoari") << QByteArray("c'hoari");
        QTest::newRow("510") << QString(510, QLatin1Char('.')) << QByteArray(510, '.');
        QTest::newRow("511") << QString(511, QLatin1Char('.')) << QByteArray(511, '.');
        // One character more than fits: 511 are kept, and the NUL comes after them.
        QTest::newRow("512") << QString(512, QLatin1Char('.')) << QByteArray(511, '.');
        // These are 1200 bytes in UTF-8, yet 511 letters arrive, so the cut counts characters of
        // the converted text.
        QTest::newRow("600 ñ, two bytes each in UTF-8")
            << QString(600, QChar(0xF1)) << QByteArray(511, '\xf1');
        // The 512th character cannot be converted, but as it lies beyond the cut it is not
        // reported.
        QTest::newRow("an unheld character past the cut")
            << QString(511, QLatin1Char('a')) + QChar(0x141) << QByteArray(511, 'a');
    }

    void theLibraryIsHandedTheFirst511CharactersInWindows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, handed);
        showForm();
        setPattern(text);
        calls::log.clear();
        Form1->Button1->click();
        QCOMPARE(calls::log, Log({calls::search(handed)}));
        QCOMPARE(calls::lastPattern, handed);
        // The block ends with the NUL after the text.
        QCOMPARE(Form1->PatternBuffer[handed.size()], '\0');
    }

    void anUnheldCharacterIsReportedAndNothingSearched_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("Ł") << QStringLiteral("aŁb") << QStringLiteral("« Ł » (U+0141)");
        QTest::newRow("emoji") << QStringLiteral("a") + QString::fromUcs4(U"\U0001F600")
                               << QStringLiteral("(U+1F600)");
        // The emoji's two UTF-16 units are the 511th and 512th, so cutting after 511 units would
        // split it; the message must still name the whole character.
        QTest::newRow("a pair across the cut") << QString(510, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600")
                                               << QStringLiteral("(U+1F600)");
        // The edit field itself turns a lone surrogate into U+FFFD.
        QTest::newRow("lone surrogate") << QStringLiteral("ab") + QChar(0xD800) << QStringLiteral("(U+FFFD)");
    }

    void anUnheldCharacterIsReportedAndNothingSearched()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        showForm();
        // A first search that succeeds leaves a known pattern in the block, so the end of the test
        // can tell that the failed one wrote nothing.
        setPattern(QStringLiteral("xyz"));
        Form1->Button1->click();
        setPattern(text);
        calls::log.clear();
        BoxWatcher watcher;
        Form1->Button1->click();
        QCOMPARE(calls::log, Log());
        // Checked first because the lines below read element 0.
        QCOMPARE(watcher.seen.size(), size_t(1));
        QCOMPARE(watcher.seen[0].caption, QStringLiteral("Fazi..."));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
        QVERIFY2(watcher.seen[0].text.contains(named), qPrintable(watcher.seen[0].text));
        // The block keeps the last search's pattern; the box keeps its text.
        QCOMPARE(QByteArray(Form1->PatternBuffer), QByteArray("xyz"));
        QCOMPARE(Form1->ComboBox1->currentText(), text);
    }

    void aSearchChangesNeitherTheTextNorTheList()
    {
        showForm();
        TComboBox *box = Form1->ComboBox1;
        box->setFocus();
        setPattern(QString());
        // The two dots bring up A.... with its last two characters selected, so both searches get
        // the completed text and the selection still starts at 3 afterwards.
        QTest::keyClicks(box, QStringLiteral("A.."));
        const QString text = box->currentText();
        const int selectionStart = box->lineEdit()->selectionStart();
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        calls::log.clear();
        QTest::keyClick(box, Qt::Key_Return);
        Form1->Button1->click();
        QCOMPARE(calls::log, Log({calls::search("A...."), calls::search("A....")}));
        QCOMPARE(box->currentText(), text);
        QCOMPARE(box->lineEdit()->selectionStart(), selectionStart);
        QCOMPARE(box->count(), entries.size());
        for (int i = 0; i < box->count(); ++i)
            QCOMPARE(box->itemText(i), entries[i]);
        QCOMPARE(box->currentIndex(), -1);
    }

    void minimisingAndRestoringCallNothing()
    {
        showForm();
        EventSpy spy;
        Form1->installEventFilter(&spy);
        calls::log.clear();
        Form1->showMinimized();
        QVERIFY(Form1->isMinimized());
        Form1->showNormal();
        QVERIFY(!Form1->isMinimized());
        // A minimised window stays visible to Qt, although it receives hide and show events.
        // Handlers that took these for a real hiding would give the block back and close the
        // library.
        QVERIFY(Form1->isVisible());
        // The window saw both, and made no call.
        QCOMPARE(calls::log, Log({"spontaneous hide", "spontaneous show"}));
        QVERIFY(Form1->PatternBuffer);
    }

    void closingGivesTheBlockBackThenClosesTheLibraryOnce()
    {
        showForm();
        Form1->Button1->click();
        calls::log.clear();
        Form1->close();
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form1->PatternBuffer);
        // Deleting a window that is already closed must add nothing more to the log.
        delete Form1;
        QCOMPARE(calls::log, Log({"give back block", "vezedExit"}));
    }

    void destroyingAShownWindowHidesItFirst()
    {
        showForm();
        calls::log.clear();
        delete Form1;
        // The same two calls in the same order as when the window is closed by hand.
        QCOMPARE(calls::log, Log({"give back block", "vezedExit"}));
    }

    void everyShowingIsMatchedByOneHiding()
    {
        showForm();
        Form1->hide();
        Form1->show();
        Form1->close();
        // Nothing is carried over from one showing to the next: the list is loaded and a block
        // taken again each time.
        QCOMPARE(calls::log, Log({"vezedInit", "take block", "give back block", "vezedExit", "vezedInit",
                                  "take block", "give back block", "vezedExit"}));
    }

    void withoutABlockTheWindowSaysSoAndStillShows()
    {
        // Makes one request for a block fail; the next one succeeds.
        calls::failBlocks = 1;
        // Set up before the window is shown, because the message comes during the showing.
        BoxWatcher watcher;
        showForm();
        QCOMPARE(watcher.seen.size(), size_t(1));
        QCOMPARE(watcher.seen[0].text, QStringLiteral("Out of memory"));
        QCOMPARE(watcher.seen[0].caption, QStringLiteral("Vorovuzozo dorede-zevod"));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form1->PatternBuffer);
        // The button tries again for a block, and searches once it has one.
        Form1->Button1->click();
        QCOMPARE(calls::log, Log({"vezedInit", "no block", "take block", calls::search("..........")}));
    }

    void whileNoBlockCanBeHadNothingIsSearched()
    {
        // Requests go on failing until this is set back to 0.
        calls::failBlocks = -1;
        {
            // Takes the message of the failed showing. The braces end this watcher before the next
            // one starts, which then sees the click's message alone.
            BoxWatcher atShow;
            showForm();
        }
        calls::log.clear();
        BoxWatcher watcher;
        Form1->Button1->click();
        QCOMPARE(watcher.seen.size(), size_t(1));
        QCOMPARE(watcher.seen[0].text, QStringLiteral("Out of memory"));
        QCOMPARE(calls::log, Log({"no block"}));
        calls::failBlocks = 0;
        Form1->close();
        // The first entry is left from the click. Without a block there is none to give back, but
        // the library was opened by the showing and is still closed.
        QCOMPARE(calls::log, Log({"no block", "vezedExit"}));
    }
};

QTEST_MAIN(TestLogic)
#include "window_test_logic.moc"
