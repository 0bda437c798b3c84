/* Every id of the clock: strings, dialogs, controls, commands, messages, timers. */
#ifndef NOZOS_RESOURCE_H
#define NOZOS_RESOURCE_H

/* Strings */
#define IDS_PRODUCTCAPTION      1
#define IDS_NOWAVEDEVICE        2
#define IDS_INIWRITEERROR       3
#define IDS_INIPATHTITLE        4
#define IDS_HELPOPENFAILED      5
#define IDS_BROWSEPATHTOOLONG   6
#define IDS_MENU_ALARM1         16
#define IDS_MENU_ALARM2         17
#define IDS_MENU_ALARM3         18
#define IDS_MENU_ALARM4         19
#define IDS_MENU_ALARM5         20
#define IDS_MENU_HOLDALARMS     21
#define IDS_MENU_INTERVAL       22
#define IDS_MENU_OPTIONS        23
#define IDS_MENU_ABOUT          24
#define IDS_MENU_SPEAKTIME      25
#define IDS_MENU_HELP           26
#define IDS_EMPTYALARMMESSAGE   32
#define IDS_ALARMHOURRANGE      33
#define IDS_ALARMMINUTERANGE    34
#define IDS_ALARMNOFILE         35
#define IDS_ALARMNOSOUNDNOWINDOW 36
#define IDS_ALARMLOOPNOWINDOW   37
#define IDS_ALARMDATEPASSED     38
#define IDS_ALARMSET            39
#define IDS_ALARMCLEARASK       40
#define IDS_ALARMCAPTIONSET     41
#define IDS_ALARMCAPTIONUNSET   42
#define IDS_HIDEICONASK         43
#define IDS_NOINTERVALFILE      44
#define IDS_ENDING_DESU         45
#define IDS_ENDING_YO           46
#define IDS_ENDING_NONE         47
/* The desktop's notification of a ringing alarm */
#define IDS_NOTE_SUMMARY        60      /* the alarm's hour and minute */
#define IDS_NOTE_TEXT           61
#define IDS_NOTE_STOP           62
#define IDS_NOTE_SNOOZE         63      /* the snooze's minutes */
#define IDS_NOTE_ICON           64      /* the clock's icon in the desktop's icon theme */
/* The twelve weekday choices of the alarm dialog, in list order */
#define IDS_WEEKDAY_00         48
#define IDS_WEEKDAY_01         49
#define IDS_WEEKDAY_02         50
#define IDS_WEEKDAY_03         51
#define IDS_WEEKDAY_04         52
#define IDS_WEEKDAY_05         53
#define IDS_WEEKDAY_06         54
#define IDS_WEEKDAY_07         55
#define IDS_WEEKDAY_08         56
#define IDS_WEEKDAY_09         57
#define IDS_WEEKDAY_10         58
#define IDS_WEEKDAY_11         59

/* Menu commands (multiples of 16, as the system menu reports them) */
#define IDM_ABOUT               2064
#define IDM_INTERVAL            2096
#define IDM_OPTIONS             2112
#define IDM_ALARM1              2144
#define IDM_ALARM2              2160
#define IDM_ALARM3              2176
#define IDM_ALARM4              2192
#define IDM_ALARM5              2208
#define IDM_ALARM(index)        (IDM_ALARM1 + 16 * (index))   /* index 0 .. 4 */
#define ALARM_OF_COMMAND(id)    (((id) - IDM_ALARM1) / 16)
#define IDM_SPEAKTIME           2304
#define IDM_RINGALARM           2320
#define IDM_STOPALARM           2336    /* from the desktop's notification; lParam the alarm's index */
#define IDM_SNOOZEALARM         2352    /* likewise */
#define IDM_HELP                2400
#define IDM_HOLDALARMS          2416

/* The private message that other programs send to have the time spoken */
#define WM_SPEAKTIME            1224    /* WM_USER + 200 */

/* Timers of the main window */
#define ClockTimerId            1

