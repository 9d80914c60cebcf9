// SPDX-License-Identifier: GPL-3.0-or-later
// The fast search. From the pattern's automaton it learns which word
// lengths can match and which bytes each position can hold for each length.
// When few words pass those tests it reads only the columns of the fitting
// lengths, most selective first; otherwise it walks the list in order,
// skipping the lengths that cannot fit and sharing the automaton's work
// between words with a common beginning. Every word left is run through the
// word automaton, and patternMatch judges the ones it accepts.
#include "fast_search.h"

#include "pattern.h"
#include "pattern_analysis.h"
#include "search_index.h"
#include "word_automaton.h"
#include "word_list_state.h"

#include <string.h>

#include <new>

namespace {

// Above this share of the list, reading the list in order costs less than
// gathering candidates column by column.
const uint32_t listOrderShare = 8;
// Samples per position for the estimates.
const uint32_t samplesPerColumn = 256;
// A group whose words the automaton would accept by more than this many is
// left for the visit to test (see markGroup), judging from this many samples.
const uint32_t deferAbove = 1024;
const uint32_t deferSamples = 64;

// Per length: the states a prefix of i bytes can reach, and the states from
// which r more bytes can end in a match.
struct Shape {
    StateSet reachable[wordMaxLength + 1];
    StateSet finishing[wordMaxLength + 1];
};

} // namespace

// The working state of one search at a time (fast_search.h).
struct SearchScratch {
    PatternAutomaton patternAutomaton;
    WordAutomaton wordAutomaton;
    Shape shape;
    PatternMatcher *matcher;
};

