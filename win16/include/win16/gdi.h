// GDI: device contexts, drawing objects, bitmaps, icons and text, as a
// Windows 3.1 program calls them. Everything is drawn in software into
// 32-bit pixels; coordinates are pixels (MM_TEXT).
//
// A few functions that Windows keeps in USER because they deal with
// resources or rectangles rather than windows (LoadBitmap, LoadIcon,
// LoadCursor, DrawIcon, FillRect, FrameRect, InvertRect, DrawFocusRect,
// DrawText) are declared and implemented here, next to the drawing they do.
#pragma once

#include "win16/types.h"

// ---- Colours -------------------------------------------------------------

typedef DWORD COLORREF;

#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFF

// ---- Structures ----------------------------------------------------------

typedef struct tagSIZE {
    int cx;
    int cy;
} SIZE, *LPSIZE;

typedef struct tagBITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

#define LF_FACESIZE 32

typedef struct tagLOGFONT {
    int lfHeight;  // < 0: character height, > 0: cell height, 0: default
    int lfWidth;   // average character width; 0: as designed
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

// ---- Constants -----------------------------------------------------------

// Ternary raster operations (BitBlt, StretchBlt, PatBlt).
#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// Binary raster operations (pens and brush fills of shapes).
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define TRANSPARENT 1
#define OPAQUE 2

#define MM_TEXT 1

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Fonts.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
// Grey-shaded glyph edges; every other quality draws them in one colour.
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2

#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily: note that the bit is set for a *variable* pitch font.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

// Bitmaps.
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

// Regions.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// GetDeviceCaps.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800

// Stock icons and cursors.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

// ---- Device contexts -----------------------------------------------------

// A memory DC compatible with hdc (or with the display for NULL), holding
// a 1 x 1 monochrome bitmap until another is selected.
HDC CreateCompatibleDC(HDC hdc);
// Only for DCs made by CreateCompatibleDC; FALSE for window DCs.
BOOL DeleteDC(HDC hdc);
// Returns the saved level (1, 2, ...), or 0.
int SaveDC(HDC hdc);
// nSavedDC > 0 restores that level, < 0 counts back from the latest.
BOOL RestoreDC(HDC hdc, int nSavedDC);
int GetDeviceCaps(HDC hdc, int iCapability);

// Selecting a bitmap that another DC holds fails (0); selecting a region
// sets the clip and returns its kind.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
// FALSE, and nothing is deleted, for an object that some DC has selected
// (or keeps in a saved state); stock objects are never deleted (TRUE).
BOOL DeleteObject(HGDIOBJ hgdiobj);
// Fills a BITMAP, LOGPEN, LOGBRUSH or LOGFONT; returns the bytes copied.
int GetObject(HGDIOBJ hgdiobj, int cbBuffer, void* lpvObject);
HGDIOBJ GetStockObject(int fnObject);
BOOL UnrealizeObject(HGDIOBJ hgdiobj);

COLORREF SetBkColor(HDC hdc, COLORREF clrref);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int fnBkMode);
int GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF clrref);
COLORREF GetTextColor(HDC hdc);
int SetROP2(HDC hdc, int fnDrawMode);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT fuAlign);
UINT GetTextAlign(HDC hdc);
int SetStretchBltMode(HDC hdc, int fnStretchMode);
int GetStretchBltMode(HDC hdc);
// Only MM_TEXT exists; returns the previous mode (always MM_TEXT).
int SetMapMode(HDC hdc, int fnMapMode);
int GetMapMode(HDC hdc);

// Origins return the previous one packed as x in the low word, y in the
// high word (signed). A new brush origin (surface pixels) takes effect at
// once, without UnrealizeObject.
DWORD SetBrushOrg(HDC hdc, int nXOrg, int nYOrg);
DWORD GetBrushOrg(HDC hdc);
DWORD SetViewportOrg(HDC hdc, int nXOrigin, int nYOrigin);
DWORD GetViewportOrg(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int nXOrigin, int nYOrigin);
DWORD GetWindowOrg(HDC hdc);
DWORD OffsetViewportOrg(HDC hdc, int nXOffset, int nYOffset);
DWORD GetCurrentPosition(HDC hdc);

// Clipping, to rectangles. Results are region kinds (ERROR, NULLREGION,
// SIMPLEREGION).
int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
// NULL removes the clip rectangle that the program set.
int SelectClipRgn(HDC hdc, HRGN hrgn);
int GetClipBox(HDC hdc, LPRECT lprc);
BOOL PtVisible(HDC hdc, int nXPos, int nYPos);
HRGN CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN CreateRectRgnIndirect(const RECT* lprc);
void SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);

