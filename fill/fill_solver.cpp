// SPDX-License-Identifier: GPL-3.0-or-later
// The grid filler's search.
//
// Domains. A slot's words are a bit set over the words of its length, with
// their number beside it. For every length, position and letter, a bit set
// of the words with that letter there makes filtering a slot by a cell's
// letters a few passes of AND over 64-bit words. The words are sorted, so
// once a slot's first letters are known its live words lie close together:
// each slot keeps the span of its set's 64-bit words that may hold one, and
// every pass runs over that span only. A slot's span of its set is copied
// aside before its first change under each choice, and put back on undo.
// A cell's letters are a 64-bit set of letter codes.
//
// Consistency. When a slot loses words, the letters each of its positions
// can still have are gathered; a cell that loses letters filters the slot
// crossing it, which may lose words in turn, until nothing changes (arc
// consistency between the two slots of every cell). Choosing a word for a
// slot also removes that word from every other slot of its length.
//
// Explanations. Each slot keeps the set of chosen slots whose choices took
// words away from it, directly or through crossings. When a slot runs out of
// words, that set is why; when every word of a slot has failed, the search
// jumps back to the most recent slot in the union of those sets, skipping
// slots that had nothing to do with the dead end.
#include "fill_solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

struct SlotState {
    int length;
    const unsigned char *codes; // the coded words of its length
    std::vector<uint64_t> bits; // its live words
    int32_t size;               // how many
    int lo, hi;                 // bits[k] is 0 for k outside [lo, hi)
    std::vector<int32_t> seenAt; // [position][letter]: a 64-bit word that last held such a word (a hint)
    int words64;                // 64-bit words in a set of its length
    const uint64_t *letterSets; // the sets of its length: [position][letter]
    const unsigned char *scores; // the scores of the words of its length
    const uint64_t *scoreSets;  // the sets of its length: [score]
    int topScore;               // the highest score of its length
    uint64_t savedAt;           // the choice under which its set was last copied aside
    std::vector<int> cells;       // cell of each position
    std::vector<int> crossSlot;   // slot crossing each position, or -1
    std::vector<int> crossPlace;  // that slot's position at the crossing
    int32_t word;                 // chosen word, or -1
    int depth;                    // depth of the choice, or -1
    long deadEnds;
    uint64_t tieKey;
};

enum TrailKind { trailDomain, trailCell, trailReason };

struct TrailEntry {
    int kind;
    int index;
    uint64_t old;
};

typedef std::chrono::steady_clock Clock;

struct Solver {
    const FillGrid *grid;
    const FillWords *words;
    const FillLimits *limits;
    std::vector<SlotState> slots;
    std::vector<uint64_t> cellLetters;
    std::vector<std::vector<int>> slotsOfLength;
    int reasonWords;              // 64-bit words per slot set
    std::vector<uint64_t> reasons; // per slot: chosen slots that took words from it
    std::vector<uint64_t> conflicts; // per slot: slots its failed words blame
    std::vector<TrailEntry> trail;
    std::vector<uint64_t> saved;     // domains copied aside, in trail order
    uint64_t choiceStamp;            // a new one for every choice
    std::vector<uint64_t> scratch;
    std::vector<int> queue;
    std::vector<char> queued;
    std::vector<int> order;       // slot chosen at each depth
    int filled;
    long backtracks, choices;
    long backtrackBase; // the job's backtracks before this search (FillJobState)
    int bestFilled;
    std::vector<int32_t> best;
    Clock::time_point start, nextProgress;
    int stopped;
    uint64_t round;       // restarts so far: a new order of equal choices each time
    long roundBacktracks; // backtracks allowed this round before a restart
};

enum { searchSolved = -1, searchStopped = -2, searchExhausted = -3, searchRestart = -4 };

double elapsed(const Solver *s) { return std::chrono::duration<double>(Clock::now() - s->start).count(); }

uint64_t *reasonOf(Solver *s, int slot) { return &s->reasons[(size_t)slot * s->reasonWords]; }
uint64_t *conflictOf(Solver *s, int slot) { return &s->conflicts[(size_t)slot * s->reasonWords]; }

// The bits set in x, without the library call that a build for any x86-64
// makes of __builtin_popcountll.
inline int countBits(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (int)((x * 0x0101010101010101ull) >> 56);
}

