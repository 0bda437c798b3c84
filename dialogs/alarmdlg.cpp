// The alarm dialog works on a copy of the alarm (EditedAlarm); only Set and Clear
// store into Settings and save. The date fields are read-only and move with
// their spin bars; hour and minute can be typed as well.
#include "dialogs/alarmdlg.h"

#include "alarm/alarmcheck.h"
#include "alarm/snooze.h"
#include "app/calendar.h"
#include "app/dialogs.h"
#include "app/help.h"
#include "app/profile.h"
#include "app/program.h"
#include "app/sampleclock.h"
#include "app/settings.h"
#include "dialogs/alarmmsgdlg.h"
#include "dialogs/filedlg.h"
#include "res/resource.h"
#include "sound/wave.h"

#define FIRST_ALARM_YEAR 1995
#define LAST_ALARM_YEAR  2099

SHORT CurrentAlarm;

static AlarmEntry EditedAlarm;      // the fields the dialog edits, and the path
static ClockSample Today;

static LONG DaysAfterToday(SHORT year, SHORT month, SHORT day) {
    return DayNumber(Today.Year, Today.Month, Today.Day) - DayNumber(year, month, day);
}

static BOOL IsDateInPast(void) {
    return DaysAfterToday(EditedAlarm.AlarmYear, EditedAlarm.AlarmMonth, EditedAlarm.AlarmDay) > 0;
}

static SHORT EditedMonthLength(void) {
    return MonthLengthTable[IsLeapYear(EditedAlarm.AlarmYear)][EditedAlarm.AlarmMonth];
}

// A date that cannot be valid, or a one-time date already past, is shown
// as today; an every-year alarm keeps its date.
static void RepairEditedDate(void) {
    BOOL invalid = EditedAlarm.AlarmYear < FIRST_ALARM_YEAR || EditedAlarm.AlarmMonth < 1 ||
                   EditedAlarm.AlarmMonth > 12 || EditedAlarm.AlarmDay < 1 || EditedAlarm.AlarmDay > 31;
    if (invalid || (EditedAlarm.AlarmEveryYear == 0 && IsDateInPast())) {
        EditedAlarm.AlarmYear = Today.Year;
        EditedAlarm.AlarmMonth = Today.Month;
        EditedAlarm.AlarmDay = Today.Day;
    }
}

// A hand-edited choice the list does not have would show no choice and be
// set as one that never rings; the dialog offers every day instead.
static void RepairEditedWeekday(void) {
    if (EditedAlarm.AlarmWeek < 0 || EditedAlarm.AlarmWeek >= WEEKDAY_CHOICES) EditedAlarm.AlarmWeek = 0;
}

static void ShowNumber(HWND hDlg, int id, LPCSTR format, int value) {
    char text[8];
    wsprintf(text, format, value);
    SetDlgItemText(hDlg, id, text);
}

static void ShowYear(HWND hDlg) {
    if (EditedAlarm.AlarmEveryYear != 0)
        SetDlgItemText(hDlg, IDC_ALARMYEAR, "****");
    else
        ShowNumber(hDlg, IDC_ALARMYEAR, "%04d", EditedAlarm.AlarmYear);
}

static void EnableControl(HWND hDlg, int id, BOOL enable) { EnableWindow(GetDlgItem(hDlg, id), enable); }

static void ShowSoundGroup(HWND hDlg) {
    BOOL file = EditedAlarm.AlarmSound == IDC_ALARMSOUND_WAVE;
    EnableControl(hDlg, IDC_ALARMLOOP, file);
    EnableControl(hDlg, IDC_BROWSE, file);
    EnableControl(hDlg, IDC_WAVENAME, file);
    CheckRadioButton(hDlg, IDC_ALARMSOUND_WAVE, IDC_ALARMSOUND_NONE, EditedAlarm.AlarmSound);
    CheckDlgButton(hDlg, IDC_ALARMLOOP, EditedAlarm.AlarmLoop);
    EnableControl(hDlg, IDC_SOUNDTEST, EditedAlarm.AlarmSound != IDC_ALARMSOUND_NONE);
}

