// nozos.ini as the clock reads and writes it, through the real program.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "clock_harness.h"
#include "app/profile.h"
#include "app/settings.h"
#include "profile_writes.h"
#include "app/profile.h"
#include "app/settings.h"
#include "shell/mainwnd.h"
#include "shell/winmain.h"
#include "app/program.h"

namespace {

std::string Line(const std::string& file, const std::string& key) {
    size_t at = file.find("\r\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    size_t start = at + 2;
    return file.substr(start, file.find("\r\n", start) - start);
}

TEST(SettingsFile, FirstStartWritesEveryKeyInOrderWithTheDefaults) {
    ClockHarness clock;
    clock.Start("-N");
    EXPECT_EQ(clock.ReadSettings(), FirstStartFile());
    EXPECT_EQ(Settings.IntervalTime, 236);
    EXPECT_EQ(Settings.CaptionType, 160);
    EXPECT_EQ(Settings.TalkAmPm, 1);
    EXPECT_EQ(Settings.Alarm[4].AlarmYear, -1);
}

TEST(SettingsFile, EndingTheClockSavesAgainWithTheIconPosition) {
    ClockHarness clock;
    clock.Start("-N");
    clock.Call([] { SendMessage(MainWindow, WM_MOVE, 0, MAKELPARAM(-31, 700)); });
    clock.Close();
    ASSERT_TRUE(clock.Finished());
    const std::string file = clock.ReadSettings();
    EXPECT_EQ(Line(file, "IconPosX"), "IconPosX=-31");
    EXPECT_EQ(Line(file, "IconPosY"), "IconPosY=700");
}

TEST(SettingsFile, APositionOfMinus32OrLessLeavesTheSavedOneAlone) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "IconPosX=5", "IconPosY=6"}));
    clock.Start("-N");
    clock.Call([] { SendMessage(MainWindow, WM_MOVE, 0, MAKELPARAM(-32, 0)); });
    clock.Close();
    EXPECT_EQ(Line(clock.ReadSettings(), "IconPosX"), "IconPosX=5");
    EXPECT_EQ(Line(clock.ReadSettings(), "IconPosY"), "IconPosY=6");
}

// A hand-edited file: values out of their sets, missing keys, overlong
// texts, other sections and comments, no final newline.
TEST(SettingsFile, HandEditedValuesLoadAsTheirRulesSayAndForeignLinesStay) {
    ClockHarness clock;
    const std::string longMessage(150, 'm');
    const std::string longPath = "C:\\" + std::string(120, 'p') + ".WAV";
    clock.WriteSettings("; my notes\r\n[Other]\r\nkey=value\r\n[nozo clock\xA5s]\r\n"
                        "IntervalTime=45\r\nTimeSound=4\r\nHourZero=1\r\nGarbageCollection=257\r\n"
                        "Hour24 = 1 \r\nAnimateIcon=yes\r\nMyOwnKey=kept\r\n"
                        "AlarmPopup2=311\r\nAlarmPopup3=311\r\nAlarmMsgString3=" + longMessage + "\r\n"
                        "NTimeWaveFile=" + longPath + "\r\nAlarmYear4=1999");
    clock.Start("-N");

    EXPECT_EQ(Settings.IntervalTime, 230);
    EXPECT_EQ(Settings.TimeSound, 244);
    EXPECT_EQ(Settings.ZeroHto12H, 1);       // ZeroHto12H missing wins over HourZero
    EXPECT_EQ(Settings.GarbageCollection, 1);
    EXPECT_EQ(Settings.Hour24, 1);
    EXPECT_EQ(Settings.AnimateIcon, 0);
    EXPECT_EQ(Settings.CaptionType, 162);    // missing, and not a first start
    EXPECT_EQ(Settings.Alarm[1].AlarmPopup, 310);
    EXPECT_EQ(Settings.Alarm[2].AlarmPopup, 311);
    EXPECT_EQ(std::string(Settings.Alarm[2].AlarmMsgString), longMessage.substr(0, 100));
    EXPECT_EQ(std::string(Settings.NTimeWaveFile), longPath.substr(0, 79));
    EXPECT_EQ(Settings.Alarm[3].AlarmYear, 1999);

    const std::string file = clock.ReadSettings();
    EXPECT_EQ(file.rfind("; my notes\r\n[Other]\r\nkey=value\r\n", 0), 0u) << file;
    EXPECT_EQ(Line(file, "IntervalTime"), "IntervalTime=0");
    EXPECT_EQ(Line(file, "TimeSound"), "TimeSound=4");
    EXPECT_EQ(Line(file, "HourZero"), "HourZero=1");
    EXPECT_EQ(Line(file, "ZeroHto12H"), "ZeroHto12H=1");
    EXPECT_EQ(Line(file, "GarbageCollection"), "GarbageCollection=1");
    EXPECT_EQ(Line(file, "MyOwnKey"), "MyOwnKey=kept");
    EXPECT_EQ(Line(file, "AlarmPopup2"), "AlarmPopup2=310");
}

