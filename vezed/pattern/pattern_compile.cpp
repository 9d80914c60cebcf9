#include "pattern.h"
CompiledPattern *patternCompile(const char *) { return nullptr; }
const char *patternLastError(void) { return "not built yet"; }
