// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal mode: kroazer PATTERN... searches without opening a window. The
// words go to standard output, ten to a line as the result box has them or
// one a line; what went wrong is one line "kroazer: TEXT" on standard error.
#include "terminal.h"

#include "apostrophe.h"
#include "breton_letters.h"
#include "codepage.h"
#include "exit_status.h"
#include "fill_command.h"
#include "result_layout.h"
#include "scored_search.h"
#include "search_problem.h"
#include "search_words.h"
#include "terminal_batch.h"
#include "terminal_charset.h"
#include "terminal_format.h"
#include "terminal_messages.h"
#include "terminal_text.h"
#include "terminal_options.h"
#include "start_translation.h"
#include "translation.h"
#include "word_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char versionText[] = "kroazer " KROAZER_VERSION "\n";

// The words ten to a line, as the result box lays them out; nothing for none.
void printBoxList(const std::string &words)
{
    std::string text;
    int32_t number = 0;
    for (size_t start = 0, end; (end = words.find('\n', start)) != std::string::npos; start = end + 1) {
        text += searchSeparatorBefore(++number);
        text.append(words, start, end - start);
    }
    std::string list = terminalText(text.c_str());
    if (!list.empty())
        std::printf("%s\n", list.c_str());
    std::fflush(stdout);
}

// The pattern as the word list writes it (’ read as '), or a message and
// false.
bool patternInListLetters(const char *pattern, std::vector<char> *converted)
{
    size_t bad = 0;
    std::string cp1252;
    if (cp1252Of(pattern, &cp1252, &bad) != 0) {
        tellLine(messageLine(formatted(_("the pattern '%s' holds a character that the word list cannot hold "
                                         "(at byte %zu); use letters of the Breton alphabet"),
                                       pattern, terminalTypedOffset(pattern, bad) + 1)));
        return false;
    }
    converted->assign(cp1252.c_str(), cp1252.c_str() + cp1252.size() + 1);
    readTypedApostrophes(converted->data());
    return true;
}

// One search: its answer on standard output, what went wrong on standard
// error, and its status. A search that finds none says so, unless -q; one
// that finds too many tells how many (without --all).
int searchPattern(WordList *list, const char *pattern, const TerminalOptions &options)
{
    std::vector<char> converted;
    if (!patternInListLetters(pattern, &converted))
        return exitTrouble;
    unsigned patternOptions =
        (options.ignoreCase ? searchIgnoreCase : 0) | (bretonLettersOn() ? searchJoinedLetters : 0);
    SearchProblem problem;
    CompiledPattern *compiled = searchCompilePattern(converted.data(), patternOptions, &problem);
    if (!compiled) {
        tellSearchProblem(list, problem, pattern);
        return exitTrouble;
    }
    int32_t count;
    bool tooMany;
    if (scoredSearchWanted(options)) {
        count = searchScoredWords(list, compiled, options, terminalText);
        tooMany = count > searchMaxMatches && !options.all;
    } else {
        SearchRequest request;
        request.limit = options.all ? 0 : searchMaxMatches;
        SearchAnswer answer = searchWordsCompiled(list, compiled, request);
        count = answer.count;
        tooMany = answer.problem.code == searchProblemTooMany;
        if (tooMany) {
            SearchRequest counting;
            counting.keepWords = false;
            count = searchWordsCompiled(list, compiled, counting).count;
        } else if (options.list) {
            std::fputs(terminalText(answer.words.c_str()).c_str(), stdout);
            std::fflush(stdout);
        } else {
            printBoxList(answer.words);
        }
    }
    std::free(compiled);
    if (tooMany)
        tellLine(tooManyWordsLine(count, pattern));
    else if (count == 0 && !options.quiet)
        tellLine(noWordLine(pattern));
    return count > 0 ? exitFound : exitNoneFound;
}

// The status of several searches: trouble with any of them outweighs the
// rest; else a word that fitted any pattern makes it 0.
int combinedStatus(int sofar, int status)
{
    if (sofar == exitTrouble || status == exitTrouble)
        return exitTrouble;
    return sofar == exitFound || status == exitFound ? exitFound : exitNoneFound;
}

// The answers so far, and how the next one is headed.
struct Answering {
    WordList *list;
    const TerminalOptions *options;
    bool headed;
    int answered = 0;
    bool endedBlank = false; // the last answer ended with its empty line
    int status = -1;         // the combined status; -1 before the first answer
};

