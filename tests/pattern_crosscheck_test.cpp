// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-check of the pattern engine against a brute-force reference written
// from the syntax rules alone: the reference parses a pattern into a small
// tree and works out, for every start position, the end positions that the
// tree can reach, in the order of preference of a leftmost-first matcher
// (alternatives in pattern order, repeats longest first), and for a match
// the bounds of groups 1 to 9 along the preferred way. Thousands of random
// patterns over a small alphabet are compared with every short subject; the
// seed is fixed, and every disagreement is printed.
#include "pattern_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- The reference -------------------------------------------------------

struct RefNode {
    // An Alternatives node holds one Sequence per branch, a Sequence holds its pieces in text
    // order, and Star, Plus and Optional hold exactly one child, their operand. The other kinds
    // have no children.
    enum Kind { Byte, Any, Set, AtStart, AtEnd, Alternatives, Sequence, Star, Plus, Optional } kind;
    unsigned char byte = 0;
    bool members[256] = {};
    // A byte fits when its entry in members differs from this flag, so the table itself is filled
    // the same way for "[ab]" and "[^ab]".
    bool negated = false;
    int group = 0; // for the Alternatives of a group: its number
    // Indexes into Reference::nodes rather than pointers, because that vector may move its
    // elements when it grows.
    std::vector<int> children;
};

// Group bounds as offsets into the subject, -1 where unset.
struct RefGroups {
    // Slot 0 stays -1 in the reference, since walk records bounds just for nodes with a nonzero
    // group; the bounds of the whole match come from match().
    int starts[groupSlots];
    int ends[groupSlots];
};

// Keeps the parsed tree in one flat vector and evaluates it in two separate ways: match() collects
// cached lists of end positions, groupsFrom() backtracks with continuations and tracks group
// bounds. Call parse() first and go on only if it returned true; both evaluators then work on that
// last pattern, for as many subjects as wanted.
class Reference {
public:
    // False when the pattern is malformed.
    bool parse(const std::string &text)
    {
        // Resetting all parse state lets one object serve pattern after pattern. The cache needs
        // no reset here because match() rebuilds it for every subject.
        nodes.clear();
        pattern = text;
        pos = 0;
        groups = 0;
        if (!parseAlternatives(root))
            return false;
        // parseAlternatives stops at a ')' without consuming it. For "a)" it returns with pos 1
        // while the size is 2, so the pattern is refused.
        return pos == pattern.size(); // a stray ')' is left over
    }

    // Leftmost start with a match, and the preferred end from there; false
    // when nothing matches.
    bool match(const std::string &text, int *start, int *end)
    {
        subject = text;
        // One slot for each pair of node and position, with positions running from 0 to the
        // subject's length inclusive. Old entries must go, as they hold for the previous subject
        // only.
        cache.assign(nodes.size() * (subject.size() + 1), {});
        // A separate flag is needed because an empty list is a valid result: it means that the
        // node cannot match from there.
        known.assign(cache.size(), false);
        // The position just past the last byte is tried too, so that an empty match, such as "$"
        // gives, is found there and in an empty subject.
        for (int s = 0; s <= (int)subject.size(); s++) {
            const std::vector<int> &found = ends(root, s);
            if (!found.empty()) {
                *start = s;
                *end = found[0];
                return true;
            }
        }
        return false;
    }

    // The bounds of groups 1 to 9 after the preferred match that begins at
    // start, found by trying every way in order of preference and keeping,
    // for each group, its last pass on the first way that reaches the end of
    // the pattern. Its end must agree with match(). False when none.
    bool groupsFrom(const std::string &text, int start, int *end, RefGroups *groups)
    {
        subject = text;
        for (int i = 0; i < groupSlots; i++)
            path.starts[i] = path.ends[i] = -1;
        // The continuation runs once the whole tree has matched. It copies path at that moment and
        // returns true, which makes every pending walk return at once without trying another way.
        return walk(root, start, [&](int e) {
            *end = e;
            *groups = path;
            return true;
        });
    }

private:
    RefGroups path;