// A value longer than its field is cut on load; saving the cut value would
// point at a file that does not exist. It stays until the field changes.
TEST(SettingsFile, AValueCutOnLoadIsNotWrittenBackUntilItChanges) {
    ClockHarness clock;
    // The cut falls inside a double-byte character at byte 79.
    const std::string longPath = "C:\\" + std::string(75, 'p') + "\x82\xA0" + std::string(197, 'q') + ".WAV";
    const std::string hugeMessage(1 << 20, 'm');
    const std::string fitting = "C:\\" + std::string(72, 'f') + ".WAV";  // 79 bytes: not cut
    // 120 bytes of double-byte characters: one byte past the limit falls
    // inside a character, so only the value's own length tells.
    std::string kana;
    for (int i = 0; i < 60; ++i) kana += "\x82\xA0";
    clock.WriteSettings(SettingsFile({"IntervalTime=30", "NTimeWaveFile=" + longPath, "AlarmMsgString1=" + hugeMessage,
                                      "AlarmMsgString2=" + hugeMessage, "AlarmWaveFileN3=" + fitting,
                                      "AlarmMsgString4=" + kana}));
    clock.Start("-N");
    EXPECT_EQ(std::string(Settings.NTimeWaveFile), longPath.substr(0, 78));
    EXPECT_EQ(std::string(Settings.Alarm[0].AlarmMsgString), hugeMessage.substr(0, 100));
    clock.Call([] {
        lstrcpy(Settings.Alarm[1].AlarmMsgString, "changed");
        SaveSettings(MainWindow);
    });
    clock.Close();
    const std::string file = clock.ReadSettings();
    EXPECT_EQ(Line(file, "NTimeWaveFile"), "NTimeWaveFile=" + longPath);
    EXPECT_EQ(Line(file, "AlarmMsgString1"), "AlarmMsgString1=" + hugeMessage);
    EXPECT_EQ(Line(file, "AlarmMsgString2"), "AlarmMsgString2=changed");
    EXPECT_EQ(Line(file, "AlarmWaveFileN3"), "AlarmWaveFileN3=" + fitting);
    EXPECT_EQ(std::string(Settings.Alarm[3].AlarmMsgString), kana.substr(0, 100));
    EXPECT_EQ(Line(file, "AlarmMsgString4"), "AlarmMsgString4=" + kana);
}

// A number written on its own (the alarm check disarming a one-shot alarm,
// the year an every-year alarm last rang) is what the file holds from then
// on: enabling the alarm again reaches the file with the next save of the
// changes. Alarms 1 and 5: the first and the last number a key ends in.
TEST(SettingsFile, ANumberWrittenOnItsOwnIsWhatTheNextSaveOfChangesComparesWith) {
    ClockHarness clock;
    clock.Start("-N");
    clock.Call([] {
        for (int alarm : {0, 4}) {
            Settings.Alarm[alarm].AlarmEnable = 1;
            Settings.Alarm[alarm].AlarmEYear = 2026;
        }
        SaveSettings(MainWindow);
        for (int alarm : {0, 4}) {  // as the alarm check does
            Settings.Alarm[alarm].AlarmEnable = 0;
            WriteAlarmNumber("AlarmEnable%d", alarm, 0);
            Settings.Alarm[alarm].AlarmEYear = 2027;
            WriteAlarmNumber("AlarmEYear%d", alarm, 2027);
        }
        Settings.Alarm[0].AlarmEnable = 1;  // the user sets it again
        Settings.Alarm[4].AlarmEnable = 1;
        SaveSettingChanges(MainWindow);
    });
    const std::string file = clock.ReadSettings();
    EXPECT_EQ(Line(file, "AlarmEnable1"), "AlarmEnable1=1");
    EXPECT_EQ(Line(file, "AlarmEnable5"), "AlarmEnable5=1");
    EXPECT_EQ(Line(file, "AlarmEYear1"), "AlarmEYear1=2027");
    EXPECT_EQ(Line(file, "AlarmEYear5"), "AlarmEYear5=2027");
    clock.Close();
}

