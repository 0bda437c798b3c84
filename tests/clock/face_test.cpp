// The icon's pixels: which face it shows, the blink, the talking frames and
// the time drawn into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "clock/caption.h"
#include "clock/face.h"
#include "clock_harness.h"
#include "gdi/surface.h"
#include "gdi/surface_dc.h"
#include "res/resource.h"
#include "app/settings.h"
#include "shell/winmain.h"
#include "app/program.h"
#include "app/program.h"
#include "user/windows/context.h"
#include "user/frame/window_surface.h"

namespace {

constexpr uint64_t kSecond = 1000;

using Pixels = std::vector<uint32_t>;

// The icon as the screen shows it: what the clock's drawing last put there,
// not what it has drawn and not yet shown.
const win16::gdi::Surface* ShownIcon() {
    const auto& screen = static_cast<const win16::testing::ScriptedPresentation&>(win16::user::Screen());
    return screen.ShownPixels(MainWindow);
}

Pixels IconPixels() {
    const win16::gdi::Surface* surface = ShownIcon();
    Pixels pixels;
    if (surface == nullptr) return pixels;
    for (int y = 0; y < 36; y++)
        for (int x = 0; x < 36; x++) pixels.push_back(surface->At(x, y));
    return pixels;
}

// The icon as it looks with one face on the background: drawn off screen
// with the same resources.
Pixels Reference(LPCSTR iconName) {
    win16::gdi::Surface surface(36, 36);
    HDC hdc = win16::gdi::CreateSurfaceDC(surface, {0, 0}, {0, 0, 36, 36});
    HBITMAP background = LoadBitmap(hInst, "BACKGROUND");
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, background);
    BitBlt(hdc, 0, 0, 36, 36, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(background);
    HICON icon = LoadIcon(hInst, iconName);
    DrawIcon(hdc, 2, 2, icon);
    DestroyIcon(icon);
    win16::gdi::ReleaseSurfaceDC(hdc);
    Pixels pixels;
    for (int y = 0; y < 36; y++)
        for (int x = 0; x < 36; x++) pixels.push_back(surface.At(x, y));
    return pixels;
}

class Faces {
public:
    Faces() {
        for (const char* name : {"NOZOICON", "NOZOICONL", "NOZOICONT0", "NOZOICONT1", "NOZOICONW0"})
            references_[name] = Reference(name);
    }
    // The name of the face the icon shows, "?" when none.
    std::string Shown() const {
        const Pixels now = IconPixels();
        for (const auto& [name, pixels] : references_)
            if (pixels == now) return name;
        return "?";
    }

private:
    std::map<std::string, Pixels> references_;
};

// The face after each of `seconds` new seconds.
std::vector<std::string> Frames(ClockHarness& clock, const Faces& faces, int seconds) {
    std::vector<std::string> shown;
    for (int i = 0; i < seconds; i++) {
        clock.RunFor(kSecond);
        shown.push_back(faces.Shown());
    }
    return shown;
}

TEST(Face, AlternatesEverySecondAndBlinksAfterForty) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AnimateIcon=1", "CaptionType=160"}));
    clock.Start("-N");
    Faces faces;
    EXPECT_EQ(faces.Shown(), "NOZOICON");  // painted at start
    std::vector<std::string> frames = Frames(clock, faces, 46);
    for (int i = 0; i < 40; i++) EXPECT_EQ(frames[i], i % 2 == 0 ? "NOZOICONL" : "NOZOICON") << "second " << i + 1;
    EXPECT_EQ(std::vector<std::string>(frames.begin() + 40, frames.begin() + 44),
              (std::vector<std::string>{"NOZOICONT0", "NOZOICONW0", "NOZOICONT0", "NOZOICONT0"}));
    EXPECT_EQ(frames[44], "NOZOICONL");
    EXPECT_EQ(frames[45], "NOZOICON");
}

TEST(Face, APressOnTheIconStartsTheBlinkAtTheNextSecond) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AnimateIcon=1"}));
    clock.Start("-N");
    Faces faces;
    Frames(clock, faces, 5);
    clock.Call([] { SendMessage(MainWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0); });
    EXPECT_EQ(Frames(clock, faces, 4), (std::vector<std::string>{"NOZOICONT0", "NOZOICONW0", "NOZOICONT0", "NOZOICONT0"}));
}