    // The rest of the pattern as a function: it takes the position where the current node ended
    // and tells whether everything after it matched.
    typedef std::function<bool(int)> Then;

    // Tries each way for node id to match from s, preferred way first, and hands each end position
    // to then. The first way for which then returns true wins; false means that no way led to a
    // full match, and path is then as it was on entry.
    bool walk(int id, int s, const Then &then)
    {
        const RefNode &node = nodes[id];
        int length = (int)subject.size();
        // The 0 past the end is a filler. Each use below tests s < length first, so it is not
        // mistaken for a subject byte.
        unsigned char here = s < length ? (unsigned char)subject[s] : 0;
        switch (node.kind) {
        case RefNode::Byte:
            return s < length && here == node.byte && then(s + 1);
        case RefNode::Any:
            return s < length && then(s + 1);
        case RefNode::Set:
            return s < length && node.members[here] != node.negated && then(s + 1);
        case RefNode::AtStart:
            return s == 0 && then(s);
        case RefNode::AtEnd:
            return s == length && then(s);
        case RefNode::Alternatives:
            for (int child : node.children) {
                bool found = walk(child, s, [&](int e) {
                    if (node.group == 0)
                        return then(e);
                    // Bounds are set when a pass of the group ends and before the rest is tried,
                    // and put back if the rest fails. In a repeat the next pass runs inside then,
                    // so it overwrites the earlier one: "(a|b)*" on "ab" records 0 to 1, then 1 to
                    // 2, and keeps the latter.
                    RefGroups saved = path;
                    path.starts[node.group] = s;
                    path.ends[node.group] = e;
                    if (then(e))
                        return true;
                    path = saved;
                    return false;
                });
                if (found)
                    return true;
            }
            return false;
        case RefNode::Sequence:
            return walkSequence(node, 0, s, then);
        case RefNode::Star:
            // Another pass is tried before stopping at s, which makes the repeat greedy. The
            // recursion ends because parsePiece refuses operands that can be empty, so e is
            // greater than s on every pass.
            return walk(node.children[0], s, [&](int e) { return walk(id, e, then); }) || then(s);
        case RefNode::Plus:
            // Stopping is offered only after a pass, at e and not at s. For "a+" on "aa" the order
            // is: end 2 first, then end 1.
            return walk(node.children[0], s, [&](int e) { return walk(id, e, then) || then(e); });
        case RefNode::Optional:
            return walk(node.children[0], s, then) || then(s);
        }
        return false;
    }

    // Matches the children from index on, each starting where the one before ended. If a later
    // child fails, the walk of an earlier one goes on to its next end position.
    bool walkSequence(const RefNode &node, size_t index, int s, const Then &then)
    {
        if (index == node.children.size())
            return then(s);
        return walk(node.children[index], s, [&](int e) { return walkSequence(node, index + 1, e, then); });
    }

    std::vector<RefNode> nodes;
    std::string pattern;
    size_t pos = 0;
    int groups = 0;
    int root = -1;
    std::string subject;
    std::vector<std::vector<int>> cache;
    std::vector<bool> known;

    // Growing the vector invalidates references to its elements. The parser therefore passes
    // indexes around and looks up nodes[...] again after parsing anything nested.
    int add(RefNode::Kind kind)
    {
        nodes.push_back(RefNode());
        nodes.back().kind = kind;
        return (int)nodes.size() - 1;
    }

    bool atEnd() const { return pos >= pattern.size(); }
    // Must not be called at the end of the pattern. The cast makes bytes from 0x80 up compare as
    // 128 to 255, which the set ranges rely on.
    unsigned char peek() const { return (unsigned char)pattern[pos]; }

    static bool isQuantifier(unsigned char c) { return c == '*' || c == '+' || c == '?'; }

