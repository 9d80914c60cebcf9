// The search index. Every search reads the whole store for now, so there is
// nothing to keep.
#include "search_index.h"

int32_t searchIndexBuild(void)
{
    return 0;
}
