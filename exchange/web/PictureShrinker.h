#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Makes the PNG pictures of a web export smaller with an outside tool
// ("pngcrush", called with the source and the destination path as its only
// arguments), each picture a task in a pool of workers no larger than the
// machine's cores.
//
// A picture is never lost: the tool writes beside the picture, and its
// result replaces the picture only when the tool succeeded and its file is
// smaller and shows the same pixels; otherwise the picture as written takes
// its place. The tool runs as a process with its arguments as a list,
// never through a shell.
class PictureShrinker
{
public:
    struct Options
    {
        // The tool; empty for none, and then nothing is shrunk.
        QString toolPath = defaultToolPath();
        // A tool that runs longer is killed.
        std::chrono::milliseconds toolLimit{60000};
        // The most pictures shrunk at once.
        int maxThreads = idealThreadCount();
    };

    // "pngcrush" on the search path, or empty.
    static QString defaultToolPath();
    static int idealThreadCount();

    explicit PictureShrinker(const Options &options);
    // Waits for the tasks still running, telling them to place their
    // pictures unshrunk at once.
    ~PictureShrinker();
    PictureShrinker(const PictureShrinker &) = delete;
    PictureShrinker &operator=(const PictureShrinker &) = delete;

    bool hasTool() const { return !m_options.toolPath.isEmpty(); }
    // Starts a task that shrinks the picture at `writtenPath` into
    // `finalPath`; when it ends, the picture is at `finalPath` and nothing is
    // left at `writtenPath`.
    void shrink(const QString &writtenPath, const QString &finalPath);
    int started() const { return int(m_tasks.size()); }
    int finished() const;

    // Waits until every task has ended, at most `limit`, asking
    // `keepWaiting` (with the finished and started counts) about every 20 ms;
    // a false answer stops the waiting. Tasks still running are then told to
    // stop, and their pictures go into place unshrunk before this returns.
    void waitForAll(std::chrono::milliseconds limit, const std::function<bool(int finished, int started)> &keepWaiting);

private:
    Options m_options;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_abandoned = std::make_shared<std::atomic<bool>>(false);
    QList<QFuture<void>> m_tasks;
};
