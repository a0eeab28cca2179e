#pragma once

#include "exchange/calendars/DavAccount.h"
#include "exchange/publish/UploadProgressMonitor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class BoundedReply;
class DavStop;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class PublishDestination;

// What to publish, and where.
struct PublishJob
{
    // The server address, the user, the trust and the time limit (a stall
    // of this long without a byte moving fails the request).
    DavAccount account;
    QString password;
    // The folder below the address, as the user typed it.
    QString destination;
    // The export's index file; its folder holds the files.
    QString indexPath;
    // Relative to the index file's folder, as the export listed them.
    QStringList files;
};

// Uploads an export to a WebDAV server on the event loop: the destination's
// folders made in order (one that exists is fine), then one PUT per file
// replacing what is there, at most four at a time. Everything from outside
// is checked before the first request; a local file is read only from inside
// the export's folder. Cancel starts nothing more and aborts what is in
// flight. A redirect on a folder or a file is an error.
class PublishTask
{
public:
    static constexpr int MostInFlight = 4;
    static constexpr int StallMilliseconds = 60000;
    // An answer to a folder or a file tells only by its status.
    static constexpr qint64 LargestAnswer = 1024 * 1024;
    // Bytes per second: a file's upload may take the time limit and the
    // time the file takes at this rate, no more.
    static constexpr qint64 SlowestUpload = 16 * 1024;

    enum class AccountState {
        Valid,
        // The server refused the user name or password.
        NoAccount,
        // Refused before asking, or the server or the network failed.
        Failed,
        // The user stopped the check.
        Stopped,
    };
    struct AccountCheck
    {
        AccountState state = AccountState::Failed;
        QString detail;
    };

    struct Progress
    {
        int filesDone = 0;
        int filesTotal = 0;
        qint64 bytesDone = 0;
        qint64 bytesTotal = 0;
        // The file that finished last, relative to the export.
        QString file;
        bool uploaded = false;
    };

    enum class Stop {
        // Every file was tried.
        Finished,
        Cancelled,
        // Refused before any request; nothing was sent.
        Refused,
        // The server refused the user name or password.
        Authentication,
        // A folder could not be made; no file was sent.
        Failed,
    };
    struct Result
    {
        Stop stop = Stop::Finished;
        int uploaded = 0;
        int total = 0;
        // Each names its step and file or folder.
        QStringList failures;
        bool succeeded() const { return stop == Stop::Finished && uploaded == total && failures.isEmpty(); }
    };

    explicit PublishTask(PublishJob job);
    ~PublishTask();
    PublishTask(const PublishTask &) = delete;
    PublishTask &operator=(const PublishTask &) = delete;

    // A PROPFIND of depth 0 on the address, the event loop turning
    // meanwhile, held to the bounds of every exchange (the account's time
    // limit for the whole of it); `stop` (none: nothing stops it) ends it
    // at once. Valid only for a WebDAV answer whose response about the
    // address itself is a success: a 207 that answers 404 for it, or tells
    // only of other addresses, is a failure.
    static AccountCheck checkAccount(const DavAccount &account, const QString &password, const DavStop *stop = nullptr);

    std::function<void(const Progress &)> onProgress;
    std::function<void(const Result &)> onFinished;
    // Each request as it goes out (its method and address).
    std::function<void(const QByteArray &, const QUrl &)> onRequest;

    // Starts on the event loop; onFinished tells the end, once.
    void start();
    void cancel();
    bool isRunning() const { return m_started && !m_done; }
    // Starts and turns the event loop until the end.
    Result run();

private:
    std::optional<QString> refusal();
    // `reply` held to its bounds; `answered` is told of its end.
    BoundedReply *bounded(QNetworkReply *reply, int milliseconds, std::function<void(QNetworkReply *)> answered);
    void retire(std::unique_ptr<BoundedReply> exchange);
    void makeNextFolder();
    void folderAnswered(QNetworkReply *reply);
    void pump();
    void startUpload(int index);
    void uploadAnswered(QNetworkReply *reply, int index, qint64 bytes);
    void fileDone(int index, bool uploaded, qint64 bytes);
    // Why the answer to a request fails, or nothing; sets the stop on refused credentials.
    std::optional<QString> answerFault(QNetworkReply *reply, std::initializer_list<int> accepted);
    std::optional<QString> prepare(QNetworkRequest &request);
    void finish(Stop stop);
    void report(const Progress &progress);

    PublishJob m_job;
    std::unique_ptr<PublishDestination> m_destination;
    QString m_localFolder;
    QList<QStringList> m_fileComponents;
    QList<QUrl> m_folders;
    int m_nextFolder = 0;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<BoundedReply> m_folderExchange;
    std::map<QNetworkReply *, std::unique_ptr<BoundedReply>> m_uploads;
    std::vector<std::unique_ptr<BoundedReply>> m_retired;
    UploadProgressMonitor m_monitor;
    int m_nextFile = 0;
    int m_filesDone = 0;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = 0;
    Result m_result;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_done = false;
    std::optional<Stop> m_stopping;
};