    // Tells from the tree alone whether a node can match without consuming a byte. parsePiece uses
    // it to refuse '*' and '+' on such operands, on which a repeat could loop without advancing.
    bool canBeEmpty(int id) const
    {
        const RefNode &node = nodes[id];
        switch (node.kind) {
        case RefNode::Byte:
        case RefNode::Any:
        case RefNode::Set:
            return false;
        case RefNode::AtStart:
        case RefNode::AtEnd:
        case RefNode::Star:
        case RefNode::Optional:
            return true;
        case RefNode::Plus:
            return canBeEmpty(node.children[0]);
        case RefNode::Alternatives:
            for (int child : node.children) {
                if (canBeEmpty(child))
                    return true;
            }
            return false;
        case RefNode::Sequence:
            // A sequence without children falls through to true, which is why "()" and "(a|)"
            // count as possibly empty.
            for (int child : node.children) {
                if (!canBeEmpty(child))
                    return false;
            }
            return true;
        }
        return true;
    }

    // Reads branches up to the end or a ')', which is left for the caller to judge. There is at
    // least one branch, and branches may be empty: "" gives one empty Sequence, "a|" gives a
    // second one that is empty.
    bool parseAlternatives(int &out)
    {
        out = add(RefNode::Alternatives);
        for (;;) {
            int sequence = add(RefNode::Sequence);
            while (!atEnd() && peek() != '|' && peek() != ')') {
                int piece;
                if (!parsePiece(piece))
                    return false;
                nodes[sequence].children.push_back(piece);
            }
            nodes[out].children.push_back(sequence);
            if (atEnd() || peek() != '|')
                return true;
            pos++;
        }
    }

    bool parsePiece(int &out)
    {
        int atom;
        if (!parseAtom(atom))
            return false;
        if (atEnd() || !isQuantifier(peek())) {
            out = atom;
            return true;
        }
        unsigned char op = peek();
        pos++;
        // '?' is exempt because it makes at most one pass: "()?" is accepted while "()*" is
        // refused.
        if (op != '?' && canBeEmpty(atom))
            return false;
        // A second quantifier is refused right here, as in "a**" or "a+?".
        if (!atEnd() && isQuantifier(peek()))
            return false;
        out = add(op == '*' ? RefNode::Star : op == '+' ? RefNode::Plus : RefNode::Optional);
        nodes[out].children.push_back(atom);
        return true;
    }

    bool parseAtom(int &out)
    {
        unsigned char c = peek();
        pos++;
        switch (c) {
        case '^':
            out = add(RefNode::AtStart);
            return true;
        case '$':
            out = add(RefNode::AtEnd);
            return true;
        case '.':
            out = add(RefNode::Any);
            return true;
        case '*':
        case '+':
        case '?':
            return false;
        case '(': {
            if (++groups > 9)
                return false;
            // The number is taken before the inside is parsed, since nested groups advance the
            // counter. In "((a)(b))" the outer group gets 1 and the inner ones 2 and 3.
            int number = groups;
            if (!parseAlternatives(out))
                return false;
            nodes[out].group = number;
            // The inside ended either at its ')' or at the end of the text; the latter means an
            // unclosed group such as "(ab".
            if (atEnd() || peek() != ')')
                return false;
            pos++;
            return true;
        }
        case '[':
            return parseSet(out);
        case '\\':
            if (atEnd())
                return false;
            out = add(RefNode::Byte);
            nodes[out].byte = peek();
            pos++;
            return true;
        // Bytes with no meaning outside a set, such as ']', '-', '{' and '}', stand for
        // themselves. A '|' or ')' does not get here, because parseAlternatives stops before it.
        default:
            out = add(RefNode::Byte);
            nodes[out].byte = c;
            return true;
        }
    }

