#include "backends/RecordingUrlOpener.h"
#include "backends/SystemUrlOpener.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls `done` every 10 ms for up to five seconds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// A folder of the running test holding a shell script to stand in for `xdg-open`.
class OpenerScript : public testing::Test {
protected:
    OpenerScript() {
        const char* base = std::getenv("DORVEL_TEST_TMP");
        dir = (base && *base ? fs::path(base) : fs::temp_directory_path()) /
              ("url-opener-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~OpenerScript() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Writes the script with `body` after the #! line and returns its path.
    fs::path Script(const std::string& body) {
        const fs::path script = dir / "opener";
        std::ofstream(script) << "#!/bin/sh\n" << body;
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    fs::path dir;
};

TEST(SystemUrlOpenerTest, OpensOnlyWebAndStoreLinks) {
    struct Case {
        const char* url;
        bool opened;
    };
    CapturedLog log;
    // A program that takes any argument and exits; `echo` answers every handler query.
    SystemUrlOpener opener(Log(&log), "true", "echo");
    for (Case c : {Case{"https://games.dorvel.example/page", true}, Case{"HTTP://example.test", true},
                   Case{"market://details?id=com.dorvel.hub", true}, Case{"", false},
                   Case{"--help", false}, Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false},
                   Case{"javascript:alert(1)", false}, Case{"https://a.test/\nx", false}}) {
        EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), 6);
}

TEST(SystemUrlOpenerTest, AProgramThatCannotStartFailsWithTheReason) {
    CapturedLog log;
    SystemUrlOpener opener(Log(&log), "/nonexistent/opener", "echo");
    EXPECT_FALSE(opener.Open("https://a.test/"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "/nonexistent/opener: No such file or directory"), 1);
}

TEST_F(OpenerScript, PassesTheUrlAsOneArgumentWithoutAShell) {
    const fs::path out = dir / "args.txt";
    const fs::path script = Script("printf '%s|%s' \"$#\" \"$1\" > '" + out.string() + ".part'\nmv '" +
                                   out.string() + ".part' '" + out.string() + "'\n");

    SystemUrlOpener opener(Log(), script.string(), "echo");
    const std::string url = "https://a.test/?q=1;touch /tmp/x&y=$(id) `id`";
    ASSERT_TRUE(opener.Open(url));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));
    EXPECT_EQ(ReadText(out), "1|" + url);
}

// The app holds sockets and files opened without close-on-exec (as libraries may open
// them); none of them may reach the opener, and the opener is reaped once it ends.
TEST_F(OpenerScript, OpenerGetsOnlyTheStandardDescriptorsAndIsReaped) {
    std::vector<int> held;
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    held.insert(held.end(), {pair[0], pair[1]});
    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(tcp, 0);
    held.push_back(tcp);
    const int file = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(file, 0);
    held.push_back(file);
    int highest = 0;
    for (int fd : held) {
        ASSERT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        highest = std::max(highest, fd);
    }

    // The script names its pid, then becomes `readlink`, which prints the target of each
    // descriptor above 2 that it holds, and nothing for the ones it does not.
    const fs::path pidFile = dir / "pid";
    const fs::path out = dir / "descriptors.txt";
    std::string targets;
    for (int fd = 3; fd <= highest + 16; ++fd) targets += " /proc/self/fd/" + std::to_string(fd);
    const fs::path script = Script("echo $$ > '" + pidFile.string() + ".part'\nmv '" + pidFile.string() + ".part' '" +
                                   pidFile.string() + "'\nexec readlink" + targets + " > '" + out.string() +
                                   "' 2> /dev/null\n");

    SystemUrlOpener opener(Log(), script.string(), "echo");
    ASSERT_TRUE(opener.Open("https://a.test/"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(pidFile); }));
    const pid_t child = std::stoi(ReadText(pidFile));
    // A zombie still answers signal 0; only a reaped child is gone.
    EXPECT_TRUE(WaitFor([&] { return ::kill(child, 0) != 0 && errno == ESRCH; })) << "opener " << child
                                                                                   << " was not reaped";
    EXPECT_EQ(ReadText(out), "");

    for (int fd : held) ::close(fd);
}

TEST_F(OpenerScript, ASchemeWithoutAHandlerFailsWithoutStartingTheOpener) {
    const fs::path started = dir / "started";
    const fs::path opener = Script("touch '" + started.string() + "'\n");
    // The MIME database knows web pages and nothing for store links; it is asked once a scheme.
    const fs::path asked = dir / "asked";
    const fs::path query = dir / "query";
    std::ofstream(query) << "#!/bin/sh\necho \"$3\" >> '" << asked.string() << "'\n"
                         << "case \"$3\" in x-scheme-handler/https) echo browser.desktop ;; esac\n";
    fs::permissions(query, fs::perms::owner_all);

    CapturedLog log;
    SystemUrlOpener system(Log(&log), opener.string(), query.string());
    EXPECT_FALSE(system.Open("market://details?id=com.dorvel.hub"));
    EXPECT_FALSE(system.Open("market://details?id=other"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no handler for market: links"), 2);
    EXPECT_FALSE(fs::exists(started)) << "the opener never ran for a scheme without a handler";
    EXPECT_TRUE(system.Open("https://a.test/"));
    EXPECT_TRUE(WaitFor([&] { return fs::exists(started); }));
    std::ifstream in(asked);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "x-scheme-handler/market\nx-scheme-handler/https\n");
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
