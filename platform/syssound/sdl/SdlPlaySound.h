#pragma once

#include <string>

// Plays a WAVE file once on the audio device of the system sounds; false when it cannot.
bool SdlPlayWaveFile(const std::string& path, bool wait);