    // '^' first negates; a first ']' or '-' is a member; x-y adds the bytes
    // from the text byte before '-' up to y; a '-' before ']' is a member.
    bool parseSet(int &out)
    {
        out = add(RefNode::Set);
        // This reference stays valid because nothing below adds a node.
        RefNode &set = nodes[out];
        if (!atEnd() && peek() == '^') {
            set.negated = true;
            pos++;
        }
        // Taking a first ']' or '-' here also guarantees that a '-' met in the loop has a member
        // before it, not the '[' or '^'.
        if (!atEnd() && (peek() == ']' || peek() == '-'))
            set.members[(unsigned char)pattern[pos++]] = true;
        while (!atEnd() && peek() != ']') {
            unsigned char c = peek();
            pos++;
            if (c == '-' && !atEnd() && peek() != ']') {
                // pos is already past the '-', so pos - 2 is the text byte before it, even if that
                // byte ended another range. In "[a-c-e]" the second '-' takes 'c' as its low end,
                // and the set becomes a to e.
                unsigned char low = (unsigned char)pattern[pos - 2];
                unsigned char high = peek();
                pos++;
                if (low > high)
                    return false;
                // The counter is an int because an unsigned char could not pass 255, and a range
                // ending there would not finish.
                for (int b = low; b <= high; b++)
                    set.members[b] = true;
            } else {
                set.members[c] = true;
            }
        }
        // No closing ']' was found. "[]" ends up here as well, since its ']' was taken as a
        // member.
        if (atEnd())
            return false;
        pos++;
        return true;
    }

    // Adds the positions that are not in the list yet and keeps the order. A duplicate is dropped
    // where it comes later, so each position keeps its most preferred place.
    static void append(std::vector<int> &to, const std::vector<int> &from)
    {
        for (int e : from) {
            bool seen = false;
            for (int have : to)
                seen = seen || have == e;
            if (!seen)
                to.push_back(e);
        }
    }

    // End positions reachable by node id from s, preferred first.
    const std::vector<int> &ends(int id, int s)
    {
        // Rows are nodes and columns are positions, matching the size that match() gave the cache.
        size_t slot = (size_t)id * (subject.size() + 1) + (size_t)s;
        if (known[slot])
            return cache[slot];
        std::vector<int> found;
        const RefNode &node = nodes[id];
        int length = (int)subject.size();
        unsigned char here = s < length ? (unsigned char)subject[s] : 0;
        switch (node.kind) {
        case RefNode::Byte:
            if (s < length && here == node.byte)
                found.push_back(s + 1);
            break;
        case RefNode::Any:
            if (s < length)
                found.push_back(s + 1);
            break;
        case RefNode::Set:
            if (s < length && node.members[here] != node.negated)
                found.push_back(s + 1);
            break;
        case RefNode::AtStart:
            if (s == 0)
                found.push_back(s);
            break;
        case RefNode::AtEnd:
            if (s == length)
                found.push_back(s);
            break;
        case RefNode::Alternatives:
            for (int child : node.children)
                append(found, ends(child, s));
            break;
        case RefNode::Sequence: {
            // Starts from s alone and replaces the list child by child. For "(a|ab)(b|)" on "ab"
            // from 0, the first group gives {1, 2}; from 1 the second gives {2, 1} and from 2 just
            // {2}, so the result is {2, 1} and the preferred end is 2.
            found.push_back(s);
            for (int child : node.children) {
                std::vector<int> next;
                for (int e : found)
                    append(next, ends(child, e));
                found = next;
            }
            break;
        }
        case RefNode::Star:
            // One more pass first, then stop here.
            for (int e : std::vector<int>(ends(node.children[0], s))) {
                // Checks what parsePiece promises about repeat operands. Without progress,
                // ends(id, e) would ask for the very slot being computed.
                EXPECT_GT(e, s);
                append(found, ends(id, e));
            }
            // No pass at all is the least preferred way, so s comes last: "a*" on "aa" from 0
            // gives {2, 1, 0}.
            append(found, {s});
            break;
        case RefNode::Plus:
            for (int e : std::vector<int>(ends(node.children[0], s))) {
                EXPECT_GT(e, s);
                append(found, ends(id, e));
                // Stopping after this pass ranks below all longer ways through the same pass. s
                // itself is not added, since '+' needs one pass.
                append(found, {e});
            }
            break;
        case RefNode::Optional:
            append(found, ends(node.children[0], s));
            append(found, {s});
            break;
        }
        known[slot] = true;
        cache[slot] = found;
        return cache[slot];
    }
};

