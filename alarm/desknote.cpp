#include "alarm/desknote.h"

#include "app/program.h"
#include "app/settings.h"
#include "res/resource.h"

#define NOTE_SUMMARY_SIZE 40
#define NOTE_LABEL_SIZE   20

// One notification per alarm: the latest ring of each.
static HANDLE AlarmNotes[ALARM_COUNT];

static void NoteBody(const AlarmEntry* alarm, LPSTR body, int size) {
    if (alarm->AlarmPopup == IDC_POPUP_MESSAGE)
        lstrcpyn(body, alarm->AlarmMsgString, size);
    else
        LoadString(hInst, IDS_NOTE_TEXT, body, size);
}

void NoteAlarmOnDesktop(SHORT index) {
    const AlarmEntry* alarm = &Settings.Alarm[index];
    char format[NOTE_SUMMARY_SIZE], summary[NOTE_SUMMARY_SIZE], body[ALARM_MESSAGE_SIZE];
    char icon[NOTE_LABEL_SIZE], stop[NOTE_LABEL_SIZE], snoozeFormat[NOTE_LABEL_SIZE], snooze[NOTE_LABEL_SIZE];
    DESKTOPNOTE note;
    if (Settings.SnoozeMinutes <= 0) return;
    LoadString(hInst, IDS_NOTE_SUMMARY, format, sizeof(format));
    wsprintf(summary, format, alarm->AlarmHour, alarm->AlarmMin);
    NoteBody(alarm, body, sizeof(body));
    LoadString(hInst, IDS_NOTE_ICON, icon, sizeof(icon));
    LoadString(hInst, IDS_NOTE_STOP, stop, sizeof(stop));
    LoadString(hInst, IDS_NOTE_SNOOZE, snoozeFormat, sizeof(snoozeFormat));
    wsprintf(snooze, snoozeFormat, Settings.SnoozeMinutes);

    note.hwndOwner = MainWindow;
    note.lParam = index;
    note.lpszAppName = ProductCaption;
    note.lpszIcon = icon;
    note.lpszSummary = summary;
    note.lpszBody = body;
    note.uUrgency = DNU_CRITICAL;
    note.cButtons = 2;
    note.Buttons[0].wID = IDM_STOPALARM;
    note.Buttons[0].lpszText = stop;
    note.Buttons[1].wID = IDM_SNOOZEALARM;
    note.Buttons[1].lpszText = snooze;
    if (AlarmNotes[index]) CloseDesktopNote(AlarmNotes[index]);
    AlarmNotes[index] = ShowDesktopNote(&note);
}

void WithdrawAlarmNotes(void) {
    for (int i = 0; i < ALARM_COUNT; i++) {
        if (AlarmNotes[i]) CloseDesktopNote(AlarmNotes[i]);
        AlarmNotes[i] = 0;
    }
}
