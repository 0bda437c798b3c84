// The ICCCM title (WM_NAME, WM_ICON_NAME) spelled without Xlib's locale
// machinery, against Xlib's own XStdICCTextStyle conversion in a UTF-8
// locale, on a real X server (run_under_xvfb.sh starts one): Xlib needs
// the server to name COMPOUND_TEXT.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <memory>
#include <optional>
#include <string>

#include "backend/x11/icccm_text.h"
#include "backend/x11/window_hints.h"
#include "kernel/cp932.h"

namespace {

using win16::x11::IcccmText;
using win16::x11::ToIcccmText;

// Byte by byte in hex, so that a mismatch shows where the spellings part.
std::string Hex(const std::optional<IcccmText>& text) {
    if (!text) return "(none)";
    std::string out = text->type == IcccmText::Type::kString ? "STRING:" : "COMPOUND_TEXT:";
    for (const unsigned char c : text->bytes) {
        constexpr char kDigits[] = "0123456789abcdef";
        out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

class IcccmTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X display";
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "ja_JP.UTF-8"}) {
            if (std::setlocale(LC_CTYPE, name) != nullptr && XSupportsLocale()) {
                utf8_locale_ = name;
                break;
            }
        }
        std::setlocale(LC_CTYPE, "C");
        if (utf8_locale_.empty()) GTEST_SKIP() << "no UTF-8 locale that Xlib supports (locale -a)";
    }
    void TearDown() override {
        std::setlocale(LC_CTYPE, "C");
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    // Xlib's spelling in the UTF-8 locale; empty where it cannot convert.
    std::optional<IcccmText> XlibSpelling(const std::string& utf8) {
        std::setlocale(LC_CTYPE, utf8_locale_.c_str());
        char* list[] = {const_cast<char*>(utf8.c_str())};
        XTextProperty property{};
        const int result = Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &property);
        std::setlocale(LC_CTYPE, "C");
        if (result != Success) return std::nullopt;
        std::optional<IcccmText> text = Read(property);
        XFree(property.value);
        return text;
    }
    std::optional<IcccmText> Read(const XTextProperty& property) {
        IcccmText text;
        if (property.encoding == XInternAtom(display_, "COMPOUND_TEXT", False)) {
            text.type = IcccmText::Type::kCompoundText;
        } else if (property.encoding != XA_STRING || property.format != 8) {
            return std::nullopt;
        }
        text.bytes.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        return text;
    }

    Display* display_ = nullptr;
    std::string utf8_locale_;
};

TEST_F(IcccmTextTest, SpellsTheProgramsTitlesAsXlibDoes) {
    const char* const kTitles[] = {
        "",
        "Nozo Clock",
        "10:07",
        "Nozo Clock･S",
        "10:07 Nozo Clock･S",
        "café ¥100 ±§×÷ ¶",
        "a\tb\nc",
        "アラームセット",
        "その他の設定",
        "インターバルの設定",
        "アラーム表示メッセージの入力",
        "アラーム 5 のセット（セットされていません）",
        "ｱｲｺﾝﾀｲﾄﾙに時刻 + ﾀｲﾄﾙを表示",
        "アイコンに時刻を表示(ﾀｲﾄﾙ無し)",
        "ｱﾗｰﾑ",
        "時刻設定",
        "ｱé",        // back to Latin-1 on the right after the katakana
        "é日A",       // back to ASCII on the left after JIS X 0208
        "○×△□ ─┼ ０９Ａｚ ぁん ヴヶ ・ー 々〆",
    };
    for (const char* title : kTitles) {
        const std::optional<IcccmText> ours = ToIcccmText(title);
        ASSERT_TRUE(ours.has_value()) << title;
        EXPECT_EQ(Hex(ours), Hex(XlibSpelling(title))) << title;
    }
}

// Xlib takes these to sets beyond code page 932's common ground (KS C 5601,
// the Greek and Baltic sets, UTF-8 segments) or spells control characters
// in compound text its own way: the title goes to Xlib as it is.
TEST_F(IcccmTextTest, LeavesToXlibWhatItSpellsInOtherSets) {
    const char* const kLeft[] = {
        "①", "Ⅰ", "～", "－", "∥", "“日”", "Ωmega", "Жук", "纊", "한글", "😀", "日\n本", "\xFF", "\xC0\xAF", "\xED\xA0\x80",
    };
    for (const char* text : kLeft) EXPECT_EQ(Hex(ToIcccmText(text)), Hex(std::nullopt)) << text;
}

// Every character code page 932 has, in Xlib's JIS X 0208 table or not:
// ours is Xlib's wherever we spell it, and every kanji and kana is ours.
TEST_F(IcccmTextTest, EveryCodePage932CharacterIsXlibsSpellingOrLeftToIt) {
    int ours_count = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string utf8 = win16::cp932::ToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            if (utf8.find("\xEF\xBF\xBD") != std::string::npos) continue;  // unassigned
            const std::optional<IcccmText> ours = ToIcccmText(utf8);
            const bool kanji_or_kana = lead == 0x82 || (lead == 0x83 && trail <= 0x96) || (lead >= 0x88 && lead <= 0x9F) ||
                                       (lead >= 0xE0 && lead <= 0xEA);
            if (kanji_or_kana) {
                EXPECT_TRUE(ours.has_value()) << utf8;
            }
            if (!ours) continue;
            ++ours_count;
            EXPECT_EQ(Hex(ours), Hex(XlibSpelling(utf8))) << utf8;
        }
    }
    for (int kana = 0xA1; kana <= 0xDF; ++kana) {
        const std::string utf8 = win16::cp932::ToUtf8(std::string(1, static_cast<char>(kana)));
        EXPECT_EQ(Hex(ToIcccmText(utf8)), Hex(XlibSpelling(utf8))) << utf8;
    }
    // JIS X 0208 holds 6,879 characters; all but the Greek, the Cyrillic,
    // a few symbols and the Latin-1 ones are ours.
    EXPECT_GT(ours_count, 6600);
}

// The program sets its titles before anything chooses a locale (the C
// one); they must be spelled as in a UTF-8 locale all the same, and with
// JIS X 0208 for Japanese, not with whichever set Xlib's C locale tries first.
TEST_F(IcccmTextTest, WindowTitlesAreTheUtf8LocalesSpellingInTheCLocale) {
    std::unique_ptr<win16::x11::X11Connection> x = win16::x11::X11Connection::Open(nullptr);
    ASSERT_TRUE(x);
    const Window window = XCreateSimpleWindow(x->Dpy(), DefaultRootWindow(x->Dpy()), 0, 0, 10, 10, 0, 0, 0);
    for (const char* title : {"Nozo Clock･S", "アラームセット", "10:07 ｱﾗｰﾑ 時刻"}) {
        win16::x11::SetTitle(*x, window, title);
        XSync(x->Dpy(), False);
        for (const ::Atom property : {XA_WM_NAME, XA_WM_ICON_NAME}) {
            XTextProperty set{};
            ASSERT_NE(XGetTextProperty(x->Dpy(), window, &set, property), 0) << title;
            EXPECT_EQ(Hex(Read(set)), Hex(XlibSpelling(title))) << title;
            XFree(set.value);
        }
    }
    XDestroyWindow(x->Dpy(), window);
}

}  // namespace