struct ConversionCase {
    const char* stored;
    SHORT loaded;
    const char* saved;
};

// Both conversions in and out, each row through LoadSettings and
// SaveSettings of the running clock.
TEST(SettingsFile, IntervalAndSoundCodesConvertBothWays) {
    ClockHarness clock;
    clock.Start("-N");
    const ConversionCase intervals[] = {{"0", 230, "0"},    {"1", 231, "1"},   {"5", 232, "5"},   {"10", 233, "10"},
                                        {"15", 234, "15"},  {"20", 235, "20"}, {"30", 236, "30"}, {"60", 237, "60"},
                                        {"45", 230, "0"},   {"-1", 230, "0"},  {"x", 230, "0"}};
    const ConversionCase sounds[] = {{"1", 241, "1"}, {"2", 242, "2"}, {"3", 240, "3"}, {"4", 244, "4"},
                                     {"5", 243, "5"}, {"6", 245, "6"}, {"7", 246, "7"}, {"0", 240, "3"},
                                     {"8", 240, "3"}, {"-1", 240, "3"}};
    auto check = [&](const char* key, const ConversionCase& row, SHORT* field) {
        clock.Call([&] {
            WritePrivateProfileString(ProductCaption, key, row.stored, SettingsFilePath);
            LoadSettings(MainWindow);
            EXPECT_EQ(*field, row.loaded) << key << "=" << row.stored;
            SaveSettings(MainWindow);
        });
        EXPECT_EQ(Line(clock.ReadSettings(), key), std::string(key) + "=" + row.saved);
    };
    for (const ConversionCase& row : intervals) check("IntervalTime", row, &Settings.IntervalTime);
    for (const ConversionCase& row : sounds) check("TimeSound", row, &Settings.TimeSound);
}

TEST(SettingsFile, BinaryJunkAndHugeLinesLoadDefaultsAndSurviveTheSave) {
    ClockHarness clock;
    std::string junk = std::string("\x00\xFF\x81\r\n", 5) + std::string(1 << 20, 'J') + "\r\n";
    junk += "[Nozo Clock\xA5S]\r\nCaptionType=161\r\nBadKey\x82=\x83\r\nWaveVolume=\x81\x40\r\n";
    clock.WriteSettings(junk);
    clock.Start("-N");
    EXPECT_EQ(Settings.CaptionType, 161);
    EXPECT_EQ(Settings.WaveVolume, 0);  // not a number reads as 0
    const std::string file = clock.ReadSettings();
    EXPECT_EQ(file.substr(0, junk.find("[Nozo")), junk.substr(0, junk.find("[Nozo")));
    EXPECT_NE(file.find("BadKey\x82=\x83\r\n"), std::string::npos);
    EXPECT_EQ(Line(file, "WaveVolume"), "WaveVolume=0");
}

TEST(SettingsFile, AWriteThatFailsShowsBothBoxesAndStopsAtThatKey) {
    ClockHarness clock;
    // A directory where the file should be: nothing can be read or written.
    std::filesystem::create_directory(clock.SettingsPath());
    clock.Start("-N");
    const auto& boxes = clock.Screen().MessageBoxes();
    // The first start saves inside the load and once more after it; both fail.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "\x83\x47\x83\x89\x81\x5B\x81\x46\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B "
                             "\"nozos.ini\" \x82\xAA\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5"
                             "\x82\xB5\x82\xBD");
    EXPECT_EQ(boxes[0].caption, "Nozo Clock\xA5S");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(boxes[1].text, std::string(SettingsFilePath));
    EXPECT_EQ(boxes[1].caption, "nozos.ini.INI\x82\xCC\x83\x70\x83\x58");
    EXPECT_EQ(boxes[1].style, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(clock.Screen().Beeps().empty());
    EXPECT_TRUE(std::filesystem::is_directory(clock.SettingsPath()));
    // Each save stopped at its first key, which failed.
    const ProfileWrite failed{"IntervalTime", false};
    EXPECT_EQ(ProfileWrites(), (std::vector<ProfileWrite>{failed, failed}));
}