// The pattern as typed in UTF-8, or a message and false.
bool patternInUtf8(const char *typed, std::string *pattern)
{
    size_t bad = 0;
    if (terminalTextToUtf8(typed, pattern, &bad))
        return true;
    tellLine(messageLine(formatted(_("the pattern '%s' is not text of this terminal's character set, %s (at byte %zu)"),
                                   typed, terminalCharsetName(), bad + 1)));
    return false;
}

// Answers one pattern, or refuses it with the message `refusal` (null: no
// refusal).
void answerPattern(const char *typed, void *context, const char *refusal = nullptr)
{
    Answering *a = static_cast<Answering *>(context);
    std::string pattern;
    bool read = !refusal && patternInUtf8(typed, &pattern);
    if (a->headed)
        std::printf("%s==> %s <==\n", a->answered && !a->endedBlank ? "\n" : "", read ? pattern.c_str() : typed);
    std::fflush(stdout);
    if (refusal)
        std::fputs(refusal, stderr);
    int status = read ? searchPattern(a->list, pattern.c_str(), *a->options) : exitTrouble;
    a->status = a->answered ? combinedStatus(a->status, status) : status;
    a->answered++;
    a->endedBlank = false;
}

// A pattern read from standard input: its answer ends with an empty line,
// written at once, so that a script reading the answers knows it has all.
// A line that holds a NUL byte is refused as a whole, never searched for
// what comes before the NUL; its header shows each NUL as \0.
void answerLine(const std::string &line, unsigned number, void *context)
{
    size_t nul = line.find('\0');
    if (nul == std::string::npos) {
        answerPattern(line.c_str(), context);
    } else {
        std::string shown;
        for (char c : line)
            shown += c ? std::string(1, c) : std::string("\\0");
        std::string refusal = messageLine(
            formatted(_("line %u of standard input holds a NUL byte (at byte %zu); it is not searched"), number, nul + 1));
        answerPattern(shown.c_str(), context, refusal.c_str());
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
    static_cast<Answering *>(context)->endedBlank = true;
}

bool isStandardInput(const char *pattern)
{
    return !std::strcmp(pattern, "-");
}

// Searches every pattern; returns the combined status.
int searchAll(WordList *list, const TerminalOptions &options)
{
    if (!list || wordListUnread(list)) {
        SearchProblem unread = {searchProblemUnreadList, patternErrorNone, 0};
        tellSearchProblem(list, unread, "");
        return exitTrouble;
    }
    if (options.letters && bretonLettersStart(wordListLineRewriter, list) != 0) {
        tellLine(messageLine(_(bretonLettersRefusedText)));
        return exitTrouble;
    }
    if (!loadUserWords(list, options))
        return exitTrouble;
    Answering answering;
    answering.list = list;
    answering.options = &options;
    answering.headed = options.patterns.size() > 1;
    for (const char *pattern : options.patterns)
        answering.headed = answering.headed || isStandardInput(pattern);
    for (const char *pattern : options.patterns) {
        if (isStandardInput(pattern))
            terminalAnswerLines(stdin, answerLine, &answering);
        else
            answerPattern(pattern, &answering);
    }
    // Standard input that asked nothing: nothing fitted.
    return answering.answered ? answering.status : exitNoneFound;
}

} // namespace

int terminalMain(int argc, char **argv)
{
    terminalCharsetStart();
    startTranslation();
    TerminalOptions options;
    if (int status = parseTerminalOptions(argc, argv, &options))
        return status;
    if (options.help) {
        printTerminalUsage(stdout);
        return exitFound;
    }
    if (options.version) {
        std::fputs(versionText, stdout);
        return exitFound;
    }
    std::string meaning;
    if (options.meaning) {
        size_t bad = 0;
        if (!terminalTextToUtf8(options.meaning, &meaning, &bad)) {
            tellLine(messageLine(formatted(_("the text of --meaning is not text of this terminal's character set, %s (at byte %zu)"),
                                           terminalCharsetName(), bad + 1)));
            return exitTrouble;
        }
        options.meaning = meaning.c_str();
    }
    WordListOptions listOptions;
    listOptions.cacheOff = options.noCache;
    if (options.fillGrid)
        return fillCommand(options.fillGrid, options.fill, listOptions);

    WordList *list = wordListOpen(&listOptions);
    if (list)
        wordListLoadBesideProgram(list);
    int status = searchAll(list, options);
    bretonLettersStop();
    wordListClose(list);
    return status;
}
