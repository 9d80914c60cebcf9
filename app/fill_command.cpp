// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill FILE: reads the grid, loads the word list, fills the grid
// and prints it with its words.
#include "fill_command.h"

#include "breton_letters.h"
#include "exit_status.h"
#include "fill_progress_line.h"
#include "terminal_format.h"
#include "terminal_messages.h"
#include "terminal_batch.h"
#include "translation.h"
#include "word_list.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Carries one fill from the command line to an exit status. fillCommand refuses a binary format
// bound for a terminal, reads the whole grid, opens the word list, runs the search and only then
// prints its two texts. While fillRun works, it is tied to this code through options.search, which
// points at the interrupt flag and at the progress line; both must stay alive until it returns.
// The outcome is turned into a status last.
bool isTerminal(std::FILE *stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// Written by the signal handler, so it has the one integer type that standard C lets a handler
// set; the handler does nothing else.
volatile sig_atomic_t interruptedFlag = 0;

void onInterrupt(int) { interruptedFlag = 1; }

bool readAll(std::FILE *file, std::string *text)
{
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, got);
    // fread gives 0 both at the end and on an error; only ferror tells them apart.
    return !std::ferror(file);
}

// The grid's text; false, with the reason told, when it cannot be read.
bool readGrid(const char *gridFile, std::string *text)
{
    std::FILE *in = std::strcmp(gridFile, "-") ? std::fopen(gridFile, "rb") : stdin;
    bool read = in && readAll(in, text);
    if (!read)
        tellLine(messageLine(formatted(_("cannot read the grid %s: %s"), gridFile, std::strerror(errno))));
    // Closed after the message is made, since fclose may change the errno it quotes.
    if (in && in != stdin)
        std::fclose(in);
    skipByteOrderMark(text);
    return read;
}

bool stderrIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr));
#else
    return isatty(fileno(stderr));
#endif
}

void showProgress(const FillProgress *progress, void *line)
{
    static_cast<FillProgressLine *>(line)->show(*progress);
}

int exitStatusOf(FillOutcome outcome)
{
    // Any outcome but these two, fillRefused among them, gives 2.
    return outcome == fillFilled ? exitFound : outcome == fillNotFilled ? exitNoFill : exitTrouble;
}

} // namespace

int fillCommand(const char *gridFile, FillOptions options, const WordListOptions &listOptions)
{
    // Checked before the search, which may take a minute.
    if (options.format == fillFormatPuz && isTerminal(stdout)) {
        tellLine(messageLine(_("--format puz writes a binary file: send standard output to a file "
                               "(kroazer --fill GRID --format puz > grid.puz)")));
        return exitTrouble;
    }
    std::string text;
    if (!readGrid(gridFile, &text))
        return exitTrouble;

    // signal() rather than sigaction(): Windows has only the former.
    void (*previous)(int) = std::signal(SIGINT, onInterrupt);
    options.search.interrupted = &interruptedFlag;
    FillProgressLine progressLine(stderrIsTerminal(), [](const std::string &text) {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    });
    options.search.progress = showProgress;
    options.search.progressContext = &progressLine;
    options.userWords = 1;

    WordList *list = wordListOpen(&listOptions);
    if (list)
        wordListLoadBesideProgram(list);
    std::string out, err;
    // Without a list no search runs: fillRefused leads to status 2, and err is set just below.
    FillOutcome outcome = list ? fillRun(list, text, &options, &out, &err) : fillRefused;
    if (!list)
        err = messageLine(_("there is not enough memory"));
    bretonLettersStop();
    wordListClose(list);
    std::signal(SIGINT, previous);
    // The progress is wiped before the result is printed, or the first line would land on its
    // remains.
    progressLine.end();

    std::fwrite(out.data(), 1, out.size(), stdout); // a .puz holds NUL bytes
    std::fflush(stdout);
    std::fputs(err.c_str(), stderr);
    return exitStatusOf(outcome);
}
