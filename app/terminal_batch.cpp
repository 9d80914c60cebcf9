// kroazer - : the patterns come from standard input, one a line.
#include "terminal_batch.h"

#include <string>

void terminalAnswerLines(std::FILE *in, void (*answer)(const char *pattern, void *context), void *context)
{
    std::string line;
    for (;;) {
        line.clear();
        int c;
        while ((c = std::getc(in)) != EOF && c != '\n')
            line += static_cast<char>(c);
        if (c == EOF && line.empty())
            break;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        answer(line.c_str(), context);
        if (c == EOF)
            break;
    }
}
