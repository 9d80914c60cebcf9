#include "word_store.h"
#include "vezed.h"
WordStore *wordStore;
int32_t wordStoreLoad(const char *) { return 0; }
int32_t vezedInit(void) { return 0; }
int32_t vezedExit(void) { return 0; }
