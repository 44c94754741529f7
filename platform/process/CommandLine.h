#pragma once

#include "platform/Types.h"

// The program's command line as one text: the executable followed by its arguments,
// separated by blanks; an argument that is empty or holds a blank or tab is put in double
// quotes. Until main() sets it, it is built from the process's own arguments.
LPSTR GetCommandLineA();

void PlatformSetCommandLine(int argc, char** argv);