// ---- Drawing objects -----------------------------------------------------

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF clrref);
HPEN CreatePenIndirect(const LOGPEN* lplgpn);
HBRUSH CreateSolidBrush(COLORREF clrref);
// Hatch lines in the colour, the gaps in the DC's background colour.
HBRUSH CreateHatchBrush(int fnStyle, COLORREF clrref);
// The top-left 8 x 8 pixels of the bitmap, copied (the bitmap may be
// deleted afterwards). A monochrome pattern draws in the DC's text and
// background colours. The pattern is tiled from the surface's (0, 0)
// shifted by the brush origin.
HBRUSH CreatePatternBrush(HBITMAP hbmp);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lplb);

// Face names map onto the installed faces: "System", "Terminal" and
// Japanese faces onto a Japanese Gothic, "Helv", "MS Sans Serif", "Arial"
// onto a sans face, "Tms Rmn" and "Times New Roman" onto a serif face,
// "Courier" and any fixed-pitch request onto a monospace face. A width
// other than 0 stretches the face to that average character width.
// Escapement and orientation are not applied: text runs left to right.
HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, BYTE fbItalic,
                 BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet, BYTE fbOutputPrecision,
                 BYTE fbClipPrecision, BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace);
HFONT CreateFontIndirect(const LOGFONT* lplf);

// Monochrome for one plane of one bit per pixel, else in the display's
// format. lpvBits (may be NULL) is read as 1, 24 (blue, green, red) or 32
// bits per pixel, rows padded to 16 bits; other depths with bits give 0.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPixel, const void* lpvBits);
HBITMAP CreateBitmapIndirect(const BITMAP* lpbm);
// The format of the bitmap selected into hdc (monochrome for a fresh
// memory DC, as in Windows).
HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
HBITMAP CreateDiscardableBitmap(HDC hdc, int nWidth, int nHeight);
// From a device-independent bitmap: 1, 4, 8, 24 or 32 bits, BI_RGB.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* lpbmih, DWORD dwInit, const void* lpvBits,
                       const BITMAPINFO* lpbmi, UINT fnColorUse);
// The BITMAP resource of hinst; 0 when missing or unreadable.
HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap);

// ---- Drawing -------------------------------------------------------------

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop);
// Nearest-pixel scaling; a negative extent mirrors.
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest, HDC hdcSrc,
                int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc, DWORD dwRop);
BOOL PatBlt(HDC hdc, int nLeftRect, int nTopRect, int nWidth, int nHeight, DWORD fdwRop);

// The right and bottom edges are outside the rectangle.
int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
void InvertRect(HDC hdc, const RECT* lprc);
// A dotted frame drawn by inverting, so that a second call removes it.
void DrawFocusRect(HDC hdc, const RECT* lprc);

// Returns the previous current position (x low word, y high word).
DWORD MoveTo(HDC hdc, int nXPos, int nYPos);
BOOL MoveToEx(HDC hdc, int nXPos, int nYPos, LPPOINT lpPoint);
// Draws up to, not including, the end point.
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd);
BOOL Polyline(HDC hdc, const POINT* lppt, int cPoints);
BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
// Returns the colour set (the nearer of black and white on a monochrome
// bitmap), or CLR_INVALID outside the clip area.
COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref);
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);

// ---- Text (code page 932) ------------------------------------------------

BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
BOOL ExtTextOut(HDC hdc, int nXStart, int nYStart, UINT fuOptions, const RECT* lprc, LPCSTR lpszString,
                UINT cbString, const int* lpDx);
// '&' underlines the next character unless DT_NOPREFIX ("&&" is a '&').
// DT_WORDBREAK breaks lines after blanks and beside double-byte
// characters (never before a closing mark such as 、 or 。), and splits a
// word that is wider than the rectangle. Returns the height of the text
// drawn (or measured with DT_CALCRECT), from the rectangle's top.
int DrawText(HDC hdc, LPCSTR lpsz, int cb, LPRECT lprc, UINT fuFormat);
// Width in the low word, height in the high word.
DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR lpszString, int cbString, LPSIZE lpSize);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);
// The face name asked for in the font selected into hdc.
int GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace);

// ---- Icons and cursors ---------------------------------------------------

// An ICON resource of hinst (the image nearest 32 x 32 with the most
// colours up to 16, shown at 32 x 32), or a stock icon for a NULL hinst.
// Loading one resource again returns the same handle; each load wants its
// DestroyIcon.
HICON LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon);
BOOL DestroyIcon(HICON hicon);
// Clears the pixels under the icon's mask, then combines its colours in
// (XOR), so the icon is transparent where its mask is set.
BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon);
// A stock cursor for a NULL hinst, or a CURSOR resource. Cursors are
// shown by the display, not drawn by GDI.
HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR lpszCursor);
BOOL DestroyCursor(HCURSOR hcur);
