#include "terminal.h"
#include "vezed.h"
int terminalMain(int argc, char **argv)
{
    vezedInit();
    for (int i = 1; i < argc; i++)
        vezedGeriou(argv[i]);
    vezedExit();
    return 0;
}
