#include "vezed.h"
int main() { vezedInit(); vezedExit(); return 0; }
