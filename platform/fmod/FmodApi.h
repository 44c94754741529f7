#pragma once

// The interface of the sound library "fmod.dll": its object types, channel and mode values.
// Callers look its entry points up by their decorated names ("_FSOUND_Init@12").

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;
struct FMUSIC_MODULE;

// The channel argument that asks for any free channel.
constexpr int FSOUND_FREE = -1;

// Sample and stream mode bits.
constexpr unsigned int FSOUND_LOOP_OFF = 0x01;
constexpr unsigned int FSOUND_LOOP_NORMAL = 0x02;
constexpr unsigned int FSOUND_8BITS = 0x08;
constexpr unsigned int FSOUND_16BITS = 0x10;
constexpr unsigned int FSOUND_MONO = 0x20;
constexpr unsigned int FSOUND_STEREO = 0x40;

// Channel volumes run from 0 to 255; pans from 0 (left) over 128 to 255 (right).
constexpr int FSOUND_FULL_VOLUME = 255;
constexpr int FSOUND_CENTRE_PAN = 128;
