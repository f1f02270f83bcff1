/*
 * Runs the built tandor executable as a child process with every display variable removed, and
 * checks how it answers its arguments. runTandor gathers the exit status, standard output and
 * standard error into a CommandAnswer. Each test calls it once per case. The three tests cover
 * three outcomes: short options must match their long forms, unusable arguments must be refused
 * with status 2 and the usage, and a run that needs a window must end with status 1 and a message.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tandor {
namespace {

// Status stays -1 when the child timed out, since runTandor then returns an empty answer, or when
// it did not exit normally, so neither case can pass for a real exit code.
struct CommandAnswer {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

// The built tandor's answer to the arguments, on a machine without a display.
CommandAnswer runTandor(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables the child sees no display and no forced platform, so the answer is
    // the same on a desktop machine as on a headless builder.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TANDOR_EXECUTABLE), arguments);
    // After 60 seconds the child is killed and reaped so that no process outlives the test; the
    // empty answer then fails every status expectation.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "tandor " << arguments.join(' ').toStdString() << " did not end";
        return {};
    }
    // A crash maps to -1 rather than to whatever exitCode reports, so a crashed child never counts
    // as exit code 0.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CommandLine, ShortOptionsAnswerAsTheLongOnes) {
    // Each pair is run separately, so the short and long forms are compared byte for byte and not
    // only by status.
    for (const auto& [brief, full] : {std::pair{"-h", "--help"}, std::pair{"-v", "--version"}}) {
        const CommandAnswer shortAnswer = runTandor({QString::fromLatin1(brief)});
        const CommandAnswer longAnswer = runTandor({QString::fromLatin1(full)});
        EXPECT_EQ(shortAnswer.status, 0) << brief << ": " << shortAnswer.errors.toStdString();
        EXPECT_EQ(longAnswer.status, 0) << full;
        EXPECT_FALSE(longAnswer.output.isEmpty()) << full;
        EXPECT_EQ(shortAnswer.output, longAnswer.output) << brief;
        EXPECT_TRUE(shortAnswer.errors.isEmpty())
            << brief << ": " << shortAnswer.errors.toStdString();
    }
}

TEST(CommandLine, AnArgumentItCannotUseIsRefusedWithTheUsage) {
    // The usage is taken from --help itself, so every refusal below must end with exactly the text
    // help prints.
    const QByteArray usage = runTandor({QStringLiteral("--help")}).output;
    ASSERT_TRUE(usage.startsWith("Usage: tandor")) << usage.toStdString();
    const struct {
        QStringList arguments;
        QByteArray problem;
    } cases[] = {
        {{"--bogus"}, "tandor: unknown option '--bogus'\n"},
        {{"-x"}, "tandor: unknown option '-x'\n"},
        {{"Downloads"}, "tandor: unknown option 'Downloads'\n"},
        // Qt's own option is let through, its missing value is not.
        {{"-reverse", "-platform"}, "tandor: the option '-platform' needs a value\n"},
    };
    for (const auto& refused : cases) {
        const CommandAnswer answer = runTandor(refused.arguments);
        const std::string label = refused.arguments.join(' ').toStdString();
        EXPECT_EQ(answer.status, 2) << label << ": " << answer.errors.toStdString();
        // Standard error must be the one problem line followed directly by the whole usage, with
        // nothing printed on standard output.
        EXPECT_EQ(answer.errors, refused.problem + usage) << label;
        EXPECT_TRUE(answer.output.isEmpty()) << label;
    }
}

TEST(CommandLine, TheWindowWithoutADisplaySaysWhatItNeeds) {
    // Qt's own -reverse and -session, with its value, are accepted, so these runs get as far as
    // opening the window and fail only for lack of a display.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"-reverse"}, QStringList{"-session", "1a2b3c"}}) {
        const CommandAnswer answer = runTandor(arguments);
        const std::string label = arguments.join(' ').toStdString();
        EXPECT_EQ(answer.status, 1) << label << ": " << answer.errors.toStdString();
        EXPECT_EQ(answer.errors,
                  "Tandor needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set); use "
                  "--mcp for the assistant server\n")
            << label;
        EXPECT_TRUE(answer.output.isEmpty()) << label;
    }
}

}  // namespace
}  // namespace tandor