static void EnableDateControls(HWND hDlg, BOOL dateAlarm) {
    BOOL yearEditable = dateAlarm && EditedAlarm.AlarmEveryYear != 1;
    EnableControl(hDlg, IDC_YEARSPIN, yearEditable);
    EnableControl(hDlg, IDC_ALARMYEAR, yearEditable);
    EnableControl(hDlg, IDC_MONTHSPIN, dateAlarm);
    EnableControl(hDlg, IDC_DAYSPIN, dateAlarm);
    EnableControl(hDlg, IDC_ALARMMONTH, dateAlarm);
    EnableControl(hDlg, IDC_ALARMDAY, dateAlarm);
    EnableControl(hDlg, IDC_EVERYYEAR, dateAlarm);
    EnableControl(hDlg, IDC_WEEKDAYLIST, !dateAlarm);
}

static void SetSpin(HWND hDlg, int id, int low, int high, int position) {
    HWND spin = GetDlgItem(hDlg, id);
    SetScrollRange(spin, SB_CTL, low, high, FALSE);
    SetScrollPos(spin, SB_CTL, position, TRUE);
}

static void FillWeekdayList(HWND hDlg) {
    char text[16];
    for (int i = 0; i < WEEKDAY_CHOICES; i++) {
        LoadString(hInst, IDS_WEEKDAY_00 + i, text, sizeof(text));
        SendDlgItemMessage(hDlg, IDC_WEEKDAYLIST, CB_INSERTSTRING, i, (LPARAM)(LPSTR)text);
    }
    SendDlgItemMessage(hDlg, IDC_WEEKDAYLIST, CB_SETCURSEL, EditedAlarm.AlarmWeek, 0);
}

static void ShowCaption(HWND hDlg) {
    char format[60], caption[70];
    BOOL set = EditedAlarm.AlarmEnable == 1;
    LoadString(hInst, set ? IDS_ALARMCAPTIONSET : IDS_ALARMCAPTIONUNSET, format, sizeof(format));
    wsprintf(caption, format, CurrentAlarm + 1);
    SetWindowText(hDlg, caption);
    EnableControl(hDlg, IDC_CLEAR, set);
}

