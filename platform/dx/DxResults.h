/*
 * Names the results that the display and sound interfaces return, as compile-time constants. A
 * failure is either a small decimal number passed to MakeDisplayResult or MakeSoundResult, which
 * add it to the base of their facility, or an alias of a generic COM code. The built codes are
 * negative as HRESULTs, so FAILED catches them, while the OK names are zero. Some aliases have the
 * same value for both interfaces, so such a code does not tell which of them failed. The D3DERR
 * names use the display facility too, with numbers from 700 up.
 */
#pragma once

// Result codes of the display and sound interfaces. Display codes live in
// facility 0x876, sound codes in facility 0x878; a few failures reuse the
// generic COM codes.

#include "platform/Types.h"

// The sum is made in unsigned arithmetic, as the base does not fit a signed 32-bit integer, and
// the cast then keeps the bit pattern. Code 5 gives 0x88760005. The code must stay below 65536: a
// larger one would carry into the facility bits, and 0x20000 would land on the base of the sound
// codes.
constexpr HRESULT MakeDisplayResult(uint32_t code)
{
    return static_cast<HRESULT>(0x88760000u + code);
}
// Works like MakeDisplayResult with the base two facilities higher, so equal numbers stay
// distinct: 100 is 0x88760064 there and 0x88780064 here.
constexpr HRESULT MakeSoundResult(uint32_t code)
{
    return static_cast<HRESULT>(0x88780000u + code);
}

// Generic COM codes not in platform/Types.h.
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
// Spelled out in full, as its facility is neither 0x876 nor 0x878; DDERR_NOTINITIALIZED below is
// an alias of it.
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

// The three OK names are the same zero, so a switch can hold only one of them. A hook result left
// at its default of DS_OK is therefore not caught by FAILED.
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DS_OK = 0;
constexpr HRESULT D3D_OK = 0;

// Display codes that alias generic COM codes.
constexpr HRESULT DDERR_GENERIC = E_FAIL;
// The same value as DSERR_INVALIDPARAM, so one switch cannot have a case for both.
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
// A display failure outside facility 0x876, so a test of the facility bits alone would miss it.
// The sound code DSERR_UNINITIALIZED is built in its own facility instead.
constexpr HRESULT DDERR_NOTINITIALIZED = CO_E_NOTINITIALIZED;

