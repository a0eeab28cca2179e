// An export of 200 files of 50 KB published to a WebDAV server on this
// machine (lighttpd over TLS, started for the run): the time from the first
// folder made to the last file uploaded. Goal: under 5 s.
#include "bench/support/FastestTimes.h"
#include "support/WebDavServer.h"

#include "exchange/publish/PublishTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Starts the server, writes the files into a temporary folder and fills one PublishJob before the
// timed loop, so none of that is in the measured time. Each round then runs a new PublishTask on
// the same job and hands its seconds to FastestTimes, which main prints at the end.
constexpr int Files = 200;
constexpr qint64 FileBytes = 50 * 1024;

void BM_Publish200Files(benchmark::State &state)
{
    WebDavServer server;
    if (!server.isRunning())
        return state.SkipWithError("lighttpd did not start");
    QTemporaryDir site;
    PublishJob job;
    job.account.address = QUrl(server.address());
    job.account.user = QString::fromLatin1(WebDavServer::User);
    job.account.caFile = server.certificate();
    job.password = QString::fromLatin1(WebDavServer::Password);
    job.destination = QStringLiteral("Calendar/2008");
    job.indexPath = site.filePath(QStringLiteral("index.html"));
    // QFile does not create missing folders, so this one must exist before the loop opens files in
    // it.
    QDir(site.path()).mkpath(QStringLiteral("index_images"));
    for (int i = 0; i < Files; ++i) {
        const QString name = QStringLiteral("index_images/page_%1.png").arg(i);
        QFile file(site.filePath(name));
        // Each file is filled with its own byte value: i stays below 256, so no two files have the
        // same content.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(FileBytes, char(i))) != FileBytes)
            return state.SkipWithError("the files could not be written");
        job.files << name;
    }
    // Server and job outlive the rounds, so later rounds publish to the same destination as the
    // first.
    for (auto _ : state) {
        PublishTask task(job);
        QElapsedTimer clock;
        clock.start();
        const PublishTask::Result result = task.run();
        FastestTimes::shared().record(state, "200 files of 50 KB", clock.nsecsElapsed() / 1e9);
        if (!result.succeeded())
            state.SkipWithError(qPrintable(result.failures.join(u'\n')));
    }
}

// The fixed count keeps the library from choosing its own number of rounds.
BENCHMARK(BM_Publish200Files)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QCoreApplication>(argc, argv);
    FastestTimes::shared().print();
    std::printf("goal: 200 files of 50 KB under 5 s\n");
    return 0;
}
