#include "pattern.h"
int patternMatch(CompiledPattern *, const char *) { return 0; }
