#include "backends/RecordingUrlOpener.h"
#include "backends/SystemUrlOpener.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(SystemUrlOpenerTest, OpensOnlyWebAndStoreLinks) {
    struct Case {
        const char* url;
        bool opened;
    };
    CapturedLog log;
    SystemUrlOpener opener(Log(&log), "true"); // a program that takes any argument and exits
    for (Case c : {Case{"https://games.dorvel.example/page", true}, Case{"HTTP://example.test", true},
                   Case{"market://details?id=com.dorvel.hub", true}, Case{"", false},
                   Case{"--help", false}, Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false},
                   Case{"javascript:alert(1)", false}, Case{"https://a.test/\nx", false}}) {
        EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), 6);
}

TEST(SystemUrlOpenerTest, PassesTheUrlAsOneArgumentWithoutAShell) {
    const fs::path dir = fs::path(std::getenv("DORVEL_TEST_TMP") ? std::getenv("DORVEL_TEST_TMP")
                                                                  : fs::temp_directory_path().string()) /
                         "url-opener";
    fs::create_directories(dir);
    const fs::path script = dir / "record-args";
    const fs::path out = dir / "args.txt";
    fs::remove(out);
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);

    SystemUrlOpener opener(Log(), script.string());
    const std::string url = "https://a.test/?q=1;touch /tmp/x&y=$(id) `id`";
    ASSERT_TRUE(opener.Open(url));
    std::string recorded;
    for (int i = 0; i < 200 && recorded.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        recorded = text.str();
    }
    EXPECT_EQ(recorded, "1|" + url);
    fs::remove_all(dir);
}

TEST(RecordingUrlOpenerTest, RecordsOpenedAndFailedLinks) {
    RecordingUrlOpener opener;
    opener.failPrefixes = {"market://"};
    EXPECT_FALSE(opener.Open("market://details?id=a"));
    EXPECT_TRUE(opener.Open("https://play.example/store/apps/details?id=a"));
    EXPECT_EQ(opener.failed, std::vector<std::string>{"market://details?id=a"});
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://play.example/store/apps/details?id=a"});
}

} // namespace
