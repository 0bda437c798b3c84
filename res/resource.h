/* Every id of the clock: strings, dialogs, controls, commands, messages, timers. */
#ifndef NOZOS_RESOURCE_H
#define NOZOS_RESOURCE_H

/* Strings */
#define IDS_PRODUCTCAPTION      1
#define IDS_NOWAVEDEVICE        2
#define IDS_INIWRITEERROR       3
#define IDS_INIPATHTITLE        4
#define IDS_HELPOPENFAILED      5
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

/* Menu commands (multiples of 16, as the system menu reports them) */
#define IDM_ABOUT               2064
#define IDM_INTERVAL            2096
#define IDM_OPTIONS             2112
#define IDM_ALARM1              2144
#define IDM_ALARM2              2160
#define IDM_ALARM3              2176
#define IDM_ALARM4              2192
#define IDM_ALARM5              2208
#define IDM_SPEAKTIME           2304
#define IDM_RINGALARM           2320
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

#endif