// A disk that fills up in the middle of a save: the file may not grow
// beyond its size, and CaptionType is the first key whose new value is
// longer than the old one.
TEST(SettingsFile, ASaveCutShortByAFullDiskKeepsTheKeysBeforeAndLeavesTheRest) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile({"IntervalTime=10", "PreChime=0", "NEndingOfWord=1", "HourZero=1", "Hour24=0",
                                      "TalkAmPm=0", "TimeSound=1", "NTimeWaveFile=", "AnimateIcon=0",
                                      "CaptionType=9", "ZeroHto12H=1", "HideIcon=0", "EnableAllAlarm=1"}));
    clock.Start("-N");
    const std::string before = clock.ReadSettings();
    const size_t boxesBefore = clock.Screen().MessageBoxes().size();
    clock.Call([&] {
        Settings.IntervalTime = 236;   // 30: as long as 10
        Settings.PreChime = 1;
        Settings.NEndingOfWord = 0;
        Settings.ZeroHto12H = 0;
        Settings.AnimateIcon = 1;
        Settings.CaptionType = 162;    // 9 becomes 162: the file would grow
        Settings.HideIcon = 1;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = before.size() + 1;
        setrlimit(RLIMIT_FSIZE, &limit);
        SaveSettings(MainWindow);
        setrlimit(RLIMIT_FSIZE, &saved);
    });
    const std::string file = clock.ReadSettings();
    EXPECT_EQ(Line(file, "IntervalTime"), "IntervalTime=30");
    EXPECT_EQ(Line(file, "PreChime"), "PreChime=1");
    EXPECT_EQ(Line(file, "NEndingOfWord"), "NEndingOfWord=0");
    EXPECT_EQ(Line(file, "HourZero"), "HourZero=0");
    EXPECT_EQ(Line(file, "AnimateIcon"), "AnimateIcon=1");
    EXPECT_EQ(Line(file, "CaptionType"), "CaptionType=9");
    EXPECT_EQ(Line(file, "ZeroHto12H"), "ZeroHto12H=1");
    EXPECT_EQ(Line(file, "HideIcon"), "HideIcon=0");
    const auto& boxes = clock.Screen().MessageBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + 2);
    EXPECT_EQ(boxes[boxesBefore].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(boxes[boxesBefore + 1].text, std::string(SettingsFilePath));
    // Memory keeps what was set, and the next save tries again.
    EXPECT_EQ(Settings.CaptionType, 162);
    clock.Call([] { SaveSettings(MainWindow); });
    EXPECT_EQ(Line(clock.ReadSettings(), "CaptionType"), "CaptionType=162");
}

// The saved icon position is the icon's own, and only an icon that was
// really placed or moved saves one: a hidden window has no icon.
struct IconPositionCase {
    const char* name;
    const char* hide_icon;
    const char* restore_position;
};

void PrintTo(const IconPositionCase& c, std::ostream* out) { *out << c.name; }

class SavedIconPosition : public testing::TestWithParam<IconPositionCase> {};

TEST_P(SavedIconPosition, StaysWhereTheIconWas) {
    ClockHarness clock;
    clock.WriteSettings(SettingsFile({"IntervalTime=30", GetParam().hide_icon, GetParam().restore_position,
                                      "IconPosX=500", "IconPosY=300"}));
    clock.Start("-N");
    clock.RunFor(3000);
    clock.Close();
    const std::string file = clock.ReadSettings();
    EXPECT_EQ(Line(file, "IconPosX") + " " + Line(file, "IconPosY"), "IconPosX=500 IconPosY=300");
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, SavedIconPosition,
    testing::Values(IconPositionCase{"HiddenAndRestored", "HideIcon=1", "RestorePosition=1"},
                    IconPositionCase{"HiddenNeverPlaced", "HideIcon=1", "RestorePosition=0"},
                    IconPositionCase{"ShownAndRestored", "HideIcon=0", "RestorePosition=1"}),
    [](const testing::TestParamInfo<IconPositionCase>& param) { return std::string(param.param.name); });

}  // namespace