void setBit(uint64_t *set, int bit) { set[bit / 64] |= 1ull << (bit % 64); }
void clearBit(uint64_t *set, int bit) { set[bit / 64] &= ~(1ull << (bit % 64)); }

// Adds `from` to the reasons of slot, on the trail.
void addReasons(Solver *s, int slot, const uint64_t *from)
{
    uint64_t *set = reasonOf(s, slot);
    for (int k = 0; k < s->reasonWords; k++) {
        if ((set[k] | from[k]) == set[k])
            continue;
        s->trail.push_back({trailReason, slot * s->reasonWords + k, set[k]});
        set[k] |= from[k];
    }
}

// Why a slot holds the words it holds: its own choice, or the reasons it lost the others.
void explain(Solver *s, int slot, std::vector<uint64_t> *why)
{
    why->assign(s->reasonWords, 0);
    if (s->slots[slot].word >= 0)
        setBit(why->data(), slot);
    else
        std::copy(reasonOf(s, slot), reasonOf(s, slot) + s->reasonWords, why->begin());
}

void setCell(Solver *s, int cell, uint64_t letters)
{
    s->trail.push_back({trailCell, cell, s->cellLetters[cell]});
    s->cellLetters[cell] = letters;
}

// Copies a slot's words aside before their first change under the current choice.
void saveDomain(Solver *s, int slot)
{
    SlotState *t = &s->slots[slot];
    if (t->savedAt == s->choiceStamp)
        return;
    s->trail.push_back({trailDomain, slot, (uint64_t)s->saved.size()});
    s->saved.push_back((uint64_t)t->size);
    s->saved.push_back(t->savedAt);
    s->saved.push_back((uint64_t)t->lo << 32 | (uint32_t)t->hi);
    s->saved.insert(s->saved.end(), t->bits.begin() + t->lo, t->bits.begin() + t->hi);
    t->savedAt = s->choiceStamp;
}

// Narrows a slot's span to the 64-bit words that hold a live word.
void shrinkSpan(SlotState *t)
{
    while (t->lo < t->hi && t->bits[t->lo] == 0)
        t->lo++;
    while (t->hi > t->lo && t->bits[t->hi - 1] == 0)
        t->hi--;
}

void undo(Solver *s, size_t mark)
{
    while (s->trail.size() > mark) {
        const TrailEntry &entry = s->trail.back();
        if (entry.kind == trailDomain) {
            SlotState *t = &s->slots[entry.index];
            const uint64_t *copy = &s->saved[entry.old];
            // The set only lost words since it was copied, so its span
            // then holds its span now.
            t->size = (int32_t)copy[0];
            t->savedAt = copy[1];
            t->lo = (int)(copy[2] >> 32);
            t->hi = (int)(uint32_t)copy[2];
            std::copy(copy + 3, copy + 3 + (t->hi - t->lo), t->bits.begin() + t->lo);
            s->saved.resize(entry.old);
        } else if (entry.kind == trailCell) {
            s->cellLetters[entry.index] = entry.old;
        } else {
            s->reasons[entry.index] = entry.old;
        }
        s->trail.pop_back();
    }
}

const uint64_t *letterSet(const SlotState *t, int place, int letter)
{
    return t->letterSets + ((size_t)place * fillMaxLetters + letter) * t->words64;
}

void enqueue(Solver *s, int slot)
{
    if (!s->queued[slot]) {
        s->queued[slot] = 1;
        s->queue.push_back(slot);
    }
}

// Calls visit(word) for each live word of a slot.
template <typename Visit> void eachWord(const SlotState *t, Visit visit)
{
    for (int k = t->lo; k < t->hi; k++)
        for (uint64_t bits = t->bits[k]; bits; bits &= bits - 1)
            visit((int32_t)(k * 64 + __builtin_ctzll(bits)));
}

