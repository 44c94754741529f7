/*
 * Fixes the structures and numbers that callers and the text-drawing code must agree on. A
 * LOGFONTA comes in when a font is made and goes back out of FontObject::Describe as raw bytes, so
 * field order and sizes are part of the interface. The flag groups are meant to be combined with
 * OR, while weights, region results and stock font numbers are plain values.
 */
#pragma once

// Structures and values of the text-drawing interface.

#include "platform/Types.h"

constexpr int32_t LF_FACESIZE = 32;

struct LOGFONTA
{
    // Negative asks for an em height, positive for a cell height and 0 for the default size; -11
    // means an 11-pixel em.
    LONG lfHeight;
    // 0 keeps the natural proportions; otherwise ScaledMetrics uses the magnitude and ignores the
    // sign.
    LONG lfWidth;
    // FontObject keeps this for Describe, but looks up its sized font by weight, italic, height
    // and width alone.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    // Any non-zero value turns the style on, as with the two flags after it.
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // Holds at most 31 characters, since FontObject forces the last byte to zero.
    CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA* LPLOGFONTA;

struct TEXTMETRICA
{
    // Equals tmAscent plus tmDescent; external leading is not part of it.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA* LPTEXTMETRICA;

struct DRAWTEXTPARAMS
{
    UINT cbSize;
    INT iTabLength;
    INT iLeftMargin;
    INT iRightMargin;
    UINT uiLengthDrawn;
};
typedef DRAWTEXTPARAMS* LPDRAWTEXTPARAMS;

// Font weights.
constexpr int32_t FW_DONTCARE = 0;
constexpr int32_t FW_THIN = 100;
constexpr int32_t FW_LIGHT = 300;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_MEDIUM = 500;
constexpr int32_t FW_SEMIBOLD = 600;
// The lowest weight that StyleFor draws with a bold file.
constexpr int32_t FW_BOLD = 700;
constexpr int32_t FW_HEAVY = 900;

// Character sets.
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD SYMBOL_CHARSET = 2;

// Output precision, clipping precision and quality.
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD OUT_TT_PRECIS = 4;
constexpr DWORD OUT_TT_ONLY_PRECIS = 7;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DRAFT_QUALITY = 1;
constexpr DWORD PROOF_QUALITY = 2;
constexpr DWORD NONANTIALIASED_QUALITY = 3;
constexpr DWORD ANTIALIASED_QUALITY = 4;

// Pitch and family.
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;
constexpr DWORD FF_DONTCARE = 0x00;
// Families use the high four bits and pitch the low ones, so both fit in one byte: VARIABLE_PITCH
// | FF_SWISS is 0x22.
constexpr DWORD FF_ROMAN = 0x10;
constexpr DWORD FF_SWISS = 0x20;
constexpr DWORD FF_MODERN = 0x30;

// tmPitchAndFamily bits.
constexpr BYTE TMPF_FIXED_PITCH = 0x01; // set for variable pitch, as the name does not say
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// Background modes.
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;

// Clip region results.
constexpr int32_t RGN_ERROR = 0;
constexpr int32_t NULLREGION = 1;
constexpr int32_t SIMPLEREGION = 2;
constexpr int32_t COMPLEXREGION = 3;

// Device capabilities.
constexpr int32_t HORZRES = 8;
constexpr int32_t VERTRES = 10;
constexpr int32_t BITSPIXEL = 12;
constexpr int32_t PLANES = 14;
constexpr int32_t LOGPIXELSX = 88;
constexpr int32_t LOGPIXELSY = 90;

// Stock objects.
constexpr int32_t OEM_FIXED_FONT = 10;
constexpr int32_t ANSI_FIXED_FONT = 11;
constexpr int32_t ANSI_VAR_FONT = 12;
constexpr int32_t SYSTEM_FONT = 13;
constexpr int32_t DEVICE_DEFAULT_FONT = 14;
constexpr int32_t SYSTEM_FIXED_FONT = 16;
constexpr int32_t DEFAULT_GUI_FONT = 17;

// Text layout flags.
constexpr UINT DT_TOP = 0x00000000;
// Zero, so it cannot be tested with a mask; left applies when neither DT_CENTER nor DT_RIGHT is
// set.
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
