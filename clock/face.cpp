// The icon is 36 x 36: the BACKGROUND bitmap with a 32 x 32 face at (2, 2).
// Every second the eyes move; after forty seconds, or when the icon is
// clicked, the face looks out and winks (four frames). Everything is drawn
// straight onto the whole-window DC on the tick; WM_PAINT only restores the
// background and the current face.
#include "clock/face.h"

#include "app/program.h"
#include "app/settings.h"
#include "res/resource.h"

HICON FaceIcon;
HICON FaceIconOther;
HICON FaceIconStraight;
HICON FaceIconTalking;
HICON FaceIconWink;
HICON DragIcon;
HFONT TimeFont;
SHORT FaceFrame = 1;

// The wink runs one step a second: look out, wink, look out again, and back
// to moving the eyes.
#define ANIMATION_IDLE       0
#define ANIMATION_START      1
#define ANIMATION_WINK       3
#define ANIMATION_REOPEN     4
#define ANIMATION_END        5

static SHORT AnimationState;
static SHORT IdleTicks;

#define IDLE_SECONDS_BEFORE_BLINK 40
#define ICON_SIZE 36

// The bitmap is loaded for each copy and freed right after it.
static void DrawBackground(HDC hdc) {
    HBITMAP background = LoadBitmap(hInst, "BACKGROUND");
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP previous = (HBITMAP)SelectObject(memory, background);
    BitBlt(hdc, 0, 0, ICON_SIZE, ICON_SIZE, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(background);
}

static HICON CurrentFrameIcon(void) { return FaceFrame == 1 ? FaceIcon : FaceIconOther; }

// Moves the eyes: the other face frame becomes the current one.
static void AlternateFace(HDC hdc) {
    FaceFrame = FaceFrame == 1 ? 2 : 1;
    DrawIcon(hdc, FACE_X, FACE_Y, CurrentFrameIcon());
}

BOOL IsTimeInIcon(void) {
    return Settings.CaptionType == IDC_CAPTION_ICONONLY || Settings.CaptionType == IDC_CAPTION_ICONPRODUCT;
}

void PaintIcon(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    DrawBackground(hdc);
    DrawIcon(hdc, FACE_X, FACE_Y, CurrentFrameIcon());
    EndPaint(hwnd, &ps);
}

void RepaintIconBackground(void) {
    HDC hdc = GetWindowDC(MainWindow);
    SetBkMode(hdc, TRANSPARENT);
    DrawBackground(hdc);
    ReleaseDC(MainWindow, hdc);
}

static void StepIdle(HDC hdc) {
    if (!IsTimeInIcon()) AlternateFace(hdc);
    if (++IdleTicks >= IDLE_SECONDS_BEFORE_BLINK) {
        AnimationState = ANIMATION_START;
        IdleTicks = 0;
    }
}

static void StepBlink(HDC hdc) {
    switch (AnimationState) {
    case ANIMATION_START:
        RepaintIconBackground();
        DrawIcon(hdc, FACE_X, FACE_Y, FaceIconStraight);
        AnimationState = ANIMATION_WINK;
        break;
    case ANIMATION_WINK:
        DrawIcon(hdc, FACE_X, FACE_Y, FaceIconWink);
        AnimationState = ANIMATION_REOPEN;
        break;
    case ANIMATION_REOPEN:
        DrawIcon(hdc, FACE_X, FACE_Y, FaceIconStraight);
        AnimationState = ANIMATION_END;
        break;
    case ANIMATION_END:
        AnimationState = ANIMATION_IDLE;
        RepaintIconBackground();
        DrawIcon(hdc, FACE_X, FACE_Y, FaceIconStraight);
        break;
    default:
        AnimationState = ANIMATION_IDLE;
        break;
    }
}

void AnimateFace(void) {
    HDC hdc = GetWindowDC(MainWindow);
    SetBkMode(hdc, TRANSPARENT);
    if (AnimationState == ANIMATION_IDLE)
        StepIdle(hdc);
    else
        StepBlink(hdc);
    ReleaseDC(MainWindow, hdc);
}

void StartBlink(void) {
    AnimationState = ANIMATION_START;
    IdleTicks = 0;
}

// Eight black copies around the white digits make the outline.
static void DrawOutlinedText(HDC hdc, int x, int y, LPCSTR text, int length) {
    static const POINT outline[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    SetTextColor(hdc, RGB(0, 0, 0));
    for (int i = 0; i < 8; i++) TextOut(hdc, x + outline[i].x, y + outline[i].y, text, length);
    SetTextColor(hdc, RGB(255, 255, 255));
    TextOut(hdc, x, y, text, length);
}

static void DrawTimeText(HDC hdc, SHORT hour, SHORT minute) {
    char text[8];
    RECT window;
    TEXTMETRIC metrics;

    if (Settings.Hour24 != 1 && hour > 12) hour -= 12;
    int length = wsprintf(text, "%02d:%02d", hour, minute);
    SetBkMode(hdc, TRANSPARENT);
    HFONT previous = (HFONT)SelectObject(hdc, TimeFont);
    GetWindowRect(MainWindow, &window);
    GetTextMetrics(hdc, &metrics);
    int x = ((window.right - window.left) - (int)LOWORD(GetTextExtent(hdc, text, length))) / 2;
    int y = (window.bottom - window.top) - metrics.tmAscent - 1;
    DrawOutlinedText(hdc, x < 0 ? 0 : x, y < 1 ? 1 : y, text, length);
    SelectObject(hdc, previous);
}

void DrawTimeInIcon(SHORT hour, SHORT minute, BOOL minuteChanged) {
    if (Settings.AnimateIcon == 1 && AnimationState != ANIMATION_IDLE) return;
    HDC hdc = GetWindowDC(MainWindow);
    SetBkMode(hdc, OPAQUE);
    if (minuteChanged) DrawBackground(hdc);
    if (Settings.AnimateIcon == 1)
        AlternateFace(hdc);
    else
        DrawIcon(hdc, FACE_X, FACE_Y, FaceIcon);
    DrawTimeText(hdc, hour, minute);
    ReleaseDC(MainWindow, hdc);
}

// The About box and the alarm notices show the face in their icon control,
// its eyes moving once a second; each dialog keeps its own phase.
void DrawBlinkingFace(HWND hDlg, SHORT* phase) {
    HWND iconControl = GetDlgItem(hDlg, IDC_FACEICON);
    HDC hdc = GetDC(iconControl);
    SetBkMode(hdc, TRANSPARENT);
    if (*phase == 1) {
        *phase = 2;
        DrawIcon(hdc, 0, 0, FaceIconOther);
    } else {
        *phase = 1;
        DrawIcon(hdc, 0, 0, FaceIcon);
    }
    ReleaseDC(iconControl, hdc);
}