// Keeps only the words of slot whose letter at place is in letters (all of
// them had a letter of before there). Returns the number removed.
int32_t filterSlot(Solver *s, int slot, int place, uint64_t letters, uint64_t before)
{
    SlotState *t = &s->slots[slot];
    if (t->size == 0)
        return 0;
    uint64_t removed = before & ~letters;
    if (removed == 0)
        return 0;
    int n = t->length;
    if ((long)t->size * 8 <= (long)(t->hi - t->lo)) {
        // Few words (a slot whose word is kept, or narrowed far down): each
        // is tested at the place rather than the sets of the letters merged.
        int32_t gone = 0;
        eachWord(t, [&](int32_t word) { gone += !((letters >> t->codes[(size_t)word * n + place]) & 1); });
        if (gone == 0)
            return 0;
        saveDomain(s, slot);
        eachWord(t, [&](int32_t word) {
            if (!((letters >> t->codes[(size_t)word * n + place]) & 1))
                t->bits[(size_t)word / 64] &= ~(1ull << (word % 64));
        });
        t->size -= gone;
        shrinkSpan(t);
        return gone;
    }
    bool keep = countBits(letters) < countBits(removed);
    uint64_t pick = keep ? letters : removed;
    std::vector<uint64_t> &mask = s->scratch;
    if (mask.size() < (size_t)t->words64)
        mask.resize((size_t)t->words64);
    std::fill(mask.begin() + t->lo, mask.begin() + t->hi, 0);
    for (uint64_t bits = pick; bits; bits &= bits - 1) {
        const uint64_t *set = letterSet(t, place, __builtin_ctzll(bits));
        for (int k = t->lo; k < t->hi; k++)
            mask[k] |= set[k];
    }
    int32_t left = 0;
    bool changed = false;
    for (int k = t->lo; k < t->hi; k++) {
        uint64_t kept = keep ? t->bits[k] & mask[k] : t->bits[k] & ~mask[k];
        changed |= kept != t->bits[k];
        mask[k] = kept;
        left += countBits(kept);
    }
    if (!changed)
        return 0;
    saveDomain(s, slot);
    std::copy(mask.begin() + t->lo, mask.begin() + t->hi, t->bits.begin() + t->lo);
    int32_t gone = t->size - left;
    t->size = left;
    shrinkSpan(t);
    return gone;
}


// The letters each position of slot can still have, within what its cells
// allow: from its words when they are few, else by asking, letter by letter,
// whether any live word has it there.
void gatherLetters(Solver *s, int slot, uint64_t *letters)
{
    SlotState *t = &s->slots[slot];
    int n = t->length;
    for (int p = 0; p < n; p++)
        letters[p] = 0;
    if ((long)t->size * n <= (long)(t->hi - t->lo) * 4) {
        eachWord(t, [&](int32_t word) {
            const unsigned char *codes = t->codes + (size_t)word * n;
            for (int p = 0; p < n; p++)
                letters[p] |= 1ull << codes[p];
        });
        return;
    }
    for (int p = 0; p < n; p++) {
        for (uint64_t bits = s->cellLetters[t->cells[p]]; bits; bits &= bits - 1) {
            int letter = __builtin_ctzll(bits);
            const uint64_t *set = letterSet(t, p, letter);
            // The 64-bit word where this letter was last seen here is
            // looked at first: it most often still holds one.
            int32_t *seen = &t->seenAt[(size_t)p * fillMaxLetters + letter];
            if (*seen >= t->lo && *seen < t->hi && (t->bits[*seen] & set[*seen])) {
                letters[p] |= 1ull << letter;
                continue;
            }
            for (int k = t->lo; k < t->hi; k++) {
                if (t->bits[k] & set[k]) {
                    letters[p] |= 1ull << letter;
                    *seen = k;
                    break;
                }
            }
        }
    }
}

// Runs the queue to a fixed point. 0 when every slot keeps a word; 1 when
// one runs out, with its slot in *emptied and the chosen slots to blame in *why.
int propagate(Solver *s, int *emptied, std::vector<uint64_t> *why)
{
    uint64_t letters[wordMaxLength];
    std::vector<uint64_t> cause;
    while (!s->queue.empty()) {
        int slot = s->queue.back();
        s->queue.pop_back();
        s->queued[slot] = 0;
        gatherLetters(s, slot, letters);
        const SlotState *t = &s->slots[slot];
        int explained = 0;
        for (int p = 0; p < t->length; p++) {
            int cell = t->cells[p];
            uint64_t narrowed = s->cellLetters[cell] & letters[p];
            if (narrowed == s->cellLetters[cell])
                continue;
            uint64_t before = s->cellLetters[cell];
            setCell(s, cell, narrowed);
            int other = t->crossSlot[p];
            if (other < 0)
                continue;
            if (filterSlot(s, other, t->crossPlace[p], narrowed, before) == 0)
                continue;
            if (!explained) {
                explain(s, slot, &cause);
                explained = 1;
            }
            addReasons(s, other, cause.data());
            if (s->slots[other].size == 0) {
                *emptied = other;
                explain(s, other, why);
                if (s->slots[other].word >= 0) // a chosen slot emptied: both sides are to blame
                    for (int k = 0; k < s->reasonWords; k++)
                        (*why)[k] |= cause[k];
                return 1;
            }
            enqueue(s, other);
        }
    }
    return 0;
}

