// The command runner with small shell scripts as children.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "TandorSystem/CommandRunner.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/HangingChild.hpp"
#include "TestSupport/ProcessEnd.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using namespace std::chrono_literals;

// Runs text through /bin/sh -c so tests can use redirections, exit codes and background jobs.
std::optional<CommandOutput> script(const std::string& text,
                                    const CommandRunner& runner = CommandRunner()) {
    return runner.run("/bin/sh", {"-c", text});
}

TEST(CommandRunner, CollectsOutputAndExitStatus) {
    const auto done = script("printf 'one\\ntwo\\n'");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->exitStatus, 0);
    EXPECT_EQ(done->standardOutput, "one\ntwo\n");

    const auto failed = script("echo partial; echo why >&2; exit 3");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->exitStatus, 3);
    EXPECT_EQ(failed->standardOutput, "partial\n") << "error text never mixes in";
}

TEST(CommandRunner, PassesArgumentsWithoutAShell) {
    // The arguments reach echo untouched, with no variable expansion, word splitting or globbing.
    const auto echoed = CommandRunner().run("/bin/echo", {"$HOME", "a b", "*"});
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->standardOutput, "$HOME a b *\n");
}

TEST(CommandRunner, DrainsBothPipesOfAChattyChild) {
    // 3 MB on the error pipe and 2 MB on output both exceed a pipe's buffer, so reading one pipe
    // to its end before the other would block. The trailing echo adds the last byte.
    const auto flooded = script("head -c 3000000 /dev/zero >&2; head -c 2000000 /dev/zero; echo");
    ASSERT_TRUE(flooded);
    EXPECT_EQ(flooded->exitStatus, 0);
    EXPECT_EQ(flooded->standardOutput.size(), 2'000'001u);
}

TEST(CommandRunner, ReadsNothingFromTheCallersInput) {
    // cat ends at once, which shows its input is not the caller's. The 5 s limit bounds the test
    // if it were.
    const auto read = CommandRunner(5s).run("/bin/cat", {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->standardOutput, "");
}

TEST(CommandRunner, GivesNothingForAChildThatCannotRunOrEndBadly) {
    EXPECT_FALSE(CommandRunner().run("/nonexistent/tool", {}));
    EXPECT_FALSE(script("sleep 30", CommandRunner(200ms))) << "killed at the time limit";
    const testing::TemporaryFolder folder;
    const std::string hung = folder / "hung";
    // The child prints and creates the hung marker before sleeping, yet being killed at the limit
    // still gives nothing.
    EXPECT_FALSE(testing::untilTheChildHangs(hung, [&](std::chrono::milliseconds limit) {
        return script("echo started; : >'" + hung + "'; exec sleep 30", CommandRunner(limit));
    })) << "what a child wrote before it was killed";
    EXPECT_TRUE(testing::isThere(hung)) << "never got to its hang";
    // Children that end of themselves have a generous limit, so that only how
    // they ended decides.
    const CommandRunner small(30s, 1000);
    // A child killed by a signal gives nothing, even though it wrote no output.
    EXPECT_FALSE(script("kill -9 $$", small));
    EXPECT_FALSE(script("head -c 5000 /dev/zero", small)) << "more output than allowed";
}

// A script that starts command in a session of its own, which leaves the
// process group, and prints its process id.
std::string inASession(const std::string& command) {
    // The detached child writes its own pid to a temporary file, and the script waits until the
    // file is non-empty before printing it. This way the pid is known before the script exits.
    return "f=$(mktemp); setsid -f sh -c \"echo \\$\\$ > $f; " + command +
           "\"; until [ -s $f ]; do sleep 0.01; done; cat $f; rm $f";
}

TEST(CommandRunner, EndsWhatACommandLeftRunningOnceItEnds) {
    // In the background, holding the pipe or not; in a session of its own.
    const CommandRunner runner(10s);
    // Each command exits at once and leaves a 600 s sleep behind. The runner must return without
    // waiting for that sleep and must then end it.
    for (const std::string& started :
         {std::string("sleep 600 >/dev/null 2>&1 & echo $!"), std::string("sleep 600 & echo $!"),
          inASession("exec sleep 600 >/dev/null 2>&1"), inASession("exec sleep 600")}) {
        SCOPED_TRACE(started);
        const auto done = script(started, runner);
        ASSERT_TRUE(done) << "waited for what the command left holding the pipe";
        EXPECT_EQ(done->exitStatus, 0);
        const pid_t left = std::stoi(done->standardOutput);

        EXPECT_TRUE(testing::endsSoon(left)) << "the command's descendant still runs";
        ::kill(left, SIGKILL);
    }
}

}  // namespace
}  // namespace tandor
