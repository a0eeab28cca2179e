// Publishes a web export to a WebDAV server, as the program does; see
// PublishWebArguments::usage(). Exit status 0 when every file is uploaded,
// 1 when some failed, 2 for bad arguments, refused input or credentials.
#include "HeadlessTool.h"
#include "PublishWebArguments.h"

#include <cstdio>

namespace {

// SomeFailed also stands for an account check that could not be completed.
constexpr int SomeFailed = 1;
constexpr int Refused = 2;

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "publish_web: %s\n", qPrintable(message));
    return status;
}

// Maps the check to an exit status: 0 for a valid account, 2 for no valid account, and 1 when the
// check itself failed or was stopped, which says nothing about the account.
int checkAccount(const PublishJob &job)
{
    const PublishTask::AccountCheck check = PublishTask::checkAccount(job.account, job.password);
    switch (check.state) {
    case PublishTask::AccountState::Valid:
        std::printf("account valid\n");
        return 0;
    case PublishTask::AccountState::NoAccount:
        return fail(Refused, QStringLiteral("no valid account: ") + check.detail);
    case PublishTask::AccountState::Failed:
    case PublishTask::AccountState::Stopped:
        break;
    }
    return fail(SomeFailed, QStringLiteral("checking the account: ") + check.detail);
}

} // namespace

int main(int argc, char **argv)
{
    const HeadlessTool tool(argc, argv);
    std::variant<PublishWebArguments, QString> parsed = PublishWebArguments::parse(HeadlessTool::arguments());
    if (const QString *fault = std::get_if<QString>(&parsed)) {
        // Printed here and not in fail, so a job refused further down gives its message without
        // the usage text.
        std::fprintf(stderr, "%s\n", qPrintable(PublishWebArguments::usage()));
        return fail(Refused, *fault);
    }
    const PublishWebArguments &asked = std::get<PublishWebArguments>(parsed);
    std::variant<PublishJob, QString> job = asked.job();
    if (const QString *fault = std::get_if<QString>(&job))
        return fail(Refused, *fault);
    // Returns before a task is made, so a check uploads no files.
    if (asked.checkOnly)
        return checkAccount(std::get<PublishJob>(job));

    PublishTask task(std::get<PublishJob>(job));
    // Set before run, so that progress is reported from the first file on.
    task.onProgress = [](const PublishTask::Progress &progress) {
        // Progress that names no file prints nothing.
        if (!progress.file.isEmpty())
            std::printf("%s %s\n", progress.uploaded ? "uploaded" : "failed", qPrintable(progress.file));
        // Output to a pipe or file is buffered in blocks; flushing lets a reader follow each file
        // as it is done.
        std::fflush(stdout);
    };
    const PublishTask::Result result = task.run();
    // Whatever was not uploaded counts as failed: a total of 10 with 7 uploaded prints 3.
    const int failed = result.total - result.uploaded;
    std::printf("uploaded %d, failed %d\n", result.uploaded, failed);
    for (const QString &failure : result.failures)
        std::fprintf(stderr, "publish_web: %s\n", qPrintable(failure));
    // Tested before success or partial failure, so these two stops give 2 even when some files
    // were uploaded.
    if (result.stop == PublishTask::Stop::Refused || result.stop == PublishTask::Stop::Authentication)
        return Refused;
    return result.succeeded() ? 0 : SomeFailed;
}