void clearQueue(Solver *s)
{
    for (int slot : s->queue)
        s->queued[slot] = 0;
    s->queue.clear();
}

// Chooses word for slot and makes everything consistent with it. 0 on
// success; 1 on a dead end (see propagate).
int choose(Solver *s, int slot, int32_t word, int depth, int *emptied, std::vector<uint64_t> *why)
{
    SlotState *t = &s->slots[slot];
    s->choiceStamp++;
    saveDomain(s, slot);
    std::fill(t->bits.begin() + t->lo, t->bits.begin() + t->hi, 0);
    t->bits[word / 64] |= 1ull << (word % 64);
    t->size = 1;
    t->lo = word / 64;
    t->hi = t->lo + 1;
    t->word = word;
    t->depth = depth;
    enqueue(s, slot);

    // No word twice in a grid.
    std::vector<uint64_t> self(s->reasonWords, 0);
    setBit(self.data(), slot);
    for (int other : s->slotsOfLength[t->length]) {
        SlotState *o = &s->slots[other];
        if (other == slot || o->word >= 0 || !((o->bits[word / 64] >> (word % 64)) & 1))
            continue;
        saveDomain(s, other);
        o->bits[word / 64] &= ~(1ull << (word % 64));
        o->size--;
        shrinkSpan(o);
        addReasons(s, other, self.data());
        if (o->size == 0) {
            clearQueue(s);
            *emptied = other;
            explain(s, other, why);
            return 1;
        }
        enqueue(s, other);
    }
    if (propagate(s, emptied, why)) {
        clearQueue(s);
        return 1;
    }
    return 0;
}

// The open slot with the fewest words, or with the fewest for the dead ends
// it has met when the limits ask for it (the dead ends of earlier rounds
// count too, so that each restart starts where the grid proved hard); ties
// go to the one crossing the most open slots, then to the seed.
int chooseSlot(const Solver *s)
{
    int chosen = -1;
    int64_t bestSize = 0, bestWeight = 1;
    int bestCrossings = 0;
    uint64_t bestKey = 0;
    for (size_t i = 0; i < s->slots.size(); i++) {
        const SlotState *t = &s->slots[i];
        if (t->word >= 0)
            continue;
        int crossings = 0;
        for (int other : t->crossSlot)
            crossings += other >= 0 && s->slots[other].word < 0;
        int64_t weight = s->limits->weighDeadEnds ? 1 + t->deadEnds : 1;
        int64_t mine = (int64_t)t->size * bestWeight, theirs = bestSize * weight;
        if (chosen < 0 || mine < theirs ||
            (mine == theirs && (crossings > bestCrossings ||
                                (crossings == bestCrossings && t->tieKey < bestKey)))) {
            chosen = (int)i;
            bestSize = t->size;
            bestWeight = weight;
            bestCrossings = crossings;
            bestKey = t->tieKey;
        }
    }
    return chosen;
}

struct Ranked {
    int64_t score;
    uint64_t tie;
    int32_t word;
};

