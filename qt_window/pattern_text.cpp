// SPDX-License-Identifier: GPL-3.0-or-later
#include "pattern_text.h"

#include "apostrophe.h"
#include "codepage.h"

#include <cstring>

bool copyPatternText(const QString &text, char *block, QString *unheld)
{
    // Each character that Windows-1252 holds is one UTF-16 unit, so the
    // characters that reach the library are the first 511 units; a pair cut
    // in two there is kept whole, to be reported whole.
    qsizetype sent = qMin<qsizetype>(text.size(), patternBlockSize - 1);
    if (sent > 0 && sent < text.size() && text.at(sent - 1).isHighSurrogate())
        sent++;
    const QString part = text.left(sent);

    // No Windows-1252 byte stands for a surrogate; checked here because the
    // UTF-8 encoder would turn a lone one into '?'.
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part.at(i).isSurrogate()) {
            if (unheld) {
                const bool pair = part.at(i).isHighSurrogate() && i + 1 < part.size() && part.at(i + 1).isLowSurrogate();
                *unheld = part.mid(i, pair ? 2 : 1);
            }
            return false;
        }
    }

    const QByteArray utf8 = part.toUtf8();
    char converted[patternBlockSize];
    size_t badOffset = 0;
    if (utf8ToCp1252(utf8.constData(), converted, sizeof converted, &badOffset) == static_cast<size_t>(-1)) {
        if (unheld) {
            // The character that begins at that byte of the UTF-8 text.
            qsizetype units = QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(badOffset)).size();
            *unheld = part.mid(units, part.at(units).isHighSurrogate() ? 2 : 1);
        }
        return false;
    }
    readTypedApostrophes(converted);
    std::memcpy(block, converted, std::strlen(converted) + 1);
    return true;
}