TEST(Face, TalksOneFramePerFragmentOpenFirstAndEndsClosed) {
    ClockHarness clock("2026-12-21 13:47:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AnimateIcon=1", "PreChime=1", "TalkAmPm=1"}));
    clock.Start("-N");
    Faces faces;
    std::vector<std::pair<std::string, std::string>> seen;
    clock.Sound().SetPlayObserver([&](const std::string& name) { seen.emplace_back(name, faces.Shown()); });
    clock.Call([] { SendMessage(MainWindow, WM_SPEAKTIME, 0, 0); });
    clock.Sound().SetPlayObserver(nullptr);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].first, "WPRETIME");
    EXPECT_EQ(seen[0].second, "NOZOICON");  // the signal plays before the face talks
    for (size_t i = 1; i < seen.size(); i++)
        EXPECT_EQ(seen[i].second, i % 2 == 1 ? "NOZOICONT1" : "NOZOICONT0") << seen[i].first;
    EXPECT_EQ(faces.Shown(), "NOZOICONT0");
}

TEST(Face, WithoutAnimationNothingMovesAndNothingIsDrawnWhileSpeaking) {
    ClockHarness clock("2026-12-21 13:47:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AnimateIcon=0"}));
    clock.Start("-N");
    Faces faces;
    EXPECT_EQ(Frames(clock, faces, 3), (std::vector<std::string>{"NOZOICON", "NOZOICON", "NOZOICON"}));
    clock.Call([] { SendMessage(MainWindow, WM_SPEAKTIME, 0, 0); });
    EXPECT_EQ(faces.Shown(), "NOZOICON");
}

// A mark outside the face shows what was drawn over and what was not.
void MarkCorner() {
    HDC hdc = GetWindowDC(MainWindow);
    SetPixel(hdc, 0, 0, RGB(255, 0, 0));
    ReleaseDC(MainWindow, hdc);
}

uint32_t Corner() { return ShownIcon()->At(0, 0); }

TEST(Face, NothingIsDrawnWithinASecondOrWhileHidden) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AnimateIcon=1", "CaptionType=163"}));
    clock.Start("-N");
    clock.RunFor(1200);
    clock.Call(MarkCorner);
    const Pixels before = IconPixels();
    clock.RunFor(300);  // the next tick falls in the same second
    EXPECT_EQ(IconPixels(), before);
    clock.Call([] { ShowWindow(MainWindow, SW_HIDE); });
    clock.RunFor(5 * kSecond);
    EXPECT_EQ(IconPixels(), before);
}

// The white digits with their black outline, at the bottom, centred.
TEST(Face, TheTimeInTheIconIsWhiteOutlinedAndRedrawnOverTheBackgroundOncePerMinute) {
    ClockHarness clock("2026-12-21 13:05:50");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AnimateIcon=0", "CaptionType=164", "Hour24=0"}));
    clock.Start("-N");
    clock.RunFor(1200);
    const Pixels pm = IconPixels();
    // What the time adds to the plain face: only black and white, in the
    // lower part, every white pixel next to a black one.
    const Pixels face = Reference("NOZOICON");
    int white = 0, outlined = 0, top = 36;
    for (int y = 0; y < 36; y++)
        for (int x = 0; x < 36; x++) {
            const uint32_t pixel = pm[y * 36 + x];
            if (pixel == face[y * 36 + x]) continue;
            ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << x << "," << y;
            top = std::min(top, y);
            if (pixel != 0xFFFFFF) continue;
            white++;
            bool blackNeighbour = false;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < 36 && ny < 36) blackNeighbour |= pm[ny * 36 + nx] == 0;
                }
            outlined += blackNeighbour;
        }
    EXPECT_GT(white, 10);
    EXPECT_EQ(outlined, white);
    EXPECT_GE(top, 18);  // the digits sit at the bottom

    // Within the minute the digits are drawn over themselves: the mark stays.
    clock.Call(MarkCorner);
    clock.RunFor(3 * kSecond);
    EXPECT_EQ(Corner(), 0xFF0000u);
    // A new minute copies the background first.
    clock.RunFor(10 * kSecond);
    EXPECT_NE(Corner(), 0xFF0000u);

    // 13:05 with AM/PM shows the same digits as 01:05; with 24 hours not.
    clock.Runner().Clock().JumpWall(-int64_t(12) * 3600'000 - 11'000);  // 01:05:50
    clock.RunFor(1000);
    EXPECT_EQ(IconPixels(), pm);
    Settings.Hour24 = 1;
    clock.Runner().Clock().JumpWall(int64_t(12) * 3600'000);  // 13:05:54
    clock.RunFor(1000);
    EXPECT_NE(IconPixels(), pm);
}