// The slot's words, best first: a word ranks by the sum, over its open
// crossings, of log2 of how many words of the crossing slot keep its letter
// there (so words that leave their crossings the most room come first),
// rounded to a quarter bit, plus its own score times the limits' weight,
// plus a jitter of 0 to 3 quarter bits drawn from the seed (less than one
// bit, so less than a point of score at the first fill's weight): words
// that rank nearly alike change places from one seed to the next, so that
// another seed gives another fill even where the scores rarely tie. Equal
// ranks are ordered by the seed.
void rankWords(const Solver *s, int slot, std::vector<int32_t> *ranked)
{
    const SlotState *t = &s->slots[slot];
    int n = t->length;
    std::vector<double> logCount((size_t)n * fillMaxLetters, 0.0);
    for (int p = 0; p < n; p++) {
        int other = t->crossSlot[p];
        if (other < 0 || s->slots[other].word >= 0)
            continue;
        const SlotState *o = &s->slots[other];
        long count[fillMaxLetters] = {0};
        int place = t->crossPlace[p];
        if (o->size <= (o->hi - o->lo) * 8) {
            eachWord(o, [&](int32_t w) { count[o->codes[(size_t)w * o->length + place]]++; });
        } else {
            for (uint64_t bits = s->cellLetters[t->cells[p]]; bits; bits &= bits - 1) {
                int letter = __builtin_ctzll(bits);
                const uint64_t *set = letterSet(o, place, letter);
                for (int k = o->lo; k < o->hi; k++)
                    count[letter] += countBits(o->bits[k] & set[k]);
            }
        }
        for (int letter = 0; letter < fillMaxLetters; letter++)
            logCount[(size_t)p * fillMaxLetters + letter] = count[letter] ? std::log2((double)count[letter]) : -64.0;
    }
    std::vector<int32_t> live;
    live.reserve((size_t)t->size);
    eachWord(t, [&](int32_t word) { live.push_back(word); });
    std::vector<Ranked> list(live.size());
    for (size_t i = 0; i < live.size(); i++) {
        int32_t word = live[i];
        const unsigned char *codes = t->codes + (size_t)word * n;
        double score = 0;
        for (int p = 0; p < n; p++)
            score += logCount[(size_t)p * fillMaxLetters + codes[p]];
        uint64_t tie = fillMix(s->limits->seed ^ fillMix(s->round) ^ ((uint64_t)slot << 32) ^ (uint64_t)word);
        int64_t jitter = (int64_t)(fillMix(tie) & 3);
        list[i] = {(int64_t)std::floor(score * 4) + (int64_t)s->limits->scoreWeight * t->scores[word] + jitter, tie,
                   word};
    }
    std::sort(list.begin(), list.end(), [](const Ranked &a, const Ranked &b) {
        return a.score != b.score ? a.score > b.score : a.tie < b.tie;
    });
    ranked->resize(list.size());
    for (size_t i = 0; i < list.size(); i++)
        (*ranked)[i] = list[i].word;
}

void keepBest(Solver *s)
{
    if (s->filled <= s->bestFilled)
        return;
    s->bestFilled = s->filled;
    for (size_t i = 0; i < s->slots.size(); i++)
        s->best[i] = s->slots[i].word;
}

int shouldStop(Solver *s)
{
    if (s->stopped)
        return 1;
    const FillLimits *limits = s->limits;
    if (limits->interrupted && *limits->interrupted)
        s->stopped = 1;
    if (limits->maxChoices > 0 && s->choices >= limits->maxChoices)
        s->stopped = 1;
    if (limits->cutoff && s->choices > limits->cutoff->load(std::memory_order_relaxed))
        s->stopped = 1;
    if (limits->state) {
        limits->state->filled.store(s->filled, std::memory_order_relaxed);
        limits->state->bestFilled.store(s->bestFilled, std::memory_order_relaxed);
        limits->state->backtracks.store(s->backtrackBase + s->backtracks, std::memory_order_relaxed);
    }
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - s->start).count();
    if (limits->seconds > 0 && seconds >= limits->seconds)
        s->stopped = 1;
    if (s->limits->progress && now >= s->nextProgress) {
        FillProgress progress = {};
        progress.phase = fillPhaseFirst;
        progress.filled = s->filled;
        progress.bestFilled = s->bestFilled;
        progress.slotCount = (int)s->slots.size();
        progress.backtracks = s->backtrackBase + s->backtracks;
        progress.seconds = seconds;
        s->limits->progress(&progress, s->limits->progressContext);
        s->nextProgress = now + std::chrono::seconds(1);
    }
    return s->stopped;
}

// Takes back the choice of a word for slot: everything on the trail since
// mark, and the slot's own word and depth.
void unchoose(Solver *s, int slot, size_t mark)
{
    undo(s, mark);
    s->filled--;
    s->slots[slot].word = -1;
    s->slots[slot].depth = -1;
}

// The highest score among a slot's live words, or -1 when it has none.
int bestScore(const SlotState *t)
{
    if (t->word >= 0)
        return t->scores[t->word];
    for (int score = t->topScore; score >= 0; score--) {
        const uint64_t *set = t->scoreSets + (size_t)score * t->words64;
        for (int k = t->lo; k < t->hi; k++)
            if (t->bits[k] & set[k])
                return score;
    }
    return -1;
}