// A few fixed checks of the reference itself.
TEST(PatternReference, KnowsTheBasics)
{
    Reference reference;
    int start = -1, end = -1;
    ASSERT_TRUE(reference.parse("^(a|b)*c$"));
    EXPECT_TRUE(reference.match("abac", &start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    EXPECT_FALSE(reference.match("abca", &start, &end));
    ASSERT_TRUE(reference.parse("a|ab"));
    EXPECT_TRUE(reference.match("xab", &start, &end));
    // The first branch that matches wins, not the longest: "a" ends at 2 although "ab" would reach
    // 3.
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 2);
    ASSERT_TRUE(reference.parse("[^]a]+"));
    EXPECT_TRUE(reference.match("]ab", &start, &end));
    // The set excludes ']' and 'a', so the first byte that fits is the 'b' at offset 2.
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 3);
    EXPECT_FALSE(reference.parse("(a*)*"));
    EXPECT_FALSE(reference.parse("a)"));
    EXPECT_FALSE(reference.parse("[b-a]"));
    EXPECT_FALSE(reference.parse("a**"));
    EXPECT_FALSE(reference.parse("\\"));
}

// ---- Random patterns -----------------------------------------------------

const char *const letters[] = {"a", "b", "\xF1"};

// Builds patterns top down, alternatives to sequence to piece to atom, and an atom can open a
// group and start over one level deeper. All choices draw on one random stream, so adding or
// removing a single pick changes every later pattern and subject.
class Generator {
public:
    explicit Generator(unsigned seed) : random(seed) {}

    std::string pattern()
    {
        std::string text = alternatives(2);
        // Now and then a stray character, to exercise the errors.
        if (pick(8) == 0) {
            static const char strays[] = "()|*+?[]^$-\\a.";
            // The position may equal the length, which appends. Erasing needs an existing byte, so
            // that case and the empty text go to the insertion.
            size_t at = pick((int)text.size() + 1);
            if (pick(2) == 0 && !text.empty() && at < text.size())
                text.erase(at, 1);
            else
                text.insert(at, 1, strays[pick((int)sizeof strays - 1)]);
        }
        return text;
    }

    std::string subject(int length)
    {
        // 'c' is not among the single letters of the patterns, so '.' and sets have to match it.
        // The byte above 0x7F shows up mistakes with signed characters.
        static const char *const bytes[] = {"a", "b", "c", "\xF1"};
        std::string text;
        for (int i = 0; i < length; i++)
            text += bytes[pick(4)];
        return text;
    }

    // Gives 0 to count - 1; count must be above zero.
    int pick(int count) { return (int)(random() % (unsigned)count); }

private:
    std::mt19937 random;

    std::string alternatives(int depth)
    {
        std::string text = sequence(depth);
        while (pick(4) == 0)
            text += "|" + sequence(depth);
        return text;
    }

    std::string sequence(int depth)
    {
        std::string text;
        // Zero to three pieces. Zero matters, since it yields empty branches, empty groups and the
        // empty pattern.
        for (int n = pick(4); n > 0; n--)
            text += piece(depth);
        return text;
    }

    std::string piece(int depth)
    {
        static const char quantifiers[] = "*+?";
        std::string text = atom(depth);
        if (pick(3) == 0) {
            text += quantifiers[pick(3)];
            // A rare second quantifier, to produce the nested form that both sides must refuse.
            if (pick(30) == 0)
                text += quantifiers[pick(3)];
        }
        return text;
    }

    std::string atom(int depth)
    {
        int kind = pick(20);
        if (kind < 8)
            return letters[pick(3)];
        if (kind < 10)
            return ".";
        if (kind < 13)
            return set();
        // At depth 0 a letter takes the place of the group, which ends the recursion. Starting
        // from depth 2, groups nest at most two deep.
        if (kind < 16)
            return depth > 0 ? "(" + alternatives(depth - 1) + ")" : letters[pick(3)];
        if (kind == 16)
            return "^";
        if (kind == 17)
            return "$";
        if (kind == 18)
            return std::string("\\") + "ab.*"[pick(4)];
        return std::string(1, "]-{}"[pick(4)]);
    }

