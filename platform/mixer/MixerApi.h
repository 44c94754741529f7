/*
 * Declares the part of the Windows mixer API that MixerApi.cpp implements. A caller goes from line
 * to control to value: MIXERLINEA yields dwLineID, MIXERLINECONTROLSA filled with it yields a
 * control's dwControlID, and MIXERCONTROLDETAILS with that id carries the volume. These three
 * structs are both input and output, and the caller must set cbStruct first, since a size smaller
 * than the struct is refused.
 */
#pragma once

#include "platform/Types.h"
#include "platform/time/Clock.h"

// The system mixer of the wave output: one device (id 0) whose speaker line has the
// wave-out source line with a volume control. The volume is kept in the process (a
// program has no portable system volume here) and scales everything the audio mixer
// plays.

typedef struct HMIXER__* HMIXER;
typedef HMIXER* LPHMIXER;
// Holds either an open HMIXER or a device id cast to a pointer; the MIXER_OBJECTF_ flag passed
// along says which.
typedef struct HMIXEROBJ__* HMIXEROBJ;
typedef uintptr_t DWORD_PTR;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIXERR_INVALLINE = 1024;
constexpr MMRESULT MIXERR_INVALCONTROL = 1025;

constexpr DWORD CALLBACK_NULL = 0x00000000;

constexpr DWORD MIXER_OBJECTF_MIXER = 0x00000000;
constexpr DWORD MIXER_OBJECTF_HMIXER = 0x80000000;
// The object type sits in the top four bits and the query in the lowest four, so both fit one
// flags value: 0x80000003 asks by component type through an open handle.
constexpr DWORD MIXER_OBJECTF_TYPEMASK = 0xF0000000;

constexpr DWORD MIXER_GETLINEINFOF_DESTINATION = 0x00000000;
constexpr DWORD MIXER_GETLINEINFOF_SOURCE = 0x00000001;
constexpr DWORD MIXER_GETLINEINFOF_LINEID = 0x00000002;
constexpr DWORD MIXER_GETLINEINFOF_COMPONENTTYPE = 0x00000003;
constexpr DWORD MIXER_GETLINEINFOF_QUERYMASK = 0x0000000F;

constexpr DWORD MIXER_GETLINECONTROLSF_ALL = 0x00000000;
constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYID = 0x00000001;
constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYTYPE = 0x00000002;
constexpr DWORD MIXER_GETLINECONTROLSF_QUERYMASK = 0x0000000F;

constexpr DWORD MIXER_GETCONTROLDETAILSF_VALUE = 0x00000000;
// Same value as the get flag, so one check serves both calls.
constexpr DWORD MIXER_SETCONTROLDETAILSF_VALUE = 0x00000000;
constexpr DWORD MIXER_GETCONTROLDETAILSF_QUERYMASK = 0x0000000F;

constexpr DWORD MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 0x00000004;
constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x00001008;
constexpr DWORD MIXERLINE_LINEF_ACTIVE = 0x00000001;
constexpr DWORD MIXERLINE_LINEF_SOURCE = 0x80000000;

constexpr DWORD MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
constexpr DWORD MIXERCONTROL_CONTROLF_UNIFORM = 0x00000001;

constexpr DWORD MIXER_SHORT_NAME_CHARS = 16;
constexpr DWORD MIXER_LONG_NAME_CHARS = 64;
constexpr DWORD MAXPNAMELEN = 32;

struct MIXERCAPSA
{
    WORD wMid;
    WORD wPid;
    DWORD vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    DWORD fdwSupport;
    DWORD cDestinations;
};
typedef MIXERCAPSA* LPMIXERCAPSA;

struct MIXERLINEA
{
    DWORD cbStruct;
    DWORD dwDestination;
    DWORD dwSource;
    DWORD dwLineID;
    DWORD fdwLine;
    // The line queries do not write this field, so what the caller stored stays.
    DWORD_PTR dwUser;
    DWORD dwComponentType;
    DWORD cChannels;
    DWORD cConnections;
    DWORD cControls;
    CHAR szShortName[MIXER_SHORT_NAME_CHARS];
    CHAR szName[MIXER_LONG_NAME_CHARS];
};
typedef MIXERLINEA* LPMIXERLINEA;

struct MIXERCONTROLA
{
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD dwControlType;
    DWORD fdwControl;
    DWORD cMultipleItems;
    CHAR szShortName[MIXER_SHORT_NAME_CHARS];
    CHAR szName[MIXER_LONG_NAME_CHARS];
    struct
    {
        DWORD dwMinimum;
        DWORD dwMaximum;
        DWORD dwReserved[4];
    } Bounds;
    struct
    {
        // Number of distinct values: 0x10000 for the volume control, as both ends of Bounds count.
        DWORD cSteps;
        DWORD dwReserved[5];
    } Metrics;
};
typedef MIXERCONTROLA* LPMIXERCONTROLA;

struct MIXERLINECONTROLSA
{
    DWORD cbStruct;
    DWORD dwLineID;
    // Two views of the same storage: ONEBYID reads the id and ONEBYTYPE the type, so only the
    // query flag tells them apart.
    union
    {
        DWORD dwControlID;
        DWORD dwControlType;
    };
    // Must be 1 for an ALL query; the other two do not look at it.
    DWORD cControls;
    DWORD cbmxctrl;
    LPMIXERCONTROLA pamxctrl;
};
typedef MIXERLINECONTROLSA* LPMIXERLINECONTROLSA;

struct MIXERCONTROLDETAILS
{
    DWORD cbStruct;
    DWORD dwControlID;
    // 1 or 2, the number of entries at paDetails. A single entry still sets the volume of both
    // channels.
    DWORD cChannels;
    union
    {
        HWND hwndOwner;
        DWORD cMultipleItems;
    };
    // Size of one entry, which must equal sizeof(MIXERCONTROLDETAILS_UNSIGNED).
    DWORD cbDetails;
    LPVOID paDetails;
};
typedef MIXERCONTROLDETAILS* LPMIXERCONTROLDETAILS;

struct MIXERCONTROLDETAILS_UNSIGNED
{
    DWORD dwValue;
};

UINT mixerGetNumDevs();
// instance is ignored; callback must be 0 and flags CALLBACK_NULL.
MMRESULT mixerOpen(LPHMIXER mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                   DWORD flags);
MMRESULT mixerClose(HMIXER mixer);
MMRESULT mixerGetDevCapsA(UINT_PTR deviceId, LPMIXERCAPSA caps, UINT size);
MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, LPMIXERLINEA line, DWORD flags);
MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, LPMIXERLINECONTROLSA controls, DWORD flags);
// One value per channel asked for; every channel reads the same level.
MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags);
// Values above the control's maximum are taken as the maximum; with several channels
// the loudest one counts.
MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags);

// Lets callers use the names without the A. As macros they replace the word wherever it appears
// after this header, even as a member name.
#define mixerGetLineInfo mixerGetLineInfoA
#define mixerGetLineControls mixerGetLineControlsA
#define mixerGetControlDetails mixerGetControlDetailsA
#define mixerGetDevCaps mixerGetDevCapsA
