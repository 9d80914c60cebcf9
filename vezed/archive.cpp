#include "archive.h"
int32_t archiveReadEntry(const char *, const char *, uint32_t, unsigned char **data, uint32_t *size) { *data = nullptr; *size = 0; return 1; }
void *archiveAlloc(size_t) { return nullptr; }
void archiveFree(void *) {}