    std::string set()
    {
        static const char *const members[] = {"a", "b", "c", "\xF1"};
        std::string text = "[";
        if (pick(3) == 0)
            text += "^";
        if (pick(6) == 0)
            text += "]-"[pick(2)];
        for (int n = 1 + pick(3); n > 0; n--) {
            text += members[pick(4)];
            // The two ends are picked independently, so reversed ranges such as "b-a" occur and
            // must be refused by both sides.
            if (pick(3) == 0) {
                text += "-";
                text += members[pick(4)];
            }
        }
        if (pick(8) == 0)
            text += "-";
        // One set in twenty is left open; it then runs on into the following text until some ']'
        // closes it or the pattern ends.
        if (pick(20) != 0)
            text += "]";
        return text;
    }
};

std::string printable(const std::string &text)
{
    std::string shown;
    for (unsigned char c : text) {
        // This byte on its own is not valid UTF-8, so it is spelled out to keep the failure
        // messages readable.
        if (c == 0xF1)
            shown += "\\xF1";
        else
            shown += (char)c;
    }
    return "\xC2\xAB" + shown + "\xC2\xBB";
}

// Nodes at which the matcher can start a recursive call: choices, repeats
// and group nodes, plus the first node. Nodes lie one after another in
// memory, operands included, so a plain scan meets them all.
int callNodes(const CompiledPattern *pattern)
{
    const unsigned char *end = pattern->nodes + programLength(pattern->nodes);
    // The first node counts once here and again as a choice in the scan. For the empty pattern
    // that makes 2, exactly the limit of 2n + 2 for n = 0.
    int count = 1;
    for (const unsigned char *node = pattern->nodes + 1; node < end; node = nodeFollowing(node)) {
        int kind = nodeKind(node);
        if (kind == nodeChoice || kind == nodeRepeatFromZero || kind == nodeRepeatFromOne ||
            (kind > nodeGroupStart && kind < nodeGroupStart + groupSlots) ||
            (kind > nodeGroupEnd && kind < nodeGroupEnd + groupSlots))
            count++;
    }
    return count;
}

