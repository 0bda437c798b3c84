// A ringing alarm on the desktop's notifications, and the snooze, through
// the running program on a desktop of the test's own: what the
// notification says, what its buttons do, and what the snooze keeps in
// nozos.ini and rings on the virtual clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alarm/notice.h"
#include "alarm/ring.h"
#include "clock_harness.h"
#include "dialog_helpers.h"
#include "res/resource.h"
#include "app/settings.h"
#include "user/windows/desktop_notes.h"

namespace {

using win16::user::NoteContent;
using win16::user::NoteEvents;

constexpr uint64_t kMinute = 60'000;
// Not 0, because the case table below uses 0 for an alarm that must never ring. The check allows a
// second either way, so the exact value does not matter.
constexpr uint64_t kAtOnce = 1;  // at the first tick

// The desktop's notification server as the clock reaches it.
class FakeDesktop final : public win16::user::NoteHost {
public:
    // A note stays in the list after it is closed and just loses its open flag, so a test can tell
    // how many were ever shown from how many still stand.
    struct Note {
        uint32_t id;
        NoteContent content;
        bool open;
    };
    explicit FakeDesktop(NoteEvents& events) : events_(events) {}

    bool Show(uint32_t id, const NoteContent& content) override {
        notes.push_back(Note{id, content, true});
        return true;
    }
    // An id that was never shown changes nothing.
    void Close(uint32_t id) override {
        for (Note& note : notes)
            if (note.id == id) note.open = false;
    }
    // The user presses the button at `position` of the last note.
    void Press(ClockHarness& clock, int position) {
        // ASSERT leaves this helper alone, not the test that called it; the press is then skipped
        // and the failure recorded.
        ASSERT_FALSE(notes.empty());
        const uint32_t id = notes.back().id;
        // The answer names the button by its position as decimal text: "0" stops the alarm, "1"
        // puts it off. It is delivered through Call, and RunUntilIdle then lets the program finish
        // what the answer set off.
        clock.Call([&] { events_.Answered(id, std::to_string(position)); });
        clock.RunUntilIdle();
    }
    size_t OpenCount() const {
        size_t open = 0;
        for (const Note& note : notes) open += note.open;
        return open;
    }

    std::vector<Note> notes;

private:
    NoteEvents& events_;
};

// A desktop for the clock that is about to start.
FakeDesktop*& Desktop() {
    // Returned by reference so that the host maker can store the new desktop here. It is null
    // until the clock asks for a host, and it owns nothing: the clock holds the object.
    static FakeDesktop* desktop = nullptr;
    return desktop;
}

void PlugDesktop() {
    // Has to run before the clock starts, since the maker is called when the program sets up its
    // notifications. The raw pointer is taken while the unique_ptr is still here, because
    // returning it hands ownership over.
    win16::user::SetNoteHostMaker([](NoteEvents& events) {
        auto desktop = std::make_unique<FakeDesktop>(events);
        Desktop() = desktop.get();
        return desktop;
    });
}

// Each ring of the beeps plays WPIPIPI three times.
size_t RingsSince(ClockHarness& clock, uint64_t since) {
    // The division drops an unfinished ring: 3 beeps give 1, but 2 give 0. Beeps requested in the
    // millisecond `since` itself are counted.
    size_t beeps = 0;
    for (const auto& request : clock.Sound().requests()) beeps += request.name == "WPIPIPI" && request.ms >= since;
    return beeps / 3;
}

std::string SavedLine(const std::string& file, const std::string& key) {
    // The leading CR LF anchors the key to the start of a line, so a longer key that merely ends
    // in the same letters does not match. For "AlarmSnooze1" the result is the whole line without
    // its line end, such as "AlarmSnooze1=2026-12-21 07:35".
    size_t at = file.find("\r\n" + key + "=");
    return at == std::string::npos ? "<missing>" : file.substr(at + 2, file.find("\r\n", at + 2) - at - 2);
}

// Alarm 1 every day at 07:30 with the beeps, shown as `popup`; `more`
// adds keys or replaces these.
std::vector<std::string> DailyAlarm(const char* popup, const std::vector<std::string>& more = {}) {
    std::vector<std::string> lines = {"IntervalTime=0", "AlarmEnable1=1", "AlarmHour1=7", "AlarmMin1=30",
                                      "AlarmSound1=121", std::string("AlarmPopup1=") + popup,
                                      "AlarmDayOrWeek1=340", "AlarmWeek1=0"};
    for (const std::string& line : more) {
        // The key keeps its "=", so "AlarmHour1=" cannot match a key that goes on after the 1. A
        // line without "=" would give an empty key, which matches the first line and replaces it,
        // so each entry of `more` needs one.
        const std::string key = line.substr(0, line.find('=') + 1);
        auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(key); });
        if (same != lines.end())
            *same = line;
        else
            lines.push_back(line);
    }
    return lines;
}

