// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing in the terminal's character set (terminal_charset.h).
// Standard output and standard error are swapped for streams that convert
// what the program writes, so that no message or answer can slip out in
// UTF-8 however it is written.
#include "terminal_charset.h"

#include "codepage.h"
#include "terminal_format.h"
#include "terminal_messages.h"
#include "translation.h"

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>
#define KROAZER_TERMINAL_CHARSET 1
#endif

namespace {

std::string charset = "UTF-8";

#ifdef KROAZER_TERMINAL_CHARSET

bool isUtf8Name(const std::string &name)
{
    return name == "UTF-8" || name == "utf8" || name == "UTF8";
}

// The C locale's "ANSI_X3.4-1968": no character set was chosen, and the
// program's output stays UTF-8 for the scripts and pipes that read it.
bool isUnchosen(const std::string &name)
{
    return name == "ANSI_X3.4-1968" || name == "ASCII";
}

// Converts the whole of in, as far as it goes: the bytes of in converted,
// and true; false with *stop at the first byte that could not be.
bool convert(iconv_t cd, const std::string &in, std::string *out, size_t *stop)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *from = const_cast<char *>(in.data());
    size_t left = in.size();
    out->clear();
    char buffer[256];
    while (left > 0) {
        char *to = buffer;
        size_t room = sizeof buffer;
        size_t result = iconv(cd, &from, &left, &to, &room);
        out->append(buffer, (size_t)(to - buffer));
        if (result == (size_t)-1 && errno != E2BIG) {
            if (stop)
                *stop = (size_t)(from - in.data());
            return false;
        }
    }
    char *to = buffer;
    size_t room = sizeof buffer;
    iconv(cd, nullptr, nullptr, &to, &room);
    out->append(buffer, (size_t)(to - buffer));
    return true;
}

// One converting stream: UTF-8 in, the terminal's character set out, to a
// file descriptor. A UTF-8 sequence cut by the stream's buffer waits for
// its end; bytes that are not UTF-8 (a file name in the terminal's own
// set) go out as they are.
struct Converter {
    int fd;
    iconv_t cd;
    std::string waiting;
};

Converter outConverter, errConverter;
std::FILE *originalOut, *originalErr;
bool unshownNoted;

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= (size_t)written;
    }
    return true;
}

// The length of the UTF-8 sequence that begins with lead, 0 for a byte
// that cannot begin one.
size_t sequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

// The text in the terminal's character set; *unshown when a character had
// to be written as <U+XXXX>. Stops before a sequence cut short at the end,
// returning where.
size_t shown(Converter *c, const std::string &text, std::string *out, bool *unshown)
{
    size_t at = 0;
    std::string one;
    while (at < text.size()) {
        unsigned char lead = (unsigned char)text[at];
        if (lead < 0x80) {
            *out += (char)lead;
            at++;
            continue;
        }
        size_t length = sequenceLength(lead);
        if (length && at + length > text.size())
            break; // the rest comes with the next write
        uint32_t codePoint = 0;
        if (!length || decodeUtf8((const unsigned char *)text.c_str() + at, codePoint) != length) {
            *out += (char)lead;
            at++;
            continue;
        }
        if (convert(c->cd, text.substr(at, length), &one, nullptr)) {
            *out += one;
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "<U+%04X>", (unsigned)codePoint);
            *out += name;
            *unshown = true;
        }
        at += length;
    }
    return at;
}

void noteUnshown(void)
{
    if (unshownNoted)
        return;
    unshownNoted = true;
    std::string note = messageLine(formatted(_("note: this terminal's character set, %s, cannot show some characters; "
                                               "they are written as <U+XXXX>, their Unicode number"),
                                             charset.c_str()));
    std::string out;
    bool unshown = false;
    shown(&errConverter, note, &out, &unshown);
    writeAll(STDERR_FILENO, out.data(), out.size());
}

ssize_t writeConverted(void *cookie, const char *data, size_t size)
{
    Converter *c = static_cast<Converter *>(cookie);
    c->waiting.append(data, size);
    std::string out;
    bool unshown = false;
    c->waiting.erase(0, shown(c, c->waiting, &out, &unshown));
    if (!writeAll(c->fd, out.data(), out.size()))
        return -1;
    if (unshown)
        noteUnshown();
    return (ssize_t)size;
}

// A sequence still cut short at the end is written as it is.
int closeConverted(void *cookie)
{
    Converter *c = static_cast<Converter *>(cookie);
    bool written = writeAll(c->fd, c->waiting.data(), c->waiting.size());
    c->waiting.clear();
    return written ? 0 : -1;
}

std::FILE *convertingStream(Converter *c, int fd, int buffering)
{
    c->fd = fd;
    c->cd = iconv_open(charset.c_str(), "UTF-8");
    if (c->cd == (iconv_t)-1)
        return nullptr;
    cookie_io_functions_t functions = {};
    functions.write = writeConverted;
    functions.close = closeConverted;
    std::FILE *stream = fopencookie(c, "w", functions);
    if (stream)
        std::setvbuf(stream, nullptr, buffering, BUFSIZ);
    return stream;
}

// Back to the streams the process began with, everything written.
void stop(void)
{
    if (originalOut) {
        std::FILE *converting = stdout;
        stdout = originalOut;
        std::fclose(converting);
    }
    if (originalErr) {
        std::FILE *converting = stderr;
        stderr = originalErr;
        std::fclose(converting);
    }
    originalOut = originalErr = nullptr;
}

#endif

} // namespace

void terminalCharsetStart(void)
{
#ifdef KROAZER_TERMINAL_CHARSET
    // The character set alone: the rest of the program stays in the C
    // locale, whose character classes it relies on.
    const char *previous = std::setlocale(LC_CTYPE, nullptr);
    std::string restore = previous ? previous : "C";
    if (!std::setlocale(LC_CTYPE, ""))
        return;
    std::string name = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, restore.c_str());
    if (name.empty() || isUtf8Name(name) || isUnchosen(name))
        return;
    charset = name;
    std::fflush(stdout);
    std::fflush(stderr);
    // Buffered as the streams they stand for: a terminal gets its lines
    // as they end.
    std::FILE *out = convertingStream(&outConverter, STDOUT_FILENO, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF);
    std::FILE *err = convertingStream(&errConverter, STDERR_FILENO, _IONBF);
    if (!out || !err) {
        if (out)
            std::fclose(out);
        if (err)
            std::fclose(err);
        charset = "UTF-8";
        return;
    }
    originalOut = stdout;
    originalErr = stderr;
    stdout = out;
    stderr = err;
    std::atexit(stop);
#endif
}

bool terminalTextToUtf8(const char *typed, std::string *utf8, size_t *badOffset)
{
#ifdef KROAZER_TERMINAL_CHARSET
    if (originalOut) {
        iconv_t cd = iconv_open("UTF-8", charset.c_str());
        if (cd == (iconv_t)-1) {
            *badOffset = 0;
            return false;
        }
        bool converted = convert(cd, typed, utf8, badOffset);
        iconv_close(cd);
        return converted;
    }
#endif
    (void)badOffset;
    *utf8 = typed;
    return true;
}

size_t terminalTypedOffset(const std::string &utf8, size_t offset)
{
#ifdef KROAZER_TERMINAL_CHARSET
    std::string typed;
    if (originalOut && offset <= utf8.size() && convert(outConverter.cd, utf8.substr(0, offset), &typed, nullptr))
        return typed.size();
#else
    (void)utf8;
#endif
    return offset;
}

const char *terminalCharsetName(void)
{
    return charset.c_str();
}
