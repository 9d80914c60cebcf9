// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's messages, one per PatternErrorCode.
#include "pattern.h"

const char *patternErrorMessage(int32_t code)
{
    // Indexed by the code itself, so the order must follow the values of PatternErrorCode; a new
    // code needs its message at the same place.
    static const char *const messages[] = {
        "",
        "NULL argument",
        "invalid [] range",
        "unmatched []",
        "unmatched ()",
        "?+* follows nothing",
        "nested *?+",
        "*+ operand could be empty",
        "trailing \\",
        "too many ()",
        "junk on end",
        "regexp too big",
        "out of space",
        "internal disaster",
        "internal urp",
        "NULL parameter",
        "corrupted program",
        "corrupted pointers",
        "memory corruption",
        "internal foulup",
        "subject too long",
    };
    // An unknown code gives the empty string, as does code 0, so callers never get null and can
    // print the result directly.
    if (code < 0 || code >= (int32_t)(sizeof messages / sizeof messages[0]))
        return "";
    return messages[code];
}