// From here on the arguments are decimal, while the sound log prints results in hex: 5 is
// 0x88760005 and 10 is 0x8876000A. The display list runs in ascending order with gaps, which makes
// a repeated number easy to spot.
constexpr HRESULT DDERR_ALREADYINITIALIZED = MakeDisplayResult(5);
constexpr HRESULT DDERR_CANNOTATTACHSURFACE = MakeDisplayResult(10);
constexpr HRESULT DDERR_CANNOTDETACHSURFACE = MakeDisplayResult(20);
constexpr HRESULT DDERR_CURRENTLYNOTAVAIL = MakeDisplayResult(40);
constexpr HRESULT DDERR_EXCEPTION = MakeDisplayResult(55);
constexpr HRESULT DDERR_HEIGHTALIGN = MakeDisplayResult(90);
constexpr HRESULT DDERR_INCOMPATIBLEPRIMARY = MakeDisplayResult(95);
// To find the name of a hex code, turn its last four digits into decimal: 0x88760064 ends in 0x64,
// which is 100, and so leads here.
constexpr HRESULT DDERR_INVALIDCAPS = MakeDisplayResult(100);
constexpr HRESULT DDERR_INVALIDCLIPLIST = MakeDisplayResult(110);
constexpr HRESULT DDERR_INVALIDMODE = MakeDisplayResult(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDisplayResult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDisplayResult(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDisplayResult(150);
constexpr HRESULT DDERR_LOCKEDSURFACES = MakeDisplayResult(160);
constexpr HRESULT DDERR_NO3D = MakeDisplayResult(170);
constexpr HRESULT DDERR_NOALPHAHW = MakeDisplayResult(180);
constexpr HRESULT DDERR_NOSTEREOHARDWARE = MakeDisplayResult(181);
constexpr HRESULT DDERR_NOSURFACELEFT = MakeDisplayResult(182);
constexpr HRESULT DDERR_NOCLIPLIST = MakeDisplayResult(205);
constexpr HRESULT DDERR_NOCOLORCONVHW = MakeDisplayResult(210);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDisplayResult(212);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDisplayResult(215);
constexpr HRESULT DDERR_NOCOLORKEYHW = MakeDisplayResult(220);
constexpr HRESULT DDERR_NODIRECTDRAWSUPPORT = MakeDisplayResult(222);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDisplayResult(225);
constexpr HRESULT DDERR_NOFLIPHW = MakeDisplayResult(230);
constexpr HRESULT DDERR_NOGDI = MakeDisplayResult(240);
constexpr HRESULT DDERR_NOMIRRORHW = MakeDisplayResult(250);
// 255 is the last number to fit in two hex digits, giving 0x887600FF; the next entry, 260, is
// 0x88760104.
constexpr HRESULT DDERR_NOTFOUND = MakeDisplayResult(255);
constexpr HRESULT DDERR_NOOVERLAYHW = MakeDisplayResult(260);
constexpr HRESULT DDERR_OVERLAPPINGRECTS = MakeDisplayResult(270);
constexpr HRESULT DDERR_NORASTEROPHW = MakeDisplayResult(280);
constexpr HRESULT DDERR_NOROTATIONHW = MakeDisplayResult(290);
constexpr HRESULT DDERR_NOSTRETCHHW = MakeDisplayResult(310);
constexpr HRESULT DDERR_NOT4BITCOLOR = MakeDisplayResult(316);
constexpr HRESULT DDERR_NOT4BITCOLORINDEX = MakeDisplayResult(317);
constexpr HRESULT DDERR_NOT8BITCOLOR = MakeDisplayResult(320);
constexpr HRESULT DDERR_NOTEXTUREHW = MakeDisplayResult(330);
constexpr HRESULT DDERR_NOVSYNCHW = MakeDisplayResult(335);
constexpr HRESULT DDERR_NOZBUFFERHW = MakeDisplayResult(340);
constexpr HRESULT DDERR_NOZOVERLAYHW = MakeDisplayResult(350);
constexpr HRESULT DDERR_OUTOFCAPS = MakeDisplayResult(360);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDisplayResult(380);
constexpr HRESULT DDERR_OVERLAYCANTCLIP = MakeDisplayResult(382);
constexpr HRESULT DDERR_OVERLAYCOLORKEYONLYONEACTIVE = MakeDisplayResult(384);
constexpr HRESULT DDERR_PALETTEBUSY = MakeDisplayResult(387);
constexpr HRESULT DDERR_COLORKEYNOTSET = MakeDisplayResult(400);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MakeDisplayResult(410);
constexpr HRESULT DDERR_SURFACEALREADYDEPENDENT = MakeDisplayResult(420);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDisplayResult(430);
constexpr HRESULT DDERR_CANTLOCKSURFACE = MakeDisplayResult(435);
constexpr HRESULT DDERR_SURFACEISOBSCURED = MakeDisplayResult(440);
constexpr HRESULT DDERR_SURFACELOST = MakeDisplayResult(450);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDisplayResult(460);
constexpr HRESULT DDERR_TOOBIGHEIGHT = MakeDisplayResult(470);
constexpr HRESULT DDERR_TOOBIGSIZE = MakeDisplayResult(480);
constexpr HRESULT DDERR_TOOBIGWIDTH = MakeDisplayResult(490);
constexpr HRESULT DDERR_UNSUPPORTEDFORMAT = MakeDisplayResult(510);
constexpr HRESULT DDERR_UNSUPPORTEDMASK = MakeDisplayResult(520);
constexpr HRESULT DDERR_INVALIDSTREAM = MakeDisplayResult(521);
constexpr HRESULT DDERR_VERTICALBLANKINPROGRESS = MakeDisplayResult(537);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDisplayResult(540);
// The numbers run without a gap from 560 here to 592 at DDERR_INVALIDSURFACETYPE, so a new code
// cannot be placed inside this range.
constexpr HRESULT DDERR_XALIGN = MakeDisplayResult(560);
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = MakeDisplayResult(561);
constexpr HRESULT DDERR_DIRECTDRAWALREADYCREATED = MakeDisplayResult(562);
constexpr HRESULT DDERR_NODIRECTDRAWHW = MakeDisplayResult(563);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDisplayResult(564);
constexpr HRESULT DDERR_NOEMULATION = MakeDisplayResult(565);
constexpr HRESULT DDERR_REGIONTOOSMALL = MakeDisplayResult(566);
constexpr HRESULT DDERR_CLIPPERISUSINGHWND = MakeDisplayResult(567);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDisplayResult(568);
constexpr HRESULT DDERR_NOHWND = MakeDisplayResult(569);
constexpr HRESULT DDERR_HWNDSUBCLASSED = MakeDisplayResult(570);
constexpr HRESULT DDERR_HWNDALREADYSET = MakeDisplayResult(571);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDisplayResult(572);
constexpr HRESULT DDERR_NOPALETTEHW = MakeDisplayResult(573);
constexpr HRESULT DDERR_BLTFASTCANTCLIP = MakeDisplayResult(574);
constexpr HRESULT DDERR_NOBLTHW = MakeDisplayResult(575);
constexpr HRESULT DDERR_NODDROPSHW = MakeDisplayResult(576);
constexpr HRESULT DDERR_OVERLAYNOTVISIBLE = MakeDisplayResult(577);
constexpr HRESULT DDERR_NOOVERLAYDEST = MakeDisplayResult(578);
constexpr HRESULT DDERR_INVALIDPOSITION = MakeDisplayResult(579);
constexpr HRESULT DDERR_NOTAOVERLAYSURFACE = MakeDisplayResult(580);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = MakeDisplayResult(581);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDisplayResult(582);
constexpr HRESULT DDERR_CANTDUPLICATE = MakeDisplayResult(583);
constexpr HRESULT DDERR_NOTLOCKED = MakeDisplayResult(584);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDisplayResult(585);
constexpr HRESULT DDERR_NODC = MakeDisplayResult(586);
constexpr HRESULT DDERR_WRONGMODE = MakeDisplayResult(587);
constexpr HRESULT DDERR_IMPLICITLYCREATED = MakeDisplayResult(588);
constexpr HRESULT DDERR_NOTPALETTIZED = MakeDisplayResult(589);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = MakeDisplayResult(590);
constexpr HRESULT DDERR_NOMIPMAPHW = MakeDisplayResult(591);
constexpr HRESULT DDERR_INVALIDSURFACETYPE = MakeDisplayResult(592);
// The numbers 593 to 599 are not used in this list; 600 is 0x88760258.
constexpr HRESULT DDERR_NOOPTIMIZEHW = MakeDisplayResult(600);
constexpr HRESULT DDERR_NOTLOADED = MakeDisplayResult(601);
constexpr HRESULT DDERR_NOFOCUSWINDOW = MakeDisplayResult(602);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDisplayResult(620);
constexpr HRESULT DDERR_NONONLOCALVIDMEM = MakeDisplayResult(630);
constexpr HRESULT DDERR_CANTPAGELOCK = MakeDisplayResult(640);
constexpr HRESULT DDERR_CANTPAGEUNLOCK = MakeDisplayResult(660);
constexpr HRESULT DDERR_NOTPAGELOCKED = MakeDisplayResult(680);
constexpr HRESULT DDERR_MOREDATA = MakeDisplayResult(690);
constexpr HRESULT DDERR_EXPIRED = MakeDisplayResult(691);
constexpr HRESULT DDERR_VIDEONOTACTIVE = MakeDisplayResult(695);
// 699 is the highest number among the DDERR names; the D3DERR names begin right after it at 700.
constexpr HRESULT DDERR_DEVICEDOESNTOWNSURFACE = MakeDisplayResult(699);

// D3DERR codes are made by the same function as the DDERR codes, so the two share one number range
// and must not repeat each other's numbers. 700 is 0x887602BC.
constexpr HRESULT D3DERR_BADMAJORVERSION = MakeDisplayResult(700);
constexpr HRESULT D3DERR_BADMINORVERSION = MakeDisplayResult(701);
constexpr HRESULT D3DERR_INVALID_DEVICE = MakeDisplayResult(705);
constexpr HRESULT D3DERR_INITFAILED = MakeDisplayResult(706);
constexpr HRESULT D3DERR_DEVICEAGGREGATED = MakeDisplayResult(707);
constexpr HRESULT D3DERR_EXECUTE_CREATE_FAILED = MakeDisplayResult(710);
constexpr HRESULT D3DERR_EXECUTE_DESTROY_FAILED = MakeDisplayResult(711);
constexpr HRESULT D3DERR_EXECUTE_LOCK_FAILED = MakeDisplayResult(712);
constexpr HRESULT D3DERR_EXECUTE_UNLOCK_FAILED = MakeDisplayResult(713);
constexpr HRESULT D3DERR_EXECUTE_LOCKED = MakeDisplayResult(714);
constexpr HRESULT D3DERR_EXECUTE_NOT_LOCKED = MakeDisplayResult(715);
constexpr HRESULT D3DERR_EXECUTE_FAILED = MakeDisplayResult(716);
constexpr HRESULT D3DERR_EXECUTE_CLIPPED_FAILED = MakeDisplayResult(717);
// 720 to 747, at D3DERR_SURFACENOTINVIDMEM, are all taken. A number reused here would make two
// names equal, and the compiler would accept that until both stood as cases in one switch.
constexpr HRESULT D3DERR_TEXTURE_NO_SUPPORT = MakeDisplayResult(720);
constexpr HRESULT D3DERR_TEXTURE_CREATE_FAILED = MakeDisplayResult(721);
constexpr HRESULT D3DERR_TEXTURE_DESTROY_FAILED = MakeDisplayResult(722);
constexpr HRESULT D3DERR_TEXTURE_LOCK_FAILED = MakeDisplayResult(723);
constexpr HRESULT D3DERR_TEXTURE_UNLOCK_FAILED = MakeDisplayResult(724);
constexpr HRESULT D3DERR_TEXTURE_LOAD_FAILED = MakeDisplayResult(725);
constexpr HRESULT D3DERR_TEXTURE_SWAP_FAILED = MakeDisplayResult(726);
constexpr HRESULT D3DERR_TEXTURE_LOCKED = MakeDisplayResult(727);
constexpr HRESULT D3DERR_TEXTURE_NOT_LOCKED = MakeDisplayResult(728);
constexpr HRESULT D3DERR_TEXTURE_GETSURF_FAILED = MakeDisplayResult(729);
constexpr HRESULT D3DERR_MATRIX_CREATE_FAILED = MakeDisplayResult(730);
constexpr HRESULT D3DERR_MATRIX_DESTROY_FAILED = MakeDisplayResult(731);
constexpr HRESULT D3DERR_MATRIX_SETDATA_FAILED = MakeDisplayResult(732);
constexpr HRESULT D3DERR_MATRIX_GETDATA_FAILED = MakeDisplayResult(733);
constexpr HRESULT D3DERR_SETVIEWPORTDATA_FAILED = MakeDisplayResult(734);
constexpr HRESULT D3DERR_INVALIDCURRENTVIEWPORT = MakeDisplayResult(735);
constexpr HRESULT D3DERR_INVALIDPRIMITIVETYPE = MakeDisplayResult(736);
constexpr HRESULT D3DERR_INVALIDVERTEXTYPE = MakeDisplayResult(737);
constexpr HRESULT D3DERR_TEXTURE_BADSIZE = MakeDisplayResult(738);
constexpr HRESULT D3DERR_INVALIDRAMPTEXTURE = MakeDisplayResult(739);
constexpr HRESULT D3DERR_MATERIAL_CREATE_FAILED = MakeDisplayResult(740);
constexpr HRESULT D3DERR_MATERIAL_DESTROY_FAILED = MakeDisplayResult(741);
constexpr HRESULT D3DERR_MATERIAL_SETDATA_FAILED = MakeDisplayResult(742);
constexpr HRESULT D3DERR_MATERIAL_GETDATA_FAILED = MakeDisplayResult(743);
constexpr HRESULT D3DERR_INVALIDPALETTE = MakeDisplayResult(744);
constexpr HRESULT D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY = MakeDisplayResult(745);
constexpr HRESULT D3DERR_ZBUFF_NEEDS_VIDEOMEMORY = MakeDisplayResult(746);
constexpr HRESULT D3DERR_SURFACENOTINVIDMEM = MakeDisplayResult(747);
constexpr HRESULT D3DERR_LIGHT_SET_FAILED = MakeDisplayResult(750);
constexpr HRESULT D3DERR_LIGHTHASVIEWPORT = MakeDisplayResult(751);
constexpr HRESULT D3DERR_LIGHTNOTINTHISVIEWPORT = MakeDisplayResult(752);
// 760 is 0x2F8, giving 0x887602F8; the run of scene codes ends at 763.
constexpr HRESULT D3DERR_SCENE_IN_SCENE = MakeDisplayResult(760);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MakeDisplayResult(761);
constexpr HRESULT D3DERR_SCENE_BEGIN_FAILED = MakeDisplayResult(762);
constexpr HRESULT D3DERR_SCENE_END_FAILED = MakeDisplayResult(763);
constexpr HRESULT D3DERR_INBEGIN = MakeDisplayResult(770);
constexpr HRESULT D3DERR_NOTINBEGIN = MakeDisplayResult(771);
constexpr HRESULT D3DERR_NOVIEWPORTS = MakeDisplayResult(772);
constexpr HRESULT D3DERR_VIEWPORTDATANOTSET = MakeDisplayResult(773);
constexpr HRESULT D3DERR_VIEWPORTHASNODEVICE = MakeDisplayResult(774);
constexpr HRESULT D3DERR_NOCURRENTVIEWPORT = MakeDisplayResult(775);
// The numbers jump from 775 to 2048, which is 0x800, so this code is 0x88760800. It still fits in
// the 16 bits below the facility.
constexpr HRESULT D3DERR_INVALIDVERTEXFORMAT = MakeDisplayResult(2048);
constexpr HRESULT D3DERR_COLORKEYATTACHED = MakeDisplayResult(2050);
constexpr HRESULT D3DERR_VERTEXBUFFEROPTIMIZED = MakeDisplayResult(2060);
constexpr HRESULT D3DERR_VBUF_CREATE_FAILED = MakeDisplayResult(2061);
constexpr HRESULT D3DERR_VERTEXBUFFERLOCKED = MakeDisplayResult(2062);
constexpr HRESULT D3DERR_VERTEXBUFFERUNLOCKFAILED = MakeDisplayResult(2063);
constexpr HRESULT D3DERR_ZBUFFER_NOTPRESENT = MakeDisplayResult(2070);
constexpr HRESULT D3DERR_STENCILBUFFER_NOTPRESENT = MakeDisplayResult(2071);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MakeDisplayResult(2072);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = MakeDisplayResult(2073);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = MakeDisplayResult(2074);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = MakeDisplayResult(2075);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = MakeDisplayResult(2076);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = MakeDisplayResult(2077);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = MakeDisplayResult(2078);
constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = MakeDisplayResult(2079);
// 2080 is skipped: the run before stops at 2079, and this one goes from 2081, or 0x88760821, to
// 2086.
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = MakeDisplayResult(2081);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = MakeDisplayResult(2082);
constexpr HRESULT D3DERR_TOOMANYPRIMITIVES = MakeDisplayResult(2083);
constexpr HRESULT D3DERR_INVALIDMATRIX = MakeDisplayResult(2084);
constexpr HRESULT D3DERR_TOOMANYVERTICES = MakeDisplayResult(2085);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = MakeDisplayResult(2086);
constexpr HRESULT D3DERR_INVALIDSTATEBLOCK = MakeDisplayResult(2100);
constexpr HRESULT D3DERR_INBEGINSTATEBLOCK = MakeDisplayResult(2101);
// The highest display number in the list: 2102 is 0x836, giving 0x88760836.
constexpr HRESULT D3DERR_NOTINBEGINSTATEBLOCK = MakeDisplayResult(2102);

// Sound codes that alias generic COM codes.
constexpr HRESULT DSERR_GENERIC = E_FAIL;
// Returned by the sound device for a null out pointer, a bad window or a bad buffer description;
// printed with %08x it reads 80070057.
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
// Returned when std::bad_alloc is caught while a secondary buffer is made or duplicated, so that
// exception does not leave the interface.
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;
// Resolves to 0x80040110; DirectSoundCreate and CreateSoundBuffer return it when the outer
// argument is not null.
constexpr HRESULT DSERR_NOAGGREGATION = CLASS_E_NOAGGREGATION;

// Decimal again, now on the sound base: 10 is 0x8878000A, while display number 10 is 0x8876000A.
constexpr HRESULT DSERR_ALLOCATED = MakeSoundResult(10);
constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeSoundResult(30);
// The answer to duplicating a primary buffer; 50 is 0x32, giving 0x88780032.
constexpr HRESULT DSERR_INVALIDCALL = MakeSoundResult(50);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeSoundResult(70);
// Returned for a secondary buffer whose format IsPlayableFormat refuses, and logged as 88780064.
constexpr HRESULT DSERR_BADFORMAT = MakeSoundResult(100);
// Returned by DirectSoundCreate when the audio output cannot be acquired; 120 is 0x78, giving
// 0x88780078.
constexpr HRESULT DSERR_NODRIVER = MakeSoundResult(120);
// 130 here, but 5 for the display code of the like name, so numbers do not carry over between the
// two facilities.
constexpr HRESULT DSERR_ALREADYINITIALIZED = MakeSoundResult(130);
constexpr HRESULT DSERR_BUFFERLOST = MakeSoundResult(150);
constexpr HRESULT DSERR_OTHERAPPHASPRIO = MakeSoundResult(160);
// The highest sound number in the list: 170 is 0xAA, giving 0x887800AA.
constexpr HRESULT DSERR_UNINITIALIZED = MakeSoundResult(170);