// 1 when the fill under way can still beat limits->mustBeat: its chosen
// words' scores and the best that every open slot can still take.
int canBeat(const Solver *s)
{
    long total = 0;
    for (const SlotState &t : s->slots) {
        int best = bestScore(&t);
        if (best < 0)
            return 0;
        total += fillWordValue(best);
    }
    return total > s->limits->mustBeat;
}

// Takes a word that failed as the first choice of a round out of its slot
// for good: nothing else was chosen, so no fill has it there, and later
// rounds need not try it again. Its crossings are narrowed to match, also
// for good. 1 when that leaves some slot without a word: no fill at all.
int refuteAtRoot(Solver *s, int slot, int32_t word)
{
    SlotState *t = &s->slots[slot];
    if (!((t->bits[word / 64] >> (word % 64)) & 1))
        return 0;
    t->bits[word / 64] &= ~(1ull << (word % 64));
    t->size--;
    shrinkSpan(t);
    if (t->size == 0)
        return 1;
    enqueue(s, slot);
    int emptied = -1;
    std::vector<uint64_t> why;
    if (propagate(s, &emptied, &why)) {
        clearQueue(s);
        return 1;
    }
    return 0;
}

// Fills the open slots from depth on. Returns searchSolved, searchStopped,
// searchExhausted (no fill at all) or the depth to jump back to.
int search(Solver *s, int depth)
{
    if (shouldStop(s))
        return searchStopped;
    int slot = chooseSlot(s);
    if (slot < 0)
        return searchSolved;
    s->order[depth] = slot;
    uint64_t *conflict = conflictOf(s, slot);
    std::fill(conflict, conflict + s->reasonWords, 0);

    std::vector<int32_t> ranked;
    rankWords(s, slot, &ranked);
    std::vector<uint64_t> why;
    for (int32_t word : ranked) {
        if (!((s->slots[slot].bits[word / 64] >> (word % 64)) & 1))
            continue; // refuted at the root since the words were ranked
        size_t mark = s->trail.size();
        int emptied = -1;
        s->choices++;
        s->filled++;
        int failed = choose(s, slot, word, depth, &emptied, &why);
        if (!failed && s->limits->mustBeat >= 0 && !canBeat(s)) {
            // Too poor a fill: every choice so far shares the blame.
            failed = 1;
            emptied = slot;
            why.assign(s->reasonWords, 0);
            for (const SlotState &t : s->slots)
                if (t.depth >= 0)
                    setBit(why.data(), (int)(&t - s->slots.data()));
        }
        if (failed) {
            for (int k = 0; k < s->reasonWords; k++)
                conflict[k] |= why[k];
            s->slots[emptied].deadEnds++;
        } else {
            keepBest(s);
            int result = search(s, depth + 1);
            if (result == searchSolved || result == searchStopped)
                return result;
            if (result != depth) {
                unchoose(s, slot, mark);
                return result;
            }
        }
        unchoose(s, slot, mark);
        s->backtracks++;
        if (depth == 0 && refuteAtRoot(s, slot, word))
            return searchExhausted;
        if (shouldStop(s))
            return searchStopped;
        if (s->backtracks >= s->roundBacktracks)
            return searchRestart;
    }

    // Every word failed: blame the choices that narrowed this slot or
    // emptied the slots its words emptied, and jump to the latest of them.
    s->slots[slot].deadEnds++;
    const uint64_t *reasons = reasonOf(s, slot);
    for (int k = 0; k < s->reasonWords; k++)
        conflict[k] |= reasons[k];
    clearBit(conflict, slot);
    int target = -1;
    for (int k = 0; k < s->reasonWords; k++) {
        for (uint64_t bits = conflict[k]; bits; bits &= bits - 1) {
            int blamed = k * 64 + __builtin_ctzll(bits);
            target = std::max(target, s->slots[blamed].depth);
        }
    }
    if (target < 0)
        return searchExhausted;
    int back = s->order[target];
    uint64_t *theirs = conflictOf(s, back);
    for (int k = 0; k < s->reasonWords; k++)
        theirs[k] |= conflict[k];
    clearBit(theirs, back);
    return target;
}

