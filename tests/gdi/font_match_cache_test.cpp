// fontconfig's answers kept across starts: they hold while nothing it
// read has changed, and a start that has them draws without waiting for
// fontconfig's configuration to load.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "backend/freetype/freetype_backend.h"
#include "backend/freetype/match_cache.h"

namespace win16::freetype {
namespace {

namespace fs = std::filesystem;

class FontMatchCache : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "font-matches-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        setenv("HOME", dir_.c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("FC_LANG");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The file fontconfig gives for a plain sans-serif face on this host.
    static FontFile SansFile() {
        FontFile file;
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file.path = reinterpret_cast<char*>(path);
            FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return file;
    }

    fs::path dir_;
};

TEST_F(FontMatchCache, AnswersHoldUntilWhatFontconfigReadChanges) {
    const std::string watched = (dir_ / "fonts.conf").string();
    const std::string appearing = (dir_ / "conf.d").string();
    const FontFile face{(dir_ / "face.ttf").string(), 1};
    const std::string path = (dir_ / "cache" / "app" / "font-matches").string();
    const struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"nothing changed", [] {}},
        {"a configuration file rewritten", [&] { std::ofstream(watched) << "<fontconfig><dir>x</dir></fontconfig>"; }},
        {"a watched place appears", [&] { fs::create_directory(appearing); }},
        {"the face's file replaced", [&] {
             fs::remove(face.path);
             std::ofstream(face.path) << "other";
         }},
        {"the language asked for", [] { setenv("FC_LANG", "ja", 1); }},
        {"the configuration named elsewhere", [] { setenv("FONTCONFIG_FILE", "/nowhere/fonts.conf", 1); }},
        {"a damaged cache", [&] { std::ofstream(path, std::ios::app) << "garbage\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsetenv("FC_LANG");
        unsetenv("FONTCONFIG_FILE");
        fs::remove_all(appearing);
        std::ofstream(watched) << "<fontconfig/>";
        std::ofstream(face.path) << "face";
        MatchCache written;
        written.Record(7, face);
        ASSERT_TRUE(written.Save(path, {watched, appearing}));

        c.change();
        const MatchCache read = MatchCache::Load(path);
        if (std::string(c.name) == "nothing changed") {
            ASSERT_TRUE(read.Find(7).has_value());
            EXPECT_EQ(*read.Find(7), face);
            EXPECT_FALSE(read.Find(3).has_value());
        } else {
            EXPECT_TRUE(read.Empty());
        }
    }
}

// The configuration loading ahead is held up (its file is a pipe nobody
// writes yet); with last start's answer kept, the face is there at once.
TEST_F(FontMatchCache, AKeptAnswerDrawsWithoutWaitingForTheConfiguration) {
    const FontFile sans = SansFile();
    ASSERT_FALSE(sans.path.empty()) << "no sans-serif face on this host";
    const std::string pipe = (dir_ / "fonts.conf").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    setenv("FONTCONFIG_FILE", pipe.c_str(), 1);
    const gdi::FaceRequest request{gdi::FontClass::Sans, false, false};
    MatchCache kept;
    kept.Record(RequestKey(request), sans);
    ASSERT_TRUE(kept.Save(MatchCachePath(), {pipe}));

    // Lets the configuration through once the face is open, or after a
    // while, so that a start that waits for it fails here instead of hanging.
    std::promise<void> opened;
    std::thread release([&pipe, done = opened.get_future()] {
        done.wait_for(std::chrono::seconds(5));
        const int fd = open(pipe.c_str(), O_WRONLY);
        const char empty[] = "<fontconfig/>";
        if (fd >= 0 && write(fd, empty, sizeof empty - 1) >= 0) close(fd);
    });
    LoadAhead();
    std::unique_ptr<gdi::FontRasterizer> rasterizer = CreateRasterizer();
    ASSERT_NE(rasterizer, nullptr);
    const std::shared_ptr<gdi::FontFace> face = rasterizer->OpenFace(request);
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->Design().units_per_em, 0);
    opened.set_value();
    release.join();
}

}  // namespace
}  // namespace win16::freetype
