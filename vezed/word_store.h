#ifndef VEZED_WORD_STORE_H
#define VEZED_WORD_STORE_H
#include <stdint.h>
struct WordStore {
    uint32_t count;
    char archivePath[512];
    unsigned char **lines;
    unsigned char *data;
};
extern WordStore *wordStore;
int32_t wordStoreLoad(const char *path);
#endif
