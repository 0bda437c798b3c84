// The face painted into the icon, its animation and the time drawn on it.
#pragma once

#include <windows.h>

// The face icons, loaded with the main window and freed with it.
extern HICON FaceIcon;            // NOZOICON: eyes one way
extern HICON FaceIconOther;       // NOZOICONL: eyes the other way
extern HICON FaceIconStraight;    // NOZOICONT0: looking out, mouth closed
extern HICON FaceIconTalking;     // NOZOICONT1: mouth open
extern HICON FaceIconWink;        // NOZOICONW0: winking
extern HICON DragIcon;            // NOZOICON again, for dragging the icon
extern HFONT TimeFont;

extern SHORT FaceFrame;           // 1: FaceIcon shows, 2: FaceIconOther

#define FACE_X 2
#define FACE_Y 2

BOOL IsTimeInIcon(void);
void PaintIcon(HWND hwnd);
void RepaintIconBackground(void);
void AnimateFace(void);
void DrawTimeInIcon(SHORT hour, SHORT minute, BOOL minuteChanged);
void StartBlink(void);
void DrawBlinkingFace(HWND hDlg, SHORT* phase);