void setUp(Solver *s, const FillGrid *grid, const FillWords *words, const std::vector<std::vector<int32_t>> *candidates,
           const std::vector<std::vector<uint64_t>> *candidateSets, const FillLimits *limits)
{
    s->grid = grid;
    s->words = words;
    s->limits = limits;
    size_t count = grid->slots.size();
    s->slots.assign(count, SlotState());
    s->slotsOfLength.assign(wordMaxLength + 1, std::vector<int>());
    s->choiceStamp = 1;
    uint64_t everyLetter = words->letterCount >= 64 ? ~0ull : (1ull << words->letterCount) - 1;
    s->cellLetters.assign(grid->cells.size(), everyLetter);
    for (size_t cell = 0; cell < grid->cells.size(); cell++) {
        unsigned char content = grid->cells[cell];
        if (content != fillOpen && content != fillBlock) {
            int code = words->letterCode[content];
            s->cellLetters[cell] = code < 0 ? 0 : 1ull << code;
        }
    }
    for (size_t i = 0; i < count; i++) {
        const FillSlot *slot = &grid->slots[i];
        SlotState *t = &s->slots[i];
        t->length = slot->length;
        int n = slot->length <= wordMaxLength ? slot->length : 0;
        t->codes = n ? words->codes[n].data() : nullptr;
        t->words64 = n ? words->words64[n] : 0;
        t->bits.assign((size_t)t->words64, 0);
        if (limits->keep && (*limits->keep)[i] >= 0) {
            int32_t word = (*limits->keep)[i];
            t->bits[word / 64] |= 1ull << (word % 64);
            t->size = 1;
        } else {
            std::copy((*candidateSets)[i].begin(), (*candidateSets)[i].end(), t->bits.begin());
            t->size = (int32_t)(*candidates)[i].size();
        }
        t->lo = 0;
        t->hi = t->words64;
        shrinkSpan(t);
        t->seenAt.assign((size_t)slot->length * fillMaxLetters, 0);
        t->savedAt = 0;
        t->letterSets = n ? words->letterSets[n].data() : nullptr;
        t->scores = n ? words->scores[n].data() : nullptr;
        t->scoreSets = n ? words->scoreSets[n].data() : nullptr;
        t->topScore = n ? words->topScore[n] : 0;
        for (int p = 0; p < slot->length; p++) {
            int cell = fillSlotCell(grid, slot, p);
            int other = slot->down ? grid->acrossSlot[cell] : grid->downSlot[cell];
            t->cells.push_back(cell);
            t->crossSlot.push_back(other);
            int place = -1;
            if (other >= 0) {
                const FillSlot *o = &grid->slots[other];
                place = o->down ? slot->row - o->row : slot->column - o->column;
            }
            t->crossPlace.push_back(place);
        }
        t->word = -1;
        t->depth = -1;
        t->deadEnds = 0;
        t->tieKey = fillMix(limits->seed * 0x100000001B3ull + i);
        if (n)
            s->slotsOfLength[n].push_back((int)i);
    }
    s->reasonWords = (int)(count + 63) / 64;
    if (s->reasonWords == 0)
        s->reasonWords = 1;
    s->reasons.assign(count * s->reasonWords, 0);
    s->conflicts.assign(count * s->reasonWords, 0);
    s->queued.assign(count, 0);
    s->order.assign(count + 1, -1);
    s->filled = 0;
    s->backtracks = s->choices = 0;
    s->backtrackBase = limits->state ? limits->state->backtracks.load() : 0;
    s->bestFilled = 0;
    s->best.assign(count, -1);
    s->stopped = 0;
    s->round = 0;
    s->roundBacktracks = 0;
    s->start = limits->startedAt == Clock::time_point() ? Clock::now() : limits->startedAt;
    s->nextProgress = s->start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(limits->progressAfter));
}

void hardest(const Solver *s, FillResult *result)
{
    result->hardestSlot = -1;
    result->hardestDeadEnds = 0;
    result->deadEnds.assign(s->slots.size(), 0);
    for (size_t i = 0; i < s->slots.size(); i++) {
        result->deadEnds[i] = s->slots[i].deadEnds;
        if (s->slots[i].deadEnds > result->hardestDeadEnds) {
            result->hardestDeadEnds = s->slots[i].deadEnds;
            result->hardestSlot = (int)i;
        }
    }
}

} // namespace