static void OpenAlarmDialog(HWND hDlg) {
    EditedAlarm = Settings.Alarm[CurrentAlarm];
    SampleClock(&Today);
    RepairEditedDate();
    RepairEditedWeekday();
    ShowFileTitle(hDlg, IDC_WAVENAME, EditedAlarm.AlarmWaveFileN);
    if (EditedAlarm.AlarmSound != IDC_ALARMSOUND_WAVE) EditedAlarm.AlarmLoop = 0;
    ShowSoundGroup(hDlg);
    CheckRadioButton(hDlg, IDC_ALARM_WEEKDAY, IDC_ALARM_DATE, EditedAlarm.AlarmDayOrWeek);
    SendDlgItemMessage(hDlg, IDC_ALARMHOUR, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(hDlg, IDC_ALARMMINUTE, EM_LIMITTEXT, 2, 0);
    ShowNumber(hDlg, IDC_ALARMHOUR, "%02d", EditedAlarm.AlarmHour);
    ShowNumber(hDlg, IDC_ALARMMINUTE, "%02d", EditedAlarm.AlarmMin);
    // With the hour selected, typing replaces it: the field holds two
    // characters and is full.
    SetFocus(GetDlgItem(hDlg, IDC_ALARMHOUR));
    SendDlgItemMessage(hDlg, IDC_ALARMHOUR, EM_SETSEL, 0, MAKELPARAM(0, -1));
    CheckDlgButton(hDlg, IDC_EVERYYEAR, EditedAlarm.AlarmEveryYear);
    SetSpin(hDlg, IDC_HOURSPIN, 0, 23, EditedAlarm.AlarmHour);
    SetSpin(hDlg, IDC_MINUTESPIN, 0, 59, EditedAlarm.AlarmMin);
    SetSpin(hDlg, IDC_YEARSPIN, FIRST_ALARM_YEAR, LAST_ALARM_YEAR, EditedAlarm.AlarmYear);
    SetSpin(hDlg, IDC_MONTHSPIN, 1, 12, EditedAlarm.AlarmMonth);
    SetSpin(hDlg, IDC_DAYSPIN, 1, 31, EditedAlarm.AlarmDay);
    CheckRadioButton(hDlg, IDC_POPUP_WINDOW, IDC_POPUP_NONE, EditedAlarm.AlarmPopup);
    SendDlgItemMessage(hDlg, IDC_ALARMYEAR, EM_LIMITTEXT, 4, 0);
    SendDlgItemMessage(hDlg, IDC_ALARMMONTH, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(hDlg, IDC_ALARMDAY, EM_LIMITTEXT, 2, 0);
    ShowYear(hDlg);
    ShowNumber(hDlg, IDC_ALARMMONTH, "%02d", EditedAlarm.AlarmMonth);
    ShowNumber(hDlg, IDC_ALARMDAY, "%02d", EditedAlarm.AlarmDay);
    EnableDateControls(hDlg, EditedAlarm.AlarmDayOrWeek == IDC_ALARM_DATE);
    FillWeekdayList(hDlg);
    ShowCaption(hDlg);
    CenterDialog(hDlg);
}

static void ChooseSound(HWND hDlg, SHORT sound) {
    if (sound != IDC_ALARMSOUND_WAVE) {
        EditedAlarm.AlarmLoop = 0;
        CheckDlgButton(hDlg, IDC_ALARMLOOP, 0);
    }
    EditedAlarm.AlarmSound = sound;
    ShowSoundGroup(hDlg);
}

static void BrowseAlarmFile(HWND hDlg) {
    if (BrowseWaveFile(hDlg, EditedAlarm.AlarmWaveFileN)) SetDlgItemText(hDlg, IDC_WAVENAME, BrowseFileName);
}

static void TestAlarmSound(void) {
    BeginVolumeOverride();
    if (EditedAlarm.AlarmSound == IDC_ALARMSOUND_WAVE)
        sndPlaySound(EditedAlarm.AlarmWaveFileN, SND_ASYNC | SND_NODEFAULT);
    else
        PlayWaveResource("WPIPIPI");
    EndVolumeOverride();
}

static void EditAlarmMessage(HWND hDlg) {
    EditedAlarm.AlarmPopup = IDC_POPUP_MESSAGE;
    CheckRadioButton(hDlg, IDC_POPUP_WINDOW, IDC_POPUP_NONE, IDC_POPUP_MESSAGE);
    ShowWindow(hDlg, SW_HIDE);
    RunModalDialog(hDlg, DLG_ALARMMESSAGE, DLGALARMMSGPROC);
    ShowWindow(hDlg, SW_SHOW);
    if (Settings.Alarm[CurrentAlarm].AlarmMsgString[0] == '\0') {
        EditedAlarm.AlarmPopup = IDC_POPUP_NONE;
        CheckRadioButton(hDlg, IDC_POPUP_WINDOW, IDC_POPUP_NONE, IDC_POPUP_NONE);
    }
}

static void ChooseScheduleKind(HWND hDlg, SHORT kind) {
    EditedAlarm.AlarmDayOrWeek = kind;
    CheckRadioButton(hDlg, IDC_ALARM_WEEKDAY, IDC_ALARM_DATE, kind);
    EnableDateControls(hDlg, kind == IDC_ALARM_DATE);
}

static void ToggleEveryYear(HWND hDlg) {
    EditedAlarm.AlarmEveryYear = EditedAlarm.AlarmEveryYear == 0 ? 1 : 0;
    CheckDlgButton(hDlg, IDC_EVERYYEAR, EditedAlarm.AlarmEveryYear);
    EnableControl(hDlg, IDC_YEARSPIN, EditedAlarm.AlarmEveryYear != 1);
    EnableControl(hDlg, IDC_ALARMYEAR, EditedAlarm.AlarmEveryYear != 1);
    ShowYear(hDlg);
}

static int AlarmMessage(HWND hDlg, UINT stringId, UINT style) {
    char text[160];
    LoadString(hInst, stringId, text, sizeof(text));
    return MessageBox(hDlg, text, ProductCaption, style);
}

static BOOL RefuseField(HWND hDlg, UINT stringId, UINT style, int focusId) {
    MessageBeep(0);
    AlarmMessage(hDlg, stringId, style);
    SetFocus(GetDlgItem(hDlg, focusId));
    return FALSE;
}

static BOOL AskAndGoOn(HWND hDlg, UINT stringId, int focusIdOnNo) {
    MessageBeep(0);
    if (AlarmMessage(hDlg, stringId, MB_YESNO | MB_ICONQUESTION) == IDYES) return TRUE;
    SetFocus(GetDlgItem(hDlg, focusIdOnNo));
    return FALSE;
}

static BOOL ReadTimeField(HWND hDlg, int id, UINT highest, SHORT* value) {
    BOOL translated;
    UINT number = GetDlgItemInt(hDlg, id, &translated, FALSE);
    if (!translated || number > highest) return FALSE;
    *value = (SHORT)number;
    return TRUE;
}

// The checks of Set, in order; the first that fails leaves the dialog open.
static BOOL CheckEditedAlarm(HWND hDlg) {
    LRESULT weekday = SendDlgItemMessage(hDlg, IDC_WEEKDAYLIST, CB_GETCURSEL, 0, 0);
    if (weekday >= 0 && weekday < WEEKDAY_CHOICES) EditedAlarm.AlarmWeek = (SHORT)weekday;
    if (!ReadTimeField(hDlg, IDC_ALARMHOUR, 23, &EditedAlarm.AlarmHour))
        return RefuseField(hDlg, IDS_ALARMHOURRANGE, MB_OK | MB_ICONEXCLAMATION, IDC_ALARMHOUR);
    if (!ReadTimeField(hDlg, IDC_ALARMMINUTE, 59, &EditedAlarm.AlarmMin))
        return RefuseField(hDlg, IDS_ALARMMINUTERANGE, MB_OK | MB_ICONEXCLAMATION, IDC_ALARMMINUTE);
    if (EditedAlarm.AlarmSound == IDC_ALARMSOUND_WAVE && EditedAlarm.AlarmWaveFileN[0] == '\0')
        return RefuseField(hDlg, IDS_ALARMNOFILE, MB_OK | MB_ICONEXCLAMATION, IDC_BROWSE);
    if (EditedAlarm.AlarmSound == IDC_ALARMSOUND_NONE && EditedAlarm.AlarmPopup == IDC_POPUP_NONE) {
        if (!AskAndGoOn(hDlg, IDS_ALARMNOSOUNDNOWINDOW, IDC_POPUP_WINDOW)) return FALSE;
        EditedAlarm.AlarmSound = IDC_ALARMSOUND_BEEP;
    }
    if (EditedAlarm.AlarmLoop == 1 && EditedAlarm.AlarmPopup == IDC_POPUP_NONE) {
        if (!AskAndGoOn(hDlg, IDS_ALARMLOOPNOWINDOW, IDC_ALARMLOOP)) return FALSE;
        EditedAlarm.AlarmPopup = IDC_POPUP_WINDOW;
    }
    if (EditedAlarm.AlarmEveryYear == 0 && IsDateInPast())
        return RefuseField(hDlg, IDS_ALARMDATEPASSED, MB_OK, IDC_ALARMLOOP);
    return TRUE;
}

static void StoreEditedAlarm(void) {
    AlarmEntry* alarm = &Settings.Alarm[CurrentAlarm];
    ForgetAlarmRings(CurrentAlarm);
    CancelSnooze(CurrentAlarm);
    alarm->AlarmEYear = 0;
    alarm->AlarmEnable = 1;
    alarm->AlarmWindowAutoDestroy = EditedAlarm.AlarmWindowAutoDestroy;
    alarm->AlarmSound = EditedAlarm.AlarmSound;
    alarm->AlarmPopup = EditedAlarm.AlarmPopup;
    alarm->AlarmHour = EditedAlarm.AlarmHour;
    alarm->AlarmMin = EditedAlarm.AlarmMin;
    alarm->AlarmLoop = EditedAlarm.AlarmLoop;
    lstrcpy(alarm->AlarmWaveFileN, EditedAlarm.AlarmWaveFileN);
    alarm->AlarmDayOrWeek = EditedAlarm.AlarmDayOrWeek;
    alarm->AlarmEveryYear = EditedAlarm.AlarmEveryYear;
    alarm->AlarmWeek = EditedAlarm.AlarmWeek;
    alarm->AlarmYear = EditedAlarm.AlarmYear;
    alarm->AlarmMonth = EditedAlarm.AlarmMonth;
    alarm->AlarmDay = EditedAlarm.AlarmDay;
}

static void SetAlarm(HWND hDlg) {
    sndPlaySound(NULL, 0);
    if (!CheckEditedAlarm(hDlg)) return;
    StoreEditedAlarm();
    SaveSettings(hDlg);
    ShowWindow(hDlg, SW_HIDE);
    AlarmMessage(hDlg, IDS_ALARMSET, MB_OK);
    QuitHelpIfOpen();
    EndDialog(hDlg, 0);
}

static void CancelAlarm(HWND hDlg) {
    sndPlaySound(NULL, 0);
    LoadSettings(hDlg);
    QuitHelpIfOpen();
    EndDialog(hDlg, 0);
}

static void ClearAlarm(HWND hDlg) {
    sndPlaySound(NULL, 0);
    if (EditedAlarm.AlarmEnable == 1) {
        ShowWindow(hDlg, SW_HIDE);
        MessageBeep(0);
        if (AlarmMessage(hDlg, IDS_ALARMCLEARASK, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            ShowWindow(hDlg, SW_SHOW);
            SetFocus(GetDlgItem(hDlg, IDC_CONFIRM));
            return;
        }
    }
    CancelSnooze(CurrentAlarm);
    Settings.Alarm[CurrentAlarm].AlarmEYear = 0;
    Settings.Alarm[CurrentAlarm].AlarmEnable = 0;
    SaveSettings(hDlg);
    QuitHelpIfOpen();
    EndDialog(hDlg, 0);
}

static BOOL AlarmCommand(HWND hDlg, WPARAM id) {
    switch (id) {
    case IDC_ALARMSOUND_WAVE:
    case IDC_ALARMSOUND_BEEP:
    case IDC_ALARMSOUND_NONE:
        ChooseSound(hDlg, (SHORT)id);
        return TRUE;
    case IDC_BROWSE:
        BrowseAlarmFile(hDlg);
        return TRUE;
    case IDC_ALARMLOOP:
        EditedAlarm.AlarmLoop = EditedAlarm.AlarmLoop == 0 ? 1 : 0;
        CheckDlgButton(hDlg, IDC_ALARMLOOP, EditedAlarm.AlarmLoop);
        return TRUE;
    case IDC_SOUNDTEST:
        TestAlarmSound();
        return TRUE;
    case IDC_CONFIRM:
        SetAlarm(hDlg);
        return TRUE;
    case IDC_CANCEL:
        CancelAlarm(hDlg);
        return TRUE;
    case IDC_CLEAR:
        ClearAlarm(hDlg);
        return TRUE;
    case IDC_HELPBUTTON:
        ShowHelp(MainWindow, HELP_CONTEXT, 4000);
        return TRUE;
    case IDC_POPUP_WINDOW:
    case IDC_POPUP_NONE:
        EditedAlarm.AlarmPopup = (SHORT)id;
        CheckRadioButton(hDlg, IDC_POPUP_WINDOW, IDC_POPUP_NONE, (int)id);
        return TRUE;
    case IDC_POPUP_MESSAGE:
        EditAlarmMessage(hDlg);
        return TRUE;
    case IDC_ALARM_WEEKDAY:
    case IDC_ALARM_DATE:
        ChooseScheduleKind(hDlg, (SHORT)id);
        return TRUE;
    case IDC_EVERYYEAR:
        ToggleEveryYear(hDlg);
        return TRUE;
    default:
        return FALSE;
    }
}

// One step of a spin bar: +1 for the upper arrow, -1 for the lower.
static void StepHour(int step) { EditedAlarm.AlarmHour = (SHORT)((EditedAlarm.AlarmHour + step + 24) % 24); }
static void StepMinute(int step) { EditedAlarm.AlarmMin = (SHORT)((EditedAlarm.AlarmMin + step + 60) % 60); }

static void CutDayToMonth(void) {
    if (EditedAlarm.AlarmDay > EditedMonthLength()) EditedAlarm.AlarmDay = EditedMonthLength();
}

static void StepYear(int step) {
    SHORT year = (SHORT)(EditedAlarm.AlarmYear + step);
    if (year >= LAST_ALARM_YEAR) year = FIRST_ALARM_YEAR;
    if (year < FIRST_ALARM_YEAR) year = FIRST_ALARM_YEAR;
    EditedAlarm.AlarmYear = year;
    CutDayToMonth();
}

static void StepMonth(int step) {
    SHORT month = (SHORT)(EditedAlarm.AlarmMonth + step);
    if (month > 12) month = 1;
    if (month < 1) month = 12;
    EditedAlarm.AlarmMonth = month;
    CutDayToMonth();
}

static void StepDay(int step) {
    SHORT day = (SHORT)(EditedAlarm.AlarmDay + step);
    if (day > EditedMonthLength()) day = 1;
    if (day < 1) day = EditedMonthLength();
    EditedAlarm.AlarmDay = day;
}

static void ShowSpunField(HWND hDlg, int spinId, int editId, LPCSTR format, int value) {
    ShowNumber(hDlg, editId, format, value);
    SetScrollPos(GetDlgItem(hDlg, spinId), SB_CTL, value, TRUE);
}

static void ShowDate(HWND hDlg) {
    ShowSpunField(hDlg, IDC_DAYSPIN, IDC_ALARMDAY, "%02d", EditedAlarm.AlarmDay);
    ShowSpunField(hDlg, IDC_MONTHSPIN, IDC_ALARMMONTH, "%02d", EditedAlarm.AlarmMonth);
    SetScrollPos(GetDlgItem(hDlg, IDC_YEARSPIN), SB_CTL, EditedAlarm.AlarmYear, TRUE);
    ShowYear(hDlg);
}

static int SpinEdit(int spinId) {
    switch (spinId) {
    case IDC_HOURSPIN:   return IDC_ALARMHOUR;
    case IDC_MINUTESPIN: return IDC_ALARMMINUTE;
    case IDC_YEARSPIN:   return IDC_ALARMYEAR;
    case IDC_MONTHSPIN:  return IDC_ALARMMONTH;
    case IDC_DAYSPIN:    return IDC_ALARMDAY;
    default:             return 0;
    }
}

static void SpinField(HWND hDlg, int spinId, int step) {
    switch (spinId) {
    case IDC_HOURSPIN:
        StepHour(step);
        ShowSpunField(hDlg, spinId, IDC_ALARMHOUR, "%02d", EditedAlarm.AlarmHour);
        break;
    case IDC_MINUTESPIN:
        StepMinute(step);
        ShowSpunField(hDlg, spinId, IDC_ALARMMINUTE, "%02d", EditedAlarm.AlarmMin);
        break;
    case IDC_YEARSPIN:
        StepYear(step);
        ShowDate(hDlg);
        break;
    case IDC_MONTHSPIN:
        StepMonth(step);
        ShowDate(hDlg);
        break;
    case IDC_DAYSPIN:
        StepDay(step);
        ShowDate(hDlg);
        break;
    default:
        break;
    }
}

static void AlarmSpin(HWND hDlg, WPARAM code, HWND spin) {
    int spinId = GetDlgCtrlID(spin);
    int editId = SpinEdit(spinId);
    if (editId == 0) return;
    if (code == SB_LINEUP || code == SB_LINEDOWN) SpinField(hDlg, spinId, code == SB_LINEUP ? 1 : -1);
    SetFocus(GetDlgItem(hDlg, editId));
}

BOOL CALLBACK DLGALARMPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenAlarmDialog(hDlg);
        return FALSE;
    case WM_CTLCOLOR:
        return (BOOL)SettingsDialogColour(wParam, lParam);
    case WM_COMMAND:
        return AlarmCommand(hDlg, wParam);
    case WM_VSCROLL:
        AlarmSpin(hDlg, wParam, (HWND)HIWORD(lParam));
        return TRUE;
    case WM_CLOSE:
        QuitHelpIfOpen();
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
