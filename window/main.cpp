/*
 * Hands the command line to terminalMain and returns its exit status.
 */
#include "terminal.h"
int main(int argc, char **argv) { return terminalMain(argc, argv); }