int fillSolve(const FillGrid *grid, const FillWords *words, const std::vector<std::vector<int32_t>> *candidates,
              const FillLimits *limits, FillResult *result)
{
    std::vector<std::vector<uint64_t>> ownSets;
    const std::vector<std::vector<uint64_t>> *candidateSets = limits->candidateSets;
    if (!candidateSets) {
        fillCandidateSets(grid, words, candidates, &ownSets);
        candidateSets = &ownSets;
    }
    Solver s;
    setUp(&s, grid, words, candidates, candidateSets, limits);
    result->emptySlot = -1;

    // Fixed letters first: a slot that no word fits even alone is named as such.
    int status = fillSolved;
    uint64_t everyLetter = words->letterCount >= 64 ? ~0ull : (1ull << words->letterCount) - 1;
    for (size_t i = 0; i < s.slots.size(); i++) {
        SlotState *t = &s.slots[i];
        for (int p = 0; p < t->length && t->size > 0; p++)
            filterSlot(&s, (int)i, p, s.cellLetters[t->cells[p]], everyLetter);
        if (t->size == 0 && result->emptySlot < 0) {
            result->emptySlot = (int)i;
            t->deadEnds++;
            status = fillNoFill;
        }
    }
    // The queue is taken from its end: slots with few words (those kept
    // whole) go last, so that they narrow the others before those gather
    // their letters.
    std::vector<int> byWords(s.slots.size());
    for (size_t i = 0; i < byWords.size(); i++)
        byWords[i] = (int)i;
    std::stable_sort(byWords.begin(), byWords.end(),
                     [&](int a, int b) { return s.slots[a].size > s.slots[b].size; });
    for (int i : byWords)
        enqueue(&s, i);
    if (status == fillSolved) {
        int emptied = -1;
        std::vector<uint64_t> why;
        if (propagate(&s, &emptied, &why)) {
            s.slots[emptied].deadEnds++;
            status = fillNoFill;
        }
    }
    if (status == fillSolved) {
        // Restarts: a search that goes wrong early can wander for long below
        // one bad choice; starting again with another order of equal choices
        // and a larger allowance of backtracks (half as large again each
        // time) avoids that and still ends, as the allowance grows.
        int outcome = searchRestart;
        long allowance = 200;
        while (outcome == searchRestart) {
            s.roundBacktracks = s.backtracks + allowance;
            allowance += allowance / 2;
            outcome = search(&s, 0);
            for (SlotState &slot : s.slots)
                slot.tieKey = fillMix(slot.tieKey);
            s.round++;
        }
        status = outcome == searchSolved ? fillSolved : outcome == searchStopped ? fillStopped : fillNoFill;
    }
    clearQueue(&s);

    result->status = status;
    result->words.assign(s.slots.size(), -1);
    for (size_t i = 0; i < s.slots.size(); i++)
        result->words[i] = status == fillSolved ? s.slots[i].word : s.best[i];
    result->backtracks = s.backtracks;
    if (limits->state) // the whole count, for the final report's sum
        limits->state->backtracks.store(s.backtrackBase + s.backtracks, std::memory_order_relaxed);
    result->choices = s.choices;
    result->scoreSum = status == fillSolved ? fillScoreSum(grid, words, &result->words) : 0;
    result->value = status == fillSolved ? fillValue(grid, words, &result->words) : 0;
    result->seconds = elapsed(&s);
    hardest(&s, result);
    return 0;
}

void fillCandidateSets(const FillGrid *grid, const FillWords *words,
                       const std::vector<std::vector<int32_t>> *candidates, std::vector<std::vector<uint64_t>> *sets)
{
    sets->assign(grid->slots.size(), std::vector<uint64_t>());
    for (size_t i = 0; i < grid->slots.size(); i++) {
        int n = grid->slots[i].length;
        (*sets)[i].assign(n <= wordMaxLength ? (size_t)words->words64[n] : 0, 0);
        for (int32_t word : (*candidates)[i])
            (*sets)[i][(size_t)word / 64] |= 1ull << (word % 64);
    }
}

long fillScoreSum(const FillGrid *grid, const FillWords *words, const std::vector<int32_t> *fill)
{
    long sum = 0;
    for (size_t i = 0; i < grid->slots.size(); i++) {
        int n = grid->slots[i].length;
        if ((*fill)[i] >= 0 && n <= wordMaxLength)
            sum += words->scores[n][(size_t)(*fill)[i]];
    }
    return sum;
}

long fillValue(const FillGrid *grid, const FillWords *words, const std::vector<int32_t> *fill)
{
    long value = 0;
    for (size_t i = 0; i < grid->slots.size(); i++) {
        int n = grid->slots[i].length;
        if ((*fill)[i] >= 0 && n <= wordMaxLength)
            value += fillWordValue(words->scores[n][(size_t)(*fill)[i]]);
    }
    return value;
}
