// SPDX-License-Identifier: GPL-3.0-or-later
// A compiled program in readable form (program.h): one line per node, in
// memory order, for the tests and for looking at what a pattern became.
#include "program.h"

#include <stdio.h>
#include <string.h>

namespace {

// Walks a compiled node program from the byte after the check byte to the final nodeAccept and
// writes each node as text. All output goes through append, which shares one DumpText cursor, so
// the cut at the buffer's end and the count of the full length are handled in one place. The table
// is indexed by kind code, so its order must match NodeKind codes 0 to 11.
const char *const kindNames[] = {
    "accept", "atStart", "atEnd", "anyChar", "inSet", "notInSet",
    "choice", "loopBack", "literal", "empty", "repeatFromZero", "repeatFromOne",
};

// Appends formatted text while there is room; counts it all the same.
struct DumpText {
    char *out;
    size_t size;
    size_t length;
};

void append(DumpText *text, const char *piece)
{
    size_t pieceLength = strlen(piece);
    // The size test comes first because size - 1 would wrap round for a size of 0. With size 8 and
    // length 5, room is 2: "abcd" leaves "ab", the NUL goes to out[7], and length becomes 9, so
    // later pieces are only counted.
    if (text->size > 0 && text->length < text->size - 1) {
        size_t room = text->size - 1 - text->length;
        size_t copied = pieceLength < room ? pieceLength : room;
        memcpy(text->out + text->length, piece, copied);
        text->out[text->length + copied] = '\0';
    }
    text->length += pieceLength;
}

void appendKind(DumpText *text, int kind)
{
    char name[24];
    if (kind < (int)(sizeof kindNames / sizeof *kindNames))
        snprintf(name, sizeof name, "%s", kindNames[kind]);
    else if (groupOpenedBy(kind))
        snprintf(name, sizeof name, "groupStart%d", groupOpenedBy(kind));
    else if (groupClosedBy(kind))
        snprintf(name, sizeof name, "groupEnd%d", groupClosedBy(kind));
    else
        snprintf(name, sizeof name, "kind%d", kind);
    append(text, name);
}

// Printable ASCII as it is, '"' and '\' escaped, other bytes as \xHH.
void appendOperand(DumpText *text, const unsigned char *bytes)
{
    append(text, " \"");
    for (; *bytes; bytes++) {
        char piece[8];
        if (*bytes == '"' || *bytes == '\\')
            snprintf(piece, sizeof piece, "\\%c", *bytes);
        else if (*bytes >= 0x20 && *bytes < 0x7F)
            snprintf(piece, sizeof piece, "%c", *bytes);
        else
            snprintf(piece, sizeof piece, "\\x%02X", *bytes);
        append(text, piece);
    }
    append(text, "\"");
}

} // namespace

size_t programDump(const unsigned char *nodes, char *out, size_t size)
{
    DumpText text = {out, size, 0};
    // With size 1 append never writes, so this is the only NUL; with size 0 out is not touched.
    if (size > 0)
        out[0] = '\0';
    // For choice at 1, literal "ab" at 4 and accept at 10, the length is 13, exactly where
    // nodeFollowing lands after the accept's three-byte header.
    const unsigned char *end = nodes + programLength(nodes);
    for (const unsigned char *node = nodes + 1; node < end; node = nodeFollowing(node)) {
        char piece[32];
        snprintf(piece, sizeof piece, "%d ", (int)(node - nodes));
        append(&text, piece);
        int kind = nodeKind(node);
        appendKind(&text, kind);
        // Null for the final accept and for a repeat's own node, which get no arrow; a loopBack
        // shows a position lower than its own.
        const unsigned char *next = nextNode(node);
        if (next) {
            snprintf(piece, sizeof piece, " ->%d", (int)(next - nodes));
            append(&text, piece);
        }
        if (kind == nodeLiteral || kind == nodeInSet || kind == nodeNotInSet)
            appendOperand(&text, nodeOperand(node));
        append(&text, "\n");
    }
    return text.length;
}
