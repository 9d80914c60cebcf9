// kroazer - : the patterns come from standard input, one a line.
#include "terminal_batch.h"

#include <cstdlib>
#include <cstring>

void terminalAnswerLines(std::FILE *in, void (*answer)(const char *pattern, void *context), void *context)
{
    char *line = nullptr;
    size_t room = 0;
    ssize_t length;
    while ((length = getline(&line, &room, in)) >= 0) {
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r')
            line[--length] = '\0';
        answer(line, context);
    }
    std::free(line);
}