TEST(DesktopNote, ARingWithANoticeSaysTheAlarmsTimeAndMessageWithItsButtons) {
    struct Case {
        const char* popup;
        std::vector<std::string> more;
        bool noted;
        const char* body;
        const char* snooze;
    };
    // The notification depends on two keys: popup 310 or 311 shows one and 312 does not, and with
    // SnoozeMinutes at zero or below there is none even for 310. Without that key the button
    // offers five minutes.
    const Case cases[] = {
        {"310", {}, true, "指定の時間になりました", "5分後"},
        {"311", {"AlarmMsgString1=\x82\xA8\x92\x83"}, true, "お茶", "5分後"},
        {"310", {"SnoozeMinutes=12"}, true, "指定の時間になりました", "12分後"},
        {"312", {}, false, "", ""},
        {"310", {"SnoozeMinutes=0"}, false, "", ""},
        {"310", {"SnoozeMinutes=-3"}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + (c.more.empty() ? "" : " " + c.more[0]));
        // The clock can start once per process, so each case gets a child of its own. A failed
        // expectation in the child would not reach the parent's test result; the verdict travels
        // as the exit status instead.
        if (fork() == 0) {
            PlugDesktop();
            ClockHarness clock("2026-12-21 07:29:50");
            clock.WriteSettings(SettingsFile(DailyAlarm(c.popup, c.more)));
            clock.Start("-N");
            // From 07:29:50 to 07:30:10, ten seconds past the alarm.
            clock.RunFor(20'000);
            bool ok = RingsSince(clock, 0) == 1;
            FakeDesktop* desktop = Desktop();
            // The pointer is still null if the clock never asked for a notification host, which
            // counts as no notes.
            const size_t notes = desktop == nullptr ? 0 : desktop->notes.size();
            ok = ok && notes == (c.noted ? 1u : 0u);
            if (ok && c.noted) {
                // The settings hold code page 932 but the notification is compared as UTF-8, so
                // the bytes 82 A8 92 83 must arrive as お茶. The button order matters as well, since
                // Press answers by position.
                const NoteContent& note = desktop->notes[0].content;
                ok = note.app_name == "Nozo Clock･S" && note.icon == "nozos" && note.summary == "アラーム 07:30" &&
                     note.body == c.body && note.urgency == 2 && note.buttons.size() == 2 &&
                     note.buttons[0].second == "止める" && note.buttons[1].second == c.snooze;
            }
            // _exit ends the child here, so it neither goes on to the next case nor runs the test
            // program's own shutdown.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST(DesktopNote, OkOnTheNoticeWithdrawsTheNotification) {
    PlugDesktop();
    ClockHarness clock("2026-12-21 07:29:50");
    clock.WriteSettings(SettingsFile(DailyAlarm("310")));
    clock.Start("-N");
    clock.RunFor(20'000);
    ASSERT_NE(AlarmNoticeWindow, 0);
    ASSERT_EQ(Desktop()->OpenCount(), 1u);
    Click(clock, AlarmNoticeWindow, IDC_CONFIRM);
    EXPECT_EQ(AlarmNoticeWindow, 0);
    EXPECT_EQ(Desktop()->OpenCount(), 0u);
}

TEST(DesktopNote, StopEndsTheRingingAsOkDoes) {
    PlugDesktop();
    ClockHarness clock("2026-12-21 07:29:50");
    // Sound 120 with AlarmLoop1=1 plays the wave file over and over, so there is a sound still
    // running for the button to stop.
    clock.WriteSettings(SettingsFile(DailyAlarm("310", {"AlarmSound1=120", "AlarmLoop1=1",
                                                         "AlarmWaveFileN1=C:\\ring.wav"})));
    clock.Start("-N");
    clock.RunFor(20'000);
    ASSERT_EQ(AlarmSoundLooping, 1);
    Desktop()->Press(clock, 0);  // 止める
    EXPECT_EQ(AlarmNoticeWindow, 0);
    EXPECT_EQ(AlarmSoundLooping, 0);
    EXPECT_EQ(clock.SoundRequests().back(), "-");
    EXPECT_EQ(Desktop()->OpenCount(), 0u);
    EXPECT_EQ(SavedLine(clock.ReadSettings(), "AlarmSnooze1"), "<missing>");
    // Well past the default five minutes: had the button snoozed the alarm, a second note would be
    // in the list by now.
    clock.RunFor(30 * kMinute);
    EXPECT_EQ(Desktop()->notes.size(), 1u) << "止める put the alarm off";
}

TEST(Snooze, ItStopsTheRingingAndRingsTheAlarmOnceMoreAfterItsMinutes) {
    PlugDesktop();
    ClockHarness clock("2026-12-21 07:29:50");
    clock.WriteSettings(SettingsFile(DailyAlarm("310")));
    clock.Start("-N");
    clock.RunFor(20'000);  // 07:30:10
    Desktop()->Press(clock, 1);  // 5分後
    EXPECT_EQ(AlarmNoticeWindow, 0);
    EXPECT_EQ(clock.SoundRequests().back(), "-");
    EXPECT_EQ(Desktop()->OpenCount(), 0u);
    // The time kept is a whole minute: pressed at 07:30:10, five minutes on gives 07:35, without
    // the ten seconds.
    EXPECT_EQ(SavedLine(clock.ReadSettings(), "AlarmSnooze1"), "AlarmSnooze1=2026-12-21 07:35");

    // Taken after the first ring, so the counts below leave its beeps out.
    const uint64_t pressed = clock.Now();
    clock.RunFor(4 * kMinute + 40'000);  // 07:34:50
    EXPECT_EQ(RingsSince(clock, pressed), 0u);
    clock.RunFor(20'000);  // 07:35:10: its own sound, notice and notification
    EXPECT_EQ(RingsSince(clock, pressed), 1u);
    EXPECT_NE(AlarmNoticeWindow, 0);
    // The first note stays in the list closed, so the second ring is the entry at index 1.
    ASSERT_EQ(Desktop()->notes.size(), 2u);
    EXPECT_TRUE(Desktop()->notes[1].open);
    // The key goes when the snooze rings, so a restart would not ring it again.
    EXPECT_EQ(SavedLine(clock.ReadSettings(), "AlarmSnooze1"), "<missing>");

    // Once per press: left ringing, it does not come back.
    clock.RunFor(60 * kMinute);
    EXPECT_EQ(RingsSince(clock, pressed), 1u);
}

TEST(Snooze, EachPressPutsItOffAgainAcrossMidnight) {
    PlugDesktop();
    ClockHarness clock("2026-12-31 23:49:50");
    // Seven minutes from 23:50 is still the old year, and seven more from 23:57 is 00:04 on 1
    // January. The second press therefore has to carry over into day, month and year.
    clock.WriteSettings(SettingsFile(DailyAlarm("310", {"AlarmHour1=23", "AlarmMin1=50", "SnoozeMinutes=7"})));
    clock.Start("-N");
    clock.RunFor(20'000);
    Desktop()->Press(clock, 1);
    EXPECT_EQ(SavedLine(clock.ReadSettings(), "AlarmSnooze1"), "AlarmSnooze1=2026-12-31 23:57");
    clock.RunFor(7 * kMinute);  // 23:57:10
    ASSERT_EQ(Desktop()->notes.size(), 2u);
    Desktop()->Press(clock, 1);
    EXPECT_EQ(SavedLine(clock.ReadSettings(), "AlarmSnooze1"), "AlarmSnooze1=2027-01-01 00:04");
    // The clock stands at 23:57:10 here, so seven minutes more reach 00:04:10, just past the
    // second snooze.
    const uint64_t pressed = clock.Now();
    clock.RunFor(7 * kMinute);
    EXPECT_EQ(RingsSince(clock, pressed), 1u);
}

// What an earlier run left put off, read at the start.
TEST(Snooze, APutOffAlarmInTheFileRingsWhenItIsDueOrAtOnceWhenItWasMissed) {
    struct Case {
        const char* stored;
        uint64_t ring_after_ms;  // from the start at 12:00:30; 0: never (within a second)
        std::vector<std::string> more;
    };
    // The first case is due at 12:03:00, which is 2 minutes 30 seconds after the start at
    // 12:00:30. A time already past rings at the first tick however old it is, while text in
    // another form or with a thirteenth month never rings.
    const Case cases[] = {
        {"AlarmSnooze3=2026-12-21 12:03", 2 * kMinute + 30'000, {}},
        {"AlarmSnooze3=2026-12-21 11:58", kAtOnce, {}},  // missed while the clock was not running
        {"AlarmSnooze3=2026-12-19 06:00", kAtOnce, {}},
        {"AlarmSnooze3=2026-12-21 12:3", 0, {}},      // not a minute the clock writes
        {"AlarmSnooze3=tomorrow", 0, {}},
        {"AlarmSnooze3=2026-13-21 12:03", 0, {}},
        {"AlarmSnooze3=2026-12-21 11:58", 0, {"EnableAllAlarm=0"}},  // held, as every alarm is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + (c.more.empty() ? std::string() : " " + c.more[0]));
        if (fork() == 0) {
            ClockHarness clock("2026-12-21 12:00:30");
            // Alarm 3 is given a sound and a snooze but no AlarmEnable3, so a ring here can come
            // from the snooze alone. Popup 312 keeps notices and notifications out of it.
            std::vector<std::string> lines = {"IntervalTime=0", "AlarmSound3=121", "AlarmPopup3=312", c.stored};
            lines.insert(lines.end(), c.more.begin(), c.more.end());
            clock.WriteSettings(SettingsFile(lines));
            clock.Start("-N");
            clock.RunFor(10 * kMinute);
            const auto requests = clock.Sound().requests();
            size_t beeps = 0;
            uint64_t first = 0;
            for (const auto& request : requests) {
                if (request.name != "WPIPIPI") continue;
                if (beeps++ == 0) first = request.ms;
            }
            bool ok;
            // The lower bound adds 1000 to `first` instead of taking it from ring_after_ms: the
            // values are unsigned, and 1 - 1000 would wrap to a huge number. A ring must also have
            // removed its key from the file.
            if (c.ring_after_ms == 0)
                ok = beeps == 0;
            else
                ok = beeps == 3 && first + 1000 >= c.ring_after_ms && first <= c.ring_after_ms + 1000 &&
                     SavedLine(clock.ReadSettings(), "AlarmSnooze3") == "<missing>";
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST(Snooze, ClearingTheAlarmInItsDialogEndsItsSnoozeAndCancelDoesNot) {
    for (const int button : {IDC_CLEAR, IDC_CANCEL}) {
        SCOPED_TRACE(button);
        if (fork() == 0) {
            ClockHarness clock("2026-12-21 12:00:30");
            clock.WriteSettings(SettingsFile({"IntervalTime=0", "AlarmSound1=121", "AlarmPopup1=312",
                                              "AlarmSnooze1=2026-12-21 12:03"}));
            clock.Start("-N");
            HWND dlg = OpenFromMenu(clock, IDM_ALARM1);
            Click(clock, dlg, button);
            // Read before time moves on, because the ring at 12:03 removes the key as well and
            // would hide the difference between the two buttons.
            const bool gone = SavedLine(clock.ReadSettings(), "AlarmSnooze1") == "<missing>";
            clock.RunFor(5 * kMinute);
            const bool rang = RingsSince(clock, 0) == 1;
            // Clear must remove the key and stay silent; Cancel must keep the key and let the
            // alarm ring. Either way the dialog is gone.
            _exit(!IsWindow(dlg) && gone == (button == IDC_CLEAR) && rang == (button == IDC_CANCEL) ? 0 : 1);
        }
        int status = 0;
        wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace
