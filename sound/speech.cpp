// A phrase is up to seven fragments: the signal, 午前/午後, the hour, the
// tens and units of the minutes (or one fragment for a multiple of ten) and
// the ending word. All are loaded before the first plays, so that nothing is
// looked up between them and the fragments follow each other without a gap.
#include "sound/speech.h"

#include "app/program.h"
#include "app/sampleclock.h"
#include "app/settings.h"
#include "clock/face.h"
#include "sound/fadeout.h"
#include "sound/wave.h"

#define SPEECH_NAMES 39

static const char* const SpeechNameTable[SPEECH_NAMES] = {
    "WCLKAM",  "WCLKPM",
    "WCLK00H", "WCLK01H", "WCLK02H", "WCLK03H", "WCLK04H", "WCLK05H", "WCLK06H",
    "WCLK07H", "WCLK08H", "WCLK09H", "WCLK10H", "WCLK11H", "WCLK12H",
    "WCLK00M", "WCLK01M", "WCLK02M", "WCLK03M", "WCLK04M",
    "WCLK05M", "WCLK06M", "WCLK07M", "WCLK08M", "WCLK09M",
    "DUMMY",
    "WCLK10",  "WCLK20",  "WCLK30",  "WCLK40",  "WCLK50",
    "DUMMY",
    "WCLK10M", "WCLK20M", "WCLK30M", "WCLK40M", "WCLK50M",
    "WCLK_DESU", "WCLK_YO",
};

#define SPEECH_AM       0
#define SPEECH_HOUR0    2
#define SPEECH_UNITS0   15
#define SPEECH_TENS0    25      // + tens: WCLK10 .. WCLK50
#define SPEECH_ROUND0   31      // + tens: WCLK10M .. WCLK50M
#define SPEECH_ENDING0  37

// The fragments of one phrase in the order they are spoken; NULL where the
// phrase has no such fragment.
enum PHRASEPART { PART_AMPM, PART_HOUR, PART_TENS, PART_UNITS, PART_ENDING, PHRASE_PARTS };

typedef struct tagRECORDING {
    HGLOBAL Image;
    LPSTR   Bytes;
    DWORD   Size;
} RECORDING;

static RECORDING LoadRecording(LPCSTR name) {
    RECORDING recording = {0, NULL, 0};
    if (name == NULL) return recording;
    HRSRC found = FindResource(hInst, name, "WAVE");
    recording.Image = LoadResource(hInst, found);
    recording.Bytes = (LPSTR)LockResource(recording.Image);
    recording.Size = SizeofResource(hInst, found);
    return recording;
}

static void FreeRecording(RECORDING* recording) {
    if (recording->Image == 0) return;
    UnlockResource(recording->Image);
    FreeResource(recording->Image);
}

static SHORT SpokenHour(SHORT hour) {
    SHORT h = hour;
    if (h > 12) h -= 12;
    if (Settings.ZeroHto12H == 1 && h == 0) h = 12;
    return h;
}

// Picks the names of the phrase's voice fragments.
static void ChoosePhrase(SHORT hour, SHORT minute, LPCSTR names[PHRASE_PARTS]) {
    for (int i = 0; i < PHRASE_PARTS; i++) names[i] = NULL;
    if (Settings.TalkAmPm == 1) names[PART_AMPM] = SpeechNameTable[SPEECH_AM + hour / 12];
    names[PART_HOUR] = SpeechNameTable[SPEECH_HOUR0 + SpokenHour(hour)];
    if (minute != 0 && minute % 10 == 0) {
        names[PART_TENS] = SpeechNameTable[SPEECH_ROUND0 + minute / 10];
    } else if (minute != 0) {
        if (minute > 10) names[PART_TENS] = SpeechNameTable[SPEECH_TENS0 + minute / 10];
        names[PART_UNITS] = SpeechNameTable[SPEECH_UNITS0 + minute % 10];
    }
    if (Settings.NEndingOfWord == 0 || Settings.NEndingOfWord == 1)
        names[PART_ENDING] = SpeechNameTable[SPEECH_ENDING0 + Settings.NEndingOfWord];
}

// The minute words and the endings fade out in their recordings. An hour
// word is cut where the minutes begin, still loud, so when nothing follows
// it its loaded copy is faded; the next load has the recording as it was.
static void EndPhraseAsSpeechEnds(const LPCSTR names[PHRASE_PARTS], const RECORDING voice[PHRASE_PARTS]) {
    for (int i = PART_HOUR + 1; i < PHRASE_PARTS; i++)
        if (names[i] != NULL) return;
    FadeOutWaveImage((LPBYTE)voice[PART_HOUR].Bytes, voice[PART_HOUR].Size, SPEECH_END_FADE_MS);
}

static void PlayRecording(const RECORDING* recording) {
    sndPlaySound(recording->Bytes, SND_MEMORY | SND_NODEFAULT);
}

// While it speaks, the face opens and closes its mouth: one frame before
// each fragment, starting open, and it is left closed.
static HICON NextTalkingFrame(HICON frame) { return frame == FaceIconTalking ? FaceIconStraight : FaceIconTalking; }

static void SpeakTime(SHORT hour, SHORT minute) {
    LPCSTR names[PHRASE_PARTS];
    RECORDING signal = {0, NULL, 0};
    RECORDING voice[PHRASE_PARTS];
    BOOL animate = Settings.AnimateIcon == 1;
    HDC hdc = animate ? GetWindowDC(MainWindow) : 0;
    HICON frame = FaceIconTalking;

    ChoosePhrase(hour, minute, names);
    if (Settings.PreChime == 1) signal = LoadRecording("WPRETIME");
    for (int i = 0; i < PHRASE_PARTS; i++) voice[i] = LoadRecording(names[i]);
    EndPhraseAsSpeechEnds(names, voice);

    if (Settings.PreChime == 1) PlayRecording(&signal);
    if (animate) RepaintIconBackground();
    for (int i = 0; i < PHRASE_PARTS; i++) {
        if (names[i] == NULL) continue;
        if (animate) {
            DrawIcon(hdc, FACE_X, FACE_Y, frame);
            frame = NextTalkingFrame(frame);
        }
        PlayRecording(&voice[i]);
    }
    if (animate) DrawIcon(hdc, FACE_X, FACE_Y, FaceIconStraight);

    for (int i = PHRASE_PARTS - 1; i >= 0; i--) FreeRecording(&voice[i]);
    FreeRecording(&signal);
    if (animate) ReleaseDC(MainWindow, hdc);
}

void AnnounceTime(SHORT hour, SHORT minute) {
    BeginVolumeOverride();
    SpeakTime(hour, minute);
    EndVolumeOverride();
}

void AnnounceTimeNow(void) {
    ClockSample now;
    SampleClock(&now);
    AnnounceTime(now.Hour, now.Minute);
}
