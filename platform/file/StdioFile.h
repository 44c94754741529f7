#pragma once

#include <cstdio>

// fopen for the program's own paths: '\' and '/' both separate folders, and the text
// mode flag 't' is accepted (this system stores text as it is).
FILE* PlatformOpenFile(const char* path, const char* mode);