TEST(PatternCrossCheck, RandomPatternsAgreeWithReference)
{
    Generator generator(20240611u);
    Reference reference;

    // Every subject over {a, b, c, ñ} up to three bytes, and longer random ones.
    std::vector<std::string> shortSubjects = {""};
    // The vector grows while it is read, hence the index instead of an iterator. Strings are added
    // in order of length, so the loop ends at the first one of three bytes, with 1 + 4 + 16 + 64 =
    // 85 subjects.
    for (size_t i = 0; i < shortSubjects.size() && shortSubjects[i].size() < 3; i++) {
        for (const char *byte : {"a", "b", "c", "\xF1"})
            shortSubjects.push_back(shortSubjects[i] + byte);
    }

    const long rememberAfter[2] = {0, 256};
    int patterns = 0, refused = 0, comparisons = 0, matches = 0, disagreements = 0;
    for (int round = 0; round < 4000; round++) {
        std::string text = generator.pattern();
        patterns++;
        // Refused patterns are expected here, so their messages are swallowed.
        testing::internal::CaptureStderr();
        PatternPtr pattern = compilePattern(text);
        testing::internal::GetCapturedStderr();
        bool referenceAccepts = reference.parse(text);
        if (!pattern || !referenceAccepts) {
            refused++;
            if ((pattern != nullptr) != referenceAccepts) {
                disagreements++;
                ADD_FAILURE() << printable(text) << ": engine " << (pattern ? "accepts" : "refuses")
                              << " (" << patternLastError() << "), reference "
                              << (referenceAccepts ? "accepts" : "refuses");
            }
            continue;
        }

        // The recursion bound rests on these two facts: at most 2n + 2 call
        // nodes for n characters, and no call pending twice at one position.
        int calls = callNodes(pattern.get());
        EXPECT_LE(calls, 2 * (int)text.size() + 2) << printable(text);

        std::vector<std::string> subjects = shortSubjects;
        for (int i = 0; i < 15; i++)
            subjects.push_back(generator.subject(4 + generator.pick(5)));
        // Each of the 100 subjects is run twice in a row: i / 2 picks the subject and i % 2 the
        // setting, so both runs are held against the same reference answer.
        for (int i = 0; i < 2 * (int)subjects.size(); i++) {
            const std::string &subject = subjects[(size_t)i / 2];
            comparisons++;
            int start = -1, end = -1;
            bool expected = reference.match(subject, &start, &end);
            // Once with failures remembered from the first node on, once as
            // a search runs it.
            patternRememberFailuresAfter(rememberAfter[i % 2]);
            // The engine reports bounds as pointers into this buffer. They are turned into offsets
            // by subtracting subject.c_str(), so the string must stay unchanged until the
            // comparisons are done.
            int answer = patternMatch(pattern.get(), subject.c_str());
            EXPECT_LE(patternDeepestRecursion(), calls * (int)(subject.size() + 1))
                << printable(text) << " on " << printable(subject);
            bool same = answer == (expected ? 1 : 0) && patternLastError()[0] == '\0';
            if (same && answer) {
                matches++;
                same = pattern->groupStart[0] == subject.c_str() + start &&
                       pattern->groupEnd[0] == subject.c_str() + end;
                int walkedEnd = -1;
                RefGroups groups;
                // Finds the end a second time by backtracking, without the cache, so the two
                // evaluators of the reference also check each other.
                EXPECT_TRUE(reference.groupsFrom(subject, start, &walkedEnd, &groups)) << printable(text);
                EXPECT_EQ(walkedEnd, end) << printable(text) << " on " << printable(subject);
                for (int g = 1; g < groupSlots && same; g++) {
                    const char *groupStart = pattern->groupStart[g];
                    const char *groupEnd = pattern->groupEnd[g];
                    // A null pointer stands for an unset group and is mapped to the reference's
                    // -1, as for group 1 when "(a)|b" matches "b".
                    same = (groupStart ? groupStart - subject.c_str() : -1) == groups.starts[g] &&
                           (groupEnd ? groupEnd - subject.c_str() : -1) == groups.ends[g];
                    if (!same)
                        ADD_FAILURE() << printable(text) << " on " << printable(subject) << ": group " << g
                                      << " engine [" << (groupStart ? groupStart - subject.c_str() : -1) << ", "
                                      << (groupEnd ? groupEnd - subject.c_str() : -1) << "), reference ["
                                      << groups.starts[g] << ", " << groups.ends[g] << ")";
                }
            }
            if (!same) {
                disagreements++;
                ADD_FAILURE() << "failures remembered after " << rememberAfter[i % 2] << " visits";
                ADD_FAILURE() << printable(text) << " on " << printable(subject) << ": engine " << answer
                              << " [" << (answer ? pattern->groupStart[0] - subject.c_str() : -1) << ", "
                              << (answer ? pattern->groupEnd[0] - subject.c_str() : -1) << ") "
                              << patternLastError() << ", reference " << expected << " [" << start << ", "
                              << end << ")";
            }
        }
    }
    // The setting is not tied to one pattern, so it is put back to the value of an ordinary search
    // for whatever runs next.
    patternRememberFailuresAfter(256);
    printf("%d patterns (%d refused), %d comparisons, %d matches, %d disagreements\n", patterns, refused,
           comparisons, matches, disagreements);
    // The sample is only worth something if it is varied.
    EXPECT_GT(patterns - refused, 2500);
    EXPECT_GT(refused, 200);
    // Between a tenth and nine tenths of the comparisons must be matches; otherwise one of the two
    // answers would hardly be tested.
    EXPECT_GT(matches, comparisons / 10);
    EXPECT_LT(matches, comparisons * 9 / 10);
}

} // namespace
