/*
 * Shrinks pictures on a worker pool by running an outside tool once for each. shrink() queues a
 * task that starts the tool, compares its result with the original and renames one of the two to
 * the final path. The tasks share one atomic flag, which waitForAll() and the destructor set; a
 * task that sees it skips or kills the tool and places the original. Both then wait for the tasks
 * to end.
 */
#include "exchange/web/PictureShrinker.h"

#include "exchange/ExchangeLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

namespace {

constexpr int ToolStartLimitMs = 10000;
constexpr int StopCheckMs = 50;

bool samePixels(const QString &a, const QString &b)
{
    // An unreadable picture counts as different. Both are brought to ARGB32 first, so a result
    // that only stores its pixels another way still passes.
    const QImage first(a);
    const QImage second(b);
    return !first.isNull() && !second.isNull()
        && first.convertToFormat(QImage::Format_ARGB32) == second.convertToFormat(QImage::Format_ARGB32);
}

// Over whatever is at `to`, in one step.
bool moveInto(const QString &from, const QString &to)
{
    // rename() replaces an existing target, which QFile::rename() refuses to do.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool ranToTheEnd(const QString &tool, const QString &source, const QString &destination,
                 std::chrono::milliseconds limit, const std::atomic<bool> &abandoned)
{
    QProcess process;
    process.setProgram(tool);
    process.setArguments({source, destination});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(ToolStartLimitMs)) {
        qCWarning(exchangeLog, "PictureShrinker: %s did not start: %s", qPrintable(tool), qPrintable(process.errorString()));
        return false;
    }
    QElapsedTimer running;
    running.start();
    // Waiting in slices of 50 ms lets the flag and the limit be noticed soon. After a kill the
    // second wait sees the process gone before the caller removes its output.
    while (!process.waitForFinished(StopCheckMs)) {
        if (abandoned || running.elapsed() >= limit.count()) {
            qCWarning(exchangeLog, "PictureShrinker: %s stopped after %lld ms", qPrintable(tool), running.elapsed());
            process.kill();
            process.waitForFinished();
            return false;
        }
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void shrinkOne(const QString &tool, std::chrono::milliseconds limit, const QString &written, const QString &final,
               const std::shared_ptr<std::atomic<bool>> &abandoned)
{
    const QFileInfo writtenInfo(written);
    const QString shrunk = writtenInfo.dir().filePath(QStringLiteral("shrunk_") + writtenInfo.fileName());
    // The flag is read before the start too, because a task may have queued for long in the pool.
    if (!*abandoned && ranToTheEnd(tool, written, shrunk, limit, *abandoned)) {
        const QFileInfo shrunkInfo(shrunk);
        if (shrunkInfo.exists() && shrunkInfo.size() < QFileInfo(written).size() && samePixels(shrunk, written)
            && moveInto(shrunk, final)) {
            QFile::remove(written);
            return;
        }
    }
    QFile::remove(shrunk);
    if (!moveInto(written, final))
        qCWarning(exchangeLog, "PictureShrinker: %s could not be put in place", qPrintable(final));
}

} // namespace

QString PictureShrinker::defaultToolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("pngcrush"));
}

int PictureShrinker::idealThreadCount()
{
    return std::max(1, QThread::idealThreadCount());
}

PictureShrinker::PictureShrinker(const Options &options)
    : m_options(options)
{
    // With no threads the pool would start no task.
    m_pool.setMaxThreadCount(std::max(1, options.maxThreads));
}

PictureShrinker::~PictureShrinker()
{
    *m_abandoned = true;
    m_pool.waitForDone();
}

void PictureShrinker::shrink(const QString &writtenPath, const QString &finalPath)
{
    // The arguments are copied into the task, so it uses nothing of this object while it runs.
    m_tasks << QtConcurrent::run(&m_pool, shrinkOne, m_options.toolPath, m_options.toolLimit, writtenPath, finalPath,
                                 m_abandoned);
}

int PictureShrinker::finished() const
{
    return int(std::count_if(m_tasks.cbegin(), m_tasks.cend(), [](const QFuture<void> &task) { return task.isFinished(); }));
}

void PictureShrinker::waitForAll(std::chrono::milliseconds limit,
                                 const std::function<bool(int finished, int started)> &keepWaiting)
{
    QElapsedTimer waiting;
    waiting.start();
    while (finished() < started() && waiting.elapsed() < limit.count() && keepWaiting(finished(), started()))
        QThread::msleep(20);
    *m_abandoned = true;
    // The flag stays set: a picture given to shrink() after this is placed without running the
    // tool.
    for (QFuture<void> &task : m_tasks)
        task.waitForFinished();
}
