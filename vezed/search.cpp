#include "vezed.h"
int32_t vezedGeriou(const char *) { return 0; }