TEST(Face, PaintRestoresTheBackgroundAndTheFace) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "AnimateIcon=0"}));
    clock.Start("-N");
    Faces faces;
    clock.Call([] {
        HDC hdc = GetWindowDC(MainWindow);
        PatBlt(hdc, 0, 0, 36, 36, BLACKNESS);
        ReleaseDC(MainWindow, hdc);
        InvalidateRect(MainWindow, NULL, FALSE);
        UpdateWindow(MainWindow);
    });
    EXPECT_EQ(faces.Shown(), "NOZOICON");
}

struct TitleCase {
    SHORT captionType, hour24, hour, minute;
    const char* title;
};

TEST(Caption, TheTitleFollowsTheCaptionTypeAndTheClock) {
    ClockHarness clock;
    clock.Start("-N");
    const TitleCase cases[] = {
        {161, 0, 12, 5, "12:05 AM"},  {161, 0, 0, 5, "00:05 AM"},   {161, 0, 13, 5, "01:05 PM"},
        {161, 0, 23, 59, "11:59 PM"}, {161, 1, 23, 59, "23:59"},    {162, 1, 9, 7, "09:07 - Nozo Clock\xA5S"},
        {162, 0, 9, 7, "09:07 AM - Nozo Clock\xA5S"}, {162, 0, 21, 7, "09:07 PM - Nozo Clock\xA5S"},
        {160, 0, 9, 7, "Nozo Clock\xA5S"}, {164, 1, 9, 7, "Nozo Clock\xA5S"}, {170, 0, 9, 7, "Nozo Clock\xA5S"},
        {163, 0, 9, 7, "Nozo Clock\xA5S"},  // 163 leaves the title as it was
    };
    for (const TitleCase& c : cases) {
        char title[80];
        clock.Call([&] {
            Settings.CaptionType = c.captionType;
            Settings.Hour24 = c.hour24;
            UpdateCaption(MainWindow, c.hour, c.minute);
            GetWindowText(MainWindow, title, sizeof title);
        });
        EXPECT_STREQ(title, c.title) << c.captionType << " " << c.hour << ":" << c.minute;
    }
}

TEST(Caption, TimeInTheIconOnlyHidesTheTitleWindowAndLeavingItShowsItAgain) {
    ClockHarness clock("2026-12-21 10:00:00");
    clock.WriteSettings(SettingsFile({"IntervalTime=0", "CaptionType=161"}));
    clock.Start("-N");
    clock.RunFor(2 * kSecond);
    ASSERT_NE(IconTitleWindow, 0);
    char className[16];
    GetClassName(IconTitleWindow, className, sizeof className);
    EXPECT_STREQ(className, "#32772");
    EXPECT_EQ(GetParent(IconTitleWindow), MainWindow);
    EXPECT_TRUE(IsWindowVisible(IconTitleWindow));
    clock.Call([] { Settings.CaptionType = 163; UpdateCaption(MainWindow, 10, 0); });
    clock.RunFor(2 * kSecond);
    EXPECT_FALSE(IsWindowVisible(IconTitleWindow));
    char title[40];
    GetWindowText(MainWindow, title, sizeof title);
    EXPECT_STREQ(title, "10:00 AM");  // the last time stays the title
    clock.Call([] { Settings.CaptionType = 161; UpdateCaption(MainWindow, 10, 2); });
    EXPECT_TRUE(IsWindowVisible(IconTitleWindow));
}

}  // namespace
