#ifndef VEZED_ARCHIVE_H
#define VEZED_ARCHIVE_H
#include <stddef.h>
#include <stdint.h>
int32_t archiveReadEntry(const char *path, const char *mode, uint32_t entryIndex, unsigned char **data, uint32_t *size);
void *archiveAlloc(size_t size);
void archiveFree(void *address);
#endif