namespace {

struct Reporter {
    const WordList *list;
    SearchWork *work;
    SearchScratch *scratch;
    CompiledPattern *compiled;
    CandidateFound found;
    void *context;
    int32_t reported;
};

// Lets patternMatch judge the word; 1 when the search is to stop.
int judge(Reporter *r, uint32_t line, const unsigned char *word, size_t length)
{
    char buffer[64];
    memcpy(buffer, word, length);
    buffer[length] = '\0';
    r->work->judged++;
    int matched =
        r->scratch ? patternMatchWith(r->scratch->matcher, r->compiled, buffer) : patternMatch(r->compiled, buffer);
    if (!matched)
        return 0;
    r->reported++;
    return r->found(buffer, (uint32_t)length, line, r->context) != 0;
}

void shapeBuild(const PatternAutomaton *a, Shape *shape)
{
    stateSetClear(&shape->finishing[0]);
    for (int q = 0; q < a->stateCount; q++)
        if (a->states[q].acceptsAtEnd)
            stateSetAdd(&shape->finishing[0], q);
    for (int r = 1; r <= wordMaxLength; r++) {
        stateSetClear(&shape->finishing[r]);
        for (int q = 0; q < a->stateCount; q++)
            if (stateSetMeets(&a->states[q].next, &shape->finishing[r - 1]))
                stateSetAdd(&shape->finishing[r], q);
    }
    shape->reachable[0] = a->start;
    for (int i = 1; i <= wordMaxLength; i++) {
        stateSetClear(&shape->reachable[i]);
        const StateSet *from = &shape->reachable[i - 1];
        for (int word = 0; word < stateSetWords; word++)
            for (uint64_t bits = from->bits[word]; bits; bits &= bits - 1)
                stateSetUnite(&shape->reachable[i], &a->states[word * 64 + __builtin_ctzll(bits)].next);
    }
}

int lengthFits(const PatternAutomaton *a, const Shape *shape, int length)
{
    if (length == 0)
        return a->acceptsEmpty;
    return stateSetMeets(&shape->reachable[0], &shape->finishing[length - 1]);
}

// The bytes position `at` can hold in a matching word of `length` bytes.
void positionBytes(const PatternAutomaton *a, const Shape *shape, int length, int at, StateSet *bytes)
{
    stateSetClear(bytes);
    const StateSet *reachable = &shape->reachable[at];
    const StateSet *finishing = &shape->finishing[length - 1 - at];
    for (int word = 0; word < stateSetWords; word++)
        for (uint64_t bits = reachable->bits[word] & finishing->bits[word]; bits; bits &= bits - 1)
            stateSetUnite(bytes, &a->states[word * 64 + __builtin_ctzll(bits)].bytes);
}

int coversEveryByte(const StateSet *bytes)
{
    return bytes->bits[0] == ~(uint64_t)1 && bytes->bits[1] == ~(uint64_t)0 && bytes->bits[2] == ~(uint64_t)0 &&
           bytes->bits[3] == ~(uint64_t)0;
}

// About how many words of the group have a byte of bytes at `at`, from
// evenly spread samples; 0 only when none can.
uint32_t columnHits(const LengthGroup *group, int length, int at, const StateSet *bytes)
{
    if (stateSetEmpty(bytes))
        return 0;
    uint32_t n = group->count;
    if (coversEveryByte(bytes))
        return n;
    uint32_t step = n > samplesPerColumn ? n / samplesPerColumn : 1;
    uint32_t samples = 0, hits = 0;
    const unsigned char *column = group->words + at;
    for (uint32_t k = 0; k < n; k += step) {
        samples++;
        hits += (uint32_t)stateSetHas(bytes, column[(size_t)k * length]);
    }
    if (hits == samples)
        return n;
    return (uint32_t)((uint64_t)n * hits / samples) + 1;
}

// The fewest words of the group that one position lets through.
uint32_t groupEstimate(const PatternAutomaton *a, const Shape *shape, const LengthGroup *group, int length)
{
    uint32_t fewest = group->count;
    for (int at = 0; at < length && fewest > 0; at++) {
        StateSet bytes;
        positionBytes(a, shape, length, at, &bytes);
        uint32_t hits = columnHits(group, length, at, &bytes);
        if (hits < fewest)
            fewest = hits;
    }
    return fewest;
}

// Marks the lines of the group's words that every position lets through
// and the word automaton accepts. When that would pass many more words than
// a search with a limit reads, the automaton is left to the visit, which
// stops at the limit: the group is then `deferred`.
int markGroup(SearchScratch *scratch, SearchWork *work, const LengthGroup *group, int length, uint32_t *survivors,
              uint64_t *marks)
{
    const PatternAutomaton *a = &scratch->patternAutomaton;
    const Shape *shape = &scratch->shape;
    WordAutomaton *dfa = &scratch->wordAutomaton;
    uint32_t n = group->count;
    int order[wordMaxLength];
    uint32_t hits[wordMaxLength];
    StateSet bytes[wordMaxLength];
    int constrained = 0;
    for (int at = 0; at < length; at++) {
        positionBytes(a, shape, length, at, &bytes[at]);
        uint32_t h = columnHits(group, length, at, &bytes[at]);
        if (h == 0)
            return 0;
        if (coversEveryByte(&bytes[at]))
            continue;
        // Insertion by hits, fewest first.
        int k = constrained++;
        while (k > 0 && hits[k - 1] > h) {
            hits[k] = hits[k - 1];
            order[k] = order[k - 1];
            k--;
        }
        hits[k] = h;
        order[k] = at;
    }
    uint32_t count = n;
    for (int c = 0; c < constrained; c++) {
        unsigned char member[256];
        for (int byte = 0; byte < 256; byte++)
            member[byte] = (unsigned char)stateSetHas(&bytes[order[c]], byte);
        const unsigned char *column = group->words + order[c];
        uint32_t kept = 0;
        if (c == 0) {
            for (uint32_t k = 0; k < n; k++) {
                survivors[kept] = k;
                kept += member[column[(size_t)k * length]];
            }
        } else {
            for (uint32_t s = 0; s < count; s++) {
                uint32_t k = survivors[s];
                survivors[kept] = k;
                kept += member[column[(size_t)k * length]];
            }
        }
        count = kept;
        if (count == 0)
            return 0;
    }
    if (!constrained)
        for (uint32_t k = 0; k < n; k++)
            survivors[k] = k;
    if (count > deferAbove) {
        uint32_t step = count / deferSamples, accepted = 0;
        for (uint32_t s = 0; s < count; s += step)
            accepted +=
                (uint32_t)wordAutomatonAccepts(dfa, group->words + (size_t)survivors[s] * length, (size_t)length);
        if ((uint64_t)accepted * count / (count / step + 1) > deferAbove) {
            for (uint32_t s = 0; s < count; s++) {
                uint32_t line = group->lines[survivors[s]];
                marks[line >> 6] |= (uint64_t)1 << (line & 63);
            }
            return 1;
        }
    }
    for (uint32_t s = 0; s < count; s++) {
        uint32_t k = survivors[s];
        work->candidates++;
        if (!wordAutomatonAccepts(dfa, group->words + (size_t)k * length, (size_t)length))
            continue;
        uint32_t line = group->lines[k];
        marks[line >> 6] |= (uint64_t)1 << (line & 63);
    }
    return 0;
}

// The marked lines in order, each judged by patternMatch, after the word
// automaton for the lines of deferred lengths. Leaves every mark cleared.
void visitMarked(Reporter *r, const SearchIndex *index, const uint8_t *deferred)
{
    uint64_t *marks = index->lineMarks;
    uint32_t words = (index->lineCount + 63) / 64;
    for (uint32_t w = 0; w < words; w++) {
        uint64_t bits = marks[w];
        if (!bits)
            continue;
        marks[w] = 0;
        for (; bits; bits &= bits - 1) {
            uint32_t line = w * 64 + (uint32_t)__builtin_ctzll(bits);
            const unsigned char *word = r->list->store.lines[line];
            size_t length = index->wordLength[line];
            if (deferred[length]) {
                r->work->candidates++;
                if (!wordAutomatonAccepts(&r->scratch->wordAutomaton, word, length))
                    continue;
            }
            if (judge(r, line, word, length)) {
                memset(marks + w, 0, (size_t)(words - w) * sizeof *marks);
                return;
            }
        }
    }
}

// Every line in order, those of fitting lengths through the word automaton.
// With an index the automaton's states for a word's beginning are kept and
// reused by the words after it that begin alike.
void visitInOrder(Reporter *r, const SearchIndex *index, const uint8_t *fits)
{
    WordAutomaton *dfa = &r->scratch->wordAutomaton;
    int32_t stack[wordMaxLength + 1];
    stack[0] = wordAutomatonStart;
    size_t known = 0; // states of stack that hold for the current word
    const WordList *list = r->list;
    uint32_t lineCount = list->store.count;
    uint32_t candidates = 0;
    // Kept in locals: the compiler cannot tell that nothing else writes them.
    const int32_t *table = dfa->table;
    const uint8_t *flags = dfa->flags;
    const unsigned char *byteClass = dfa->byteClass;
    const int32_t classCount = dfa->classCount;
    const unsigned char *sharedPrefix = index ? index->sharedPrefix : nullptr;
    const unsigned char *wordLength = index ? index->wordLength : nullptr;
    unsigned char *const *storeLines = list->store.lines;
    for (uint32_t line = 0; line < lineCount; line++) {
        const unsigned char *word;
        size_t length;
        if (index) {
            size_t shared = sharedPrefix ? sharedPrefix[line] : 0;
            if (shared < known)
                known = shared;
            length = wordLength[line];
            if (length == indexNoWord || !fits[length])
                continue;
            word = storeLines[line];
        } else {
            known = 0;
            if (!wordListWord(list, line, &word, &length))
                continue;
        }
        candidates++;
        size_t at = known;
        int32_t state = stack[at];
        while (at < length && !(flags[state] & (wordStateWins | wordStateDead))) {
            int32_t next = table[state * classCount + byteClass[word[at]]];
            if (next < 0) {
                next = wordAutomatonMake(dfa, state, word[at]);
                table = dfa->table;
                flags = dfa->flags;
                if (next == wordAutomatonFull) {
                    at = 0;
                    state = wordAutomatonStart;
                    continue;
                }
            }
            stack[++at] = state = next;
        }
        known = at;
        uint8_t f = flags[state];
        int accepted = (f & wordStateWins) || (at == length && (f & wordStateAcceptsHere));
        if (accepted && judge(r, line, word, length))
            break;
    }
    r->work->candidates += candidates;
}

int indexUsable(const WordList *list)
{
    const SearchIndex *index = &list->index;
    return index->built && index->lineCount == list->store.count && index->storeLines == list->store.lines;
}

} // namespace

