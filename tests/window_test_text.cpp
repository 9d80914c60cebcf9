// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern text as the library reads it: Windows-1252, at most 511 bytes
// and a NUL; a character Windows-1252 cannot hold stops the copy.
#include "pattern_text.h"

#include <QTest>

#include <cstring>

// Each test is run once for each row of the function that has its name plus _data. One set of rows
// must be copied, the other must be refused with the offending character reported.
class TestPatternText : public QObject
{
    Q_OBJECT

private slots:
    void copiesTheFirst511CharactersInWindows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("untouched") << QStringLiteral(" (A|B)..[e-l] ") << QByteArray(" (A|B)..[e-l] ");
        // One byte for each character, also in the 0x80 row, where Windows-1252 differs from
        // Latin-1: € is 80 and Ÿ is 9f.
        QTest::newRow("Breton and the 0x80 row") << QStringLiteral("ñùÑÙ‘€Ÿ") << QByteArray("\xf1\xf9\xd1\xd9\x91\x80\x9f");
        // U+2019 has its own place in Windows-1252 (0x92) but is expected as the plain apostrophe
        // 0x27, while the opening quote in the row above keeps its 0x91.
        QTest::newRow("typed apostrophes") << QStringLiteral("c’ho.r. ’’'") << QByteArray("c'ho.r. '''");
        QTest::newRow("511") << QString(511, QLatin1Char('x')) << QByteArray(511, 'x');
        QTest::newRow("512") << QString(512, QLatin1Char('x')) << QByteArray(511, 'x');
        // The limit counts converted characters: ù would take two bytes in UTF-8 but takes one
        // here, so 511 of them fit.
        QTest::newRow("511 ù of 700") << QString(700, QChar(0xF9)) << QByteArray(511, '\xf9');
        // The Ω is character 512, beyond what is copied, so it must not cause a refusal.
        QTest::newRow("unheld past the cut") << QString(511, QLatin1Char('x')) + QChar(0x3A9) << QByteArray(511, 'x');
        QTest::newRow("a NUL ends the text") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") << QByteArray("ab");
    }

    void copiesTheFirst511CharactersInWindows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, copied);
        char block[patternBlockSize];
        // A fill that no row expects as text, so each byte written, or wrongly left alone, shows.
        std::memset(block, '\xAA', sizeof block);
        // A successful copy must not touch this string, hence a value that can be recognised
        // afterwards.
        QString unheld = QStringLiteral("untouched");
        QVERIFY(copyPatternText(text, block, &unheld));
        // Reads up to the first NUL, so this checks the terminator as well as the text.
        QCOMPARE(QByteArray(block), copied);
        QCOMPARE(unheld, QStringLiteral("untouched"));
        // Nothing past the NUL is written.
        if (copied.size() + 1 < patternBlockSize)
            QCOMPARE(block[copied.size() + 1], '\xAA');
    }

    void anUnheldCharacterLeavesTheBlockAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unheld");
        QTest::newRow("Greek") << QStringLiteral("abΩ") << QStringLiteral("Ω");
        QTest::newRow("first of two") << QStringLiteral("ŁŒŃ") << QStringLiteral("Ł");
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"a\U0001D11Eb") << QString::fromUcs4(U"\U0001D11E");
        // The high surrogate is unit 511 and the low one unit 512, just past the cut; the whole
        // pair must still be reported, not half of it.
        QTest::newRow("pair across the cut") << QString(510, QLatin1Char('a')) + QString::fromUcs4(U"\U0001D11E")
                                             << QString::fromUcs4(U"\U0001D11E");
        QTest::newRow("lone high surrogate") << QStringLiteral("a") + QChar(0xD834) << QString(QChar(0xD834));
        QTest::newRow("lone low surrogate") << QString(QChar(0xDD1E)) + QStringLiteral("a") << QString(QChar(0xDD1E));
        // The counterpart of "unheld past the cut": position 511 is the last one copied, so a bad
        // character there still counts.
        QTest::newRow("last of 511") << QString(510, QLatin1Char('a')) + QChar(0x2665) << QString(QChar(0x2665));
    }

    void anUnheldCharacterLeavesTheBlockAlone()
    {
        QFETCH(QString, text);
        QFETCH(QString, unheld);
        char block[patternBlockSize];
        std::memset(block, '\xAA', sizeof block);
        QString found;
        QVERIFY(!copyPatternText(text, block, &found));
        QCOMPARE(found, unheld);
        // Not even the characters before the refused one may be written: for "abΩ" the block holds
        // neither "ab" nor a NUL.
        for (char byte : block)
            QCOMPARE(byte, '\xAA');
    }
};

QTEST_MAIN(TestPatternText)
#include "window_test_text.moc"
