#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs a program with the arguments (the first being its own name), the process's
// environment and working folder, and waits for it to end. False when it could not be
// started; otherwise the exit code is its own, or 128 plus the signal that ended it.
bool PlatformRunProgram(const std::string& path, const std::vector<std::string>& arguments,
                        int32_t* exitCode);