int32_t searchCompiledPlainWith(WordList *list, SearchScratch *scratch, CompiledPattern *compiled,
                                CandidateFound found, void *context)
{
    Reporter r = {list, &list->lastWork, scratch, compiled, found, context, 0};
    uint32_t lineCount = list->store.count;
    for (uint32_t line = 0; line < lineCount; line++) {
        const unsigned char *word;
        size_t length;
        if (wordListWord(list, line, &word, &length) && judge(&r, line, word, length))
            break;
    }
    return r.reported;
}

int32_t searchCompiledWith(WordList *list, SearchScratch *scratch, CompiledPattern *compiled, CandidateFound found,
                           void *context)
{
    SearchWork &work = list->lastWork;
    work = SearchWork();
    if (list->store.count == 0)
        return 0;
    if (list->plainOnly || !scratch)
        return searchCompiledPlainWith(list, scratch, compiled, found, context);
    PatternAutomaton *patternAutomaton = &scratch->patternAutomaton;
    WordAutomaton *wordAutomaton = &scratch->wordAutomaton;
    if (patternAnalyse(compiled, patternAutomaton) != 0 || wordAutomatonInit(wordAutomaton, patternAutomaton) != 0)
        return searchCompiledPlainWith(list, scratch, compiled, found, context);

    Reporter r = {list, &work, scratch, compiled, found, context, 0};
    SearchIndex *index = indexUsable(list) && searchIndexLengths(&list->index) == 0 ? &list->index : nullptr;
    if (!index) {
        work.way = searchWayEveryLine;
        visitInOrder(&r, nullptr, nullptr);
    } else {
        Shape *shape = &scratch->shape;
        shapeBuild(patternAutomaton, shape);
        uint8_t fits[wordMaxLength + 1];
        uint32_t fitting = 0;
        for (int length = 0; length <= wordMaxLength; length++) {
            const LengthGroup *group = &index->groups[length];
            fits[length] = (uint8_t)(group->count > 0 && lengthFits(patternAutomaton, shape, length));
            if (fits[length])
                fitting += group->count;
        }
        // How many words the positions let through is judged from samples
        // of the fitting groups, made now if they are not there yet (once
        // for each length, kept for the searches after).
        uint32_t few = index->lineCount / listOrderShare;
        uint32_t estimate = fitting;
        if (searchIndexGroups(index, fits) != 0) {
            estimate = UINT32_MAX;
        } else if (fitting > few) {
            estimate = 0;
            for (int length = 0; length <= wordMaxLength; length++)
                if (fits[length])
                    estimate += groupEstimate(patternAutomaton, shape, &index->groups[length], length);
        }
        if (estimate > few) {
            work.way = searchWayListOrder;
            searchIndexSharedPrefixes(index);
            visitInOrder(&r, index, fits);
        } else {
            work.way = searchWayColumns;
            uint8_t deferred[wordMaxLength + 1] = {};
            for (int length = 0; length <= wordMaxLength; length++)
                if (fits[length])
                    deferred[length] = (uint8_t)markGroup(scratch, &work, &index->groups[length], length,
                                                          index->survivors, index->lineMarks);
            visitMarked(&r, index, deferred);
        }
    }
    work.automatonStates = wordAutomaton->stateCount;
    work.automatonFlushes = wordAutomaton->flushes;
    wordAutomatonRelease(wordAutomaton);
    return r.reported;
}

SearchScratch *searchScratchCreate(void)
{
    SearchScratch *scratch = new (std::nothrow) SearchScratch;
    if (!scratch)
        return nullptr;
    scratch->matcher = patternMatcherCreate();
    if (!scratch->matcher) {
        delete scratch;
        return nullptr;
    }
    return scratch;
}

void searchScratchDestroy(SearchScratch *scratch)
{
    if (!scratch)
        return;
    patternMatcherDestroy(scratch->matcher);
    delete scratch;
}

SearchScratch *searchListScratch(WordList *list)
{
    if (!list->scratch)
        list->scratch = searchScratchCreate();
    return list->scratch;
}

int32_t searchCompiled(WordList *list, CompiledPattern *compiled, CandidateFound found, void *context)
{
    return searchCompiledWith(list, searchListScratch(list), compiled, found, context);
}

int32_t searchCompiledPlain(WordList *list, CompiledPattern *compiled, CandidateFound found, void *context)
{
    return searchCompiledPlainWith(list, searchListScratch(list), compiled, found, context);
}
