// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the system starts it: bound to libvezed.so at load time,
// and with arguments in the terminal mode, before any window exists.
#include "process_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString binDir = QStringLiteral(KROAZER_BIN_DIR);

// Guards the test against a program that would wait for a user.
constexpr int guardMilliseconds = 60000;

// Whether the process whose /proc status file this is has a handler for
// SIGTERM (bit 15 of the SigCgt mask).
bool catchesTermination(const QString &statusFile)
{
    QFile file(statusFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (15 - 1));
    }
    return false;
}
} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void withoutTheLibraryTheProgramDoesNotStart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *file : {"kroazer", "libwinshim.so", "libkroazer_window.so"})
            QVERIFY(QFile::copy(binDir + QLatin1Char('/') + QLatin1String(file), dir.filePath(QLatin1String(file))));
        QVERIFY(QFile::exists(binDir + QStringLiteral("/libvezed.so")));
        ProcessOptions options;
        options.set = {"QT_QPA_PLATFORM=offscreen"};
        options.unset = {"LD_LIBRARY_PATH"};
        options.timeoutMilliseconds = guardMilliseconds;
        const ProcessRun run = runProcess({dir.filePath(QStringLiteral("kroazer")).toStdString()}, options);
        QVERIFY(run.started);
        if (run.timedOut)
            QFAIL("the program started without libvezed.so");
        // The system's loader refuses it, naming the library.
        QCOMPARE(run.signal, 0);
        QCOMPARE(run.status, 127);
        QVERIFY2(run.err.find("libvezed.so") != std::string::npos, run.err.c_str());
    }

    void aTerminationRequestClosesTheWindowAndEndsWithZero()
    {
        ProcessOptions options;
        options.set = {"QT_QPA_PLATFORM=offscreen"};
        options.timeoutMilliseconds = guardMilliseconds;
        RunningProcess program;
        QVERIFY(processStart({(binDir + QStringLiteral("/kroazer")).toStdString()}, options, &program));
        // Asked once the program catches SIGTERM (the application object
        // exists by then), as a session that logs out would ask it.
        QString status = QStringLiteral("/proc/%1/status").arg(program.pid);
        QTRY_VERIFY_WITH_TIMEOUT(catchesTermination(status), guardMilliseconds);
        kill(program.pid, SIGTERM);
        const ProcessRun run = processFinish(&program, options);
        if (run.timedOut)
            QFAIL("the window stayed open when asked to end");
        QCOMPARE(run.signal, 0);
        QCOMPARE(run.status, 0);
    }

    void argumentsRunTheTerminalModeWithoutADisplay()
    {
        ProcessOptions options;
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        options.timeoutMilliseconds = guardMilliseconds;
        const ProcessRun run = runProcess({(binDir + QStringLiteral("/kroazer")).toStdString(), "--version"}, options);
        QVERIFY(!run.timedOut);
        // A window toolkit without a display would have aborted.
        QCOMPARE(run.signal, 0);
        QCOMPARE(run.status, 0);
        QVERIFY(!run.out.empty());
        QVERIFY(run.err.find("qt.qpa") == std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "window_test_program.moc"