/* Interval: the radio buttons that select IntervalTime */
#define IDC_INTERVAL_NONE       230
#define IDC_INTERVAL_1MIN       231
#define IDC_INTERVAL_5MIN       232
#define IDC_INTERVAL_10MIN      233
#define IDC_INTERVAL_15MIN      234
#define IDC_INTERVAL_20MIN      235
#define IDC_INTERVAL_30MIN      236
#define IDC_INTERVAL_60MIN      237

/* Interval sound: the radio buttons that select TimeSound */
#define IDC_SOUND_VOICE         240
#define IDC_SOUND_WALLCLOCK     241
#define IDC_SOUND_KINKON        242
#define IDC_SOUND_WAVEFILE      243
#define IDC_SOUND_MISSING4      244
#define IDC_SOUND_PIPIPI        245
#define IDC_SOUND_MISSING7      246

/* Where the time is shown: the radio buttons that select CaptionType */
#define IDC_CAPTION_NONE        160
#define IDC_CAPTION_TIME        161
#define IDC_CAPTION_TIMEPRODUCT 162
#define IDC_CAPTION_ICONONLY    163
#define IDC_CAPTION_ICONPRODUCT 164

/* Alarm sound, notice and schedule kind */
#define IDC_ALARMSOUND_WAVE     120
#define IDC_ALARMSOUND_BEEP     121
#define IDC_ALARMSOUND_NONE     122
#define IDC_POPUP_WINDOW        310
#define IDC_POPUP_MESSAGE       311
#define IDC_POPUP_NONE          312
#define IDC_ALARM_WEEKDAY       340
#define IDC_ALARM_DATE          341

/* Dialogs, by the numbers of their templates */
#define DLG_ALARM               1
#define DLG_ABOUT               3
#define DLG_OPTIONS             5
#define DLG_INTERVAL            6
#define DLG_ALARMNOTICE         7
#define DLG_MESSAGENOTICE       10
#define DLG_ALARMMESSAGE        13
#define DLG_VOLUME              17
#define DLG_FILESELECT          18

/* Buttons that every dialog shares */
#define IDC_CONFIRM             180     /* "OK", "了解", "セットする" */
#define IDC_CANCEL              190
#define IDC_CLEAR               191
#define IDC_SOUNDTEST           174
#define IDC_HELPBUTTON          200

/* Alarm notices and About */
#define IDC_FACEICON            271
#define IDC_NOTICETEXT          282
#define IDC_ABOUTPANEL          105
#define IDC_ABOUTTITLE          294
#define IDC_ABOUTVERSION        290
#define NoticeTimerId           4
#define AboutTimerId            2

/* Alarm setting dialog */
#define IDC_ALARMHOUR           175
#define IDC_ALARMMINUTE         176
#define IDC_HOURSPIN            172
#define IDC_MINUTESPIN          173
#define IDC_BROWSE              123
#define IDC_WAVENAME            124
#define IDC_ALARMLOOP           130
#define IDC_WEEKDAYLIST         350
#define IDC_EVERYYEAR           351
#define IDC_ALARMYEAR           352
#define IDC_ALARMMONTH          353
#define IDC_ALARMDAY            354
#define IDC_YEARSPIN            355
#define IDC_MONTHSPIN           356
#define IDC_DAYSPIN             357

/* Other settings dialog */
#define IDC_ANIMATEICON         150
#define IDC_HOUR24              152
#define IDC_GARBAGECOLLECTION   154
#define IDC_BRINGICONTOTOP      155
#define IDC_COMMCHECK           156
#define IDC_RESTOREPOSITION     157
#define IDC_HIDEICON            158
#define IDC_CHECKMIDI           159
#define IDC_VOLUMEBUTTON        330

/* Interval settings dialog */
#define IDC_BROWSEINTERVAL      270
#define IDC_INTERVALWAVENAME    211
#define IDC_PRECHIME            212
#define IDC_TALKAMPM            170
#define IDC_ENDINGLIST          210
#define IDC_ZEROHTO12H          153

/* Sound file browser */
#define IDC_FILENAME            370
#define IDC_FILEPATH            371
#define IDC_FILELIST            372

/* Volume dialog */
#define IDC_SETVOLUME           331
#define IDC_VOLUMETEXT          332
#define IDC_VOLUMEBAR           333

/* Alarm message dialog */
#define IDC_MESSAGEEDIT         300

#endif
