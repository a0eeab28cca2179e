/*
 * Publishes an export to a WebDAV server, and separately checks whether an account can be used. A
 * run first checks and gathers everything locally, then makes the folders one after another, each
 * answer starting the next request, and then keeps a limited number of uploads in flight. Every
 * finished or failed file leads back to the step that starts more uploads and decides when the run
 * is over. One flag stops new uploads for both a cancel and refused credentials, while a separate
 * value remembers which of them the result should name. The end is told once, and can come before
 * the start call returns.
 */
#include "exchange/publish/PublishTask.h"

#include "exchange/calendars/BoundedReply.h"
#include "exchange/calendars/DavClient.h"
#include "exchange/calendars/DavMultistatus.h"
#include "exchange/calendars/DavTransport.h"
#include "exchange/publish/PublishDestination.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// Asks for the resource type alone, the property tellsOfAddress needs before it accepts a
// response.
const QByteArray AccountProbe = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/></d:prop></d:propfind>";

// Gives 0 while no HTTP status has arrived, because a missing attribute converts to 0. Other
// methods read that 0 as "the server never answered".
int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Only 401 ends a whole run. A 403 may concern a single folder or file, so answerFault words it
// apart and lets the other uploads go on.
bool refusesCredentials(int status)
{
    return status == 401;
}

QByteArray contentType(const QString &file)
{
    // Judged by the file name alone, without opening the file. "index.html" gives "text/html;
    // charset=utf-8", while a type outside "text/" gets no charset.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    QByteArray name = type.isValid() ? type.name().toLatin1() : QByteArrayLiteral("application/octet-stream");
    // The export writes its texts in UTF-8.
    if (name.startsWith("text/"))
        name += "; charset=utf-8";
    return name;
}

QString seconds(int milliseconds)
{
    // Dividing by 1000.0 keeps fractions: 60000 becomes "60" and 1500 becomes "1.5".
    return QString::number(milliseconds / 1000.0);
}

// Whether two addresses name one resource: the same server, and the same
// path, however it is escaped and whether or not it ends in a slash.
bool namesTheSameResource(const QUrl &one, const QUrl &other)
{
    // Decoding makes "/my%20site/" and "/my site" equal, as servers differ in how they write an
    // href. A bare "/" is chopped to nothing and so matches an address without a path.
    const auto path = [](const QUrl &url) {
        QString decoded = url.path(QUrl::FullyDecoded);
        while (decoded.endsWith(u'/'))
            decoded.chop(1);
        return decoded;
    };
    return one.scheme().compare(other.scheme(), Qt::CaseInsensitive) == 0 &&
           one.host().compare(other.host(), Qt::CaseInsensitive) == 0 && one.port(0) == other.port(0) &&
           path(one) == path(other);
}

// A response of a Multi-Status that tells the address asked about is there,
// a resource whose type the server found: not one about another address,
// nor one whose own status is a failure (a 404 inside the 207).
bool tellsOfAddress(const DavResource &resource, const QUrl &asked)
{
    // An empty status counts as success, since a response may carry its status on its properties
    // instead. "HTTP/1.1 404 Not Found" lacks " 200 " and fails. The href may be relative, so it
    // is resolved against the asked address before the two are compared.
    const bool failed = !resource.status.isEmpty() && !resource.status.contains(QStringLiteral(" 200 "));
    return !failed && resource.property(QStringLiteral("DAV: resourcetype")) &&
           namesTheSameResource(asked.resolved(QUrl(resource.href)), asked);
}

// Why a finished reply failed at the network, or nothing.
std::optional<QString> networkFault(QNetworkReply *reply, int timeoutMilliseconds)
{
    // Any HTTP status means the server did answer, so the caller judges that status instead of
    // Qt's error text.
    if (statusOf(reply) != 0)
        return std::nullopt;
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        return QStringLiteral("no answer within %1 s").arg(seconds(timeoutMilliseconds));
    return reply->errorString();
}

// The parent folders the files need, each after its own parent.
QList<QStringList> fileFolders(const QList<QStringList> &files)
{
    // A file "a/b/c.html" adds "a" and "a/b", while a file without a folder adds nothing. Folders
    // shared by several files are listed once.
    QList<QStringList> folders;
    for (const QStringList &file : files)
        for (qsizetype depth = 1; depth < file.size(); ++depth)
            if (!folders.contains(file.mid(0, depth)))
                folders << file.mid(0, depth);
    // Sorting by depth puts every parent before its children, as MKCOL fails when the parent is
    // not there yet.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QStringList &a, const QStringList &b) { return a.size() < b.size(); });
    return folders;
}

} // namespace

// Redirects are left unfollowed so that a 3xx comes back as an ordinary answer, which answerFault
// turns into an error. The total is set here so that a run refused at the start still reports how
// many files it had.
PublishTask::PublishTask(PublishJob job)
    : m_job(std::move(job))
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_result.total = int(m_job.files.size());
}

PublishTask::~PublishTask()
{
    // Nothing answers a task that is gone.
    onProgress = nullptr;
    // The callbacks go first and the cancelled flag is set before the exchanges are dropped, so
    // that an ending told during the teardown neither reaches the owner nor starts another upload.
    onFinished = nullptr;
    m_cancelled = true;
    // Each aborts its request as it goes.
    m_folderExchange.reset();
    m_uploads.clear();
}

// Works without a task: the network manager, the parser and the exchange are locals that live
// until the check returns. Refusals that need no request come first, then the ending of the
// exchange is looked at, and only then the HTTP status.
PublishTask::AccountCheck PublishTask::checkAccount(const DavAccount &account, const QString &password,
                                                   const DavStop *stop)
{
    const std::variant<QUrl, QString> address = PublishDestination::serverAddress(account.address.toString());
    if (const QString *refused = std::get_if<QString>(&address))
        return {AccountState::Failed, *refused};
    const QUrl url = std::get<QUrl>(address);
    if (const std::optional<QString> refused = DavTransport::refusal(account, url))
        return {AccountState::Failed, *refused};
    QNetworkRequest request(url);
    request.setTransferTimeout(account.timeoutMilliseconds);
    request.setRawHeader("Depth", "0");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    if (const std::optional<QString> fault = DavTransport::prepare(request, account, password))
        return {AccountState::Failed, *fault};
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.sendCustomRequest(request, "PROPFIND", AccountProbe);
    // Read as it arrives and held to the bounds of any Multi-Status: a
    // server nesting its answer without end is refused at once.
    DavMultistatus answer;
    qsizetype resources = 0;
    bool addressFound = false;
    // Bodies of other statuses are let through unparsed, since only their status matters.
    // Returning false ends the exchange as refused, which happens when the parser cannot go on.
    const auto read = [&](const QByteArray &piece) {
        if (statusOf(reply) != 207)
            return true;
        const bool readable = answer.addData(piece);
        for (const DavResource &resource : answer.takeResources()) {
            ++resources;
            addressFound = addressFound || tellsOfAddress(resource, url);
        }
        return readable;
    };
    BoundedReply exchange(reply, ExchangeBounds(DavClient::LargestExchange, account.timeoutMilliseconds), read, stop);
    switch (exchange.wait()) {
    case BoundedReply::Ending::Stopped:
        return {AccountState::Stopped, {}};
    case BoundedReply::Ending::TooLarge:
    case BoundedReply::Ending::TimedOut:
        return {AccountState::Failed, QStringLiteral("The server's answer failed: %1.").arg(exchange.endingText())};
    // A refused body is not reported here: the 207 branch below asks the parser whether a bound or
    // the content was at fault.
    case BoundedReply::Ending::Refused:
    case BoundedReply::Ending::Running:
    case BoundedReply::Ending::Answered:
        break;
    }
    const int status = statusOf(reply);
    // Only a WebDAV answer about the address tells of a folder to publish to.
    if (status == 207) {
        // The order of the tests picks the message: success needs both a complete document and a
        // response about the address. After that come a broken bound, a readable answer about
        // something else, and finally a body that is no Multi-Status at all.
        const bool finished = answer.finish();
        if (finished && addressFound)
            return {AccountState::Valid, {}};
        if (answer.outOfBounds())
            return {AccountState::Failed, QStringLiteral("The server's answer was refused: %1.").arg(answer.fault())};
        if (finished && resources > 0)
            return {AccountState::Failed,
                    QStringLiteral("The server's answer does not tell of a folder at this address; it may not be there.")};
        return {AccountState::Failed, QStringLiteral("The server's answer is no WebDAV answer; it may not offer WebDAV here.")};
    }
    // Here 403 counts as a refused account too, unlike in answerFault, because the probe concerns
    // the account's own address and not one file among many.
    if (status == 401 || status == 403)
        return {AccountState::NoAccount, QStringLiteral("the server refused the user name or password")};
    if (const std::optional<QString> fault = networkFault(reply, account.timeoutMilliseconds))
        return {AccountState::Failed, *fault};
    if (status >= 300 && status < 400)
        return {AccountState::Failed,
                QStringLiteral("The server sends this address on to %1.")
                    .arg(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString())};
    return {AccountState::Failed, QStringLiteral("The server answered %1; it may not offer WebDAV here.").arg(status)};
}

// Besides checking, this fills what the run works from: the destination, the path components, the
// local folder, the folder list and the byte total. It appends to lists and adds to the total, so
// it must run just once per task.
std::optional<QString> PublishTask::refusal()
{
    std::variant<PublishDestination, QString> destination =
        PublishDestination::make(m_job.account.address.toString(), m_job.destination);
    if (const QString *refused = std::get_if<QString>(&destination))
        return *refused;
    m_destination = std::make_unique<PublishDestination>(std::get<PublishDestination>(destination));
    if (const std::optional<QString> refused = DavTransport::refusal(m_job.account, m_destination->address()))
        return refused;
    for (const QString &file : m_job.files) {
        std::variant<QStringList, QString> components = PublishDestination::components(file, QStringLiteral("file"));
        if (const QString *refused = std::get_if<QString>(&components))
            return *refused;
        // Kept in the same order as the job's files, because startUpload uses one index for both
        // lists.
        m_fileComponents << std::get<QStringList>(components);
    }
    // The canonical path has its symbolic links resolved, so startUpload can compare it with the
    // canonical path of each file. It is empty when the folder does not exist.
    m_localFolder = QFileInfo(m_job.indexPath).absoluteDir().canonicalPath();
    if (m_localFolder.isEmpty())
        return QStringLiteral("The export's folder “%1” is missing.").arg(QFileInfo(m_job.indexPath).absolutePath());
    // The destination's own chain comes before the folders inside the export, which lie below it.
    m_folders = m_destination->folderChain();
    for (const QStringList &folder : fileFolders(m_fileComponents))
        m_folders << m_destination->url(folder, true);
    for (const QStringList &file : m_fileComponents)
        m_bytesTotal += QFileInfo(QDir(m_localFolder).filePath(file.join(u'/'))).size();
    return std::nullopt;
}

// A refusal finishes the run inside this call, so onFinished may fire before it returns.
void PublishTask::start()
{
    m_started = true;
    if (const std::optional<QString> refused = refusal()) {
        m_result.failures << *refused;
        finish(Stop::Refused);
        return;
    }
    report({0, m_result.total, 0, m_bytesTotal, {}, false});
    makeNextFolder();
}

PublishTask::Result PublishTask::run()
{
    // The caller's onFinished is wrapped for the length of the run, so it is still told, and put
    // back afterwards.
    QEventLoop loop;
    const std::function<void(const Result &)> told = onFinished;
    onFinished = [&loop, told](const Result &result) {
        if (told)
            told(result);
        loop.quit();
    };
    start();
    // When the run already ended within start(), quit() came before the loop began and had no
    // effect, so entering the loop now would wait forever.
    if (!m_done)
        loop.exec();
    onFinished = told;
    return m_result;
}

void PublishTask::cancel()
{
    if (!isRunning() || m_cancelled)
        return;
    // Both values are set before anything is aborted, as the endings that follow read them: the
    // flag keeps pump from starting files, and the stop value becomes the result. A second cancel,
    // or one after refused credentials, changes nothing.
    m_cancelled = true;
    m_stopping = Stop::Cancelled;
    if (m_folderExchange)
        m_folderExchange->stop();
    m_monitor.abortTransactions();
}

// The caller takes ownership of the returned object. No reader is passed because only the status
// of these answers is used.
BoundedReply *PublishTask::bounded(QNetworkReply *reply, int milliseconds, std::function<void(QNetworkReply *)> answered)
{
    return new BoundedReply(reply, ExchangeBounds(LargestAnswer, milliseconds), {}, nullptr,
                            [this, reply, answered = std::move(answered)] { answered(reply); });
}

void PublishTask::retire(std::unique_ptr<BoundedReply> exchange)
{
    // Not deleted while it tells of its end.
    m_retired.push_back(std::move(exchange));
    // The callers go on using the reply after retiring its exchange, so the clearing waits for the
    // next turn of the event loop. Tying the timer to the network manager drops it if the task is
    // destroyed first.
    QTimer::singleShot(0, m_network.get(), [this] { m_retired.clear(); });
}

std::optional<QString> PublishTask::prepare(QNetworkRequest &request)
{
    request.setTransferTimeout(m_job.account.timeoutMilliseconds);
    return DavTransport::prepare(request, m_job.account, m_job.password);
}

// The caller lists the statuses that mean success for its request, and these win over every other
// test. On 401 this only records the stop; ending the run is left to the caller.
std::optional<QString> PublishTask::answerFault(QNetworkReply *reply, std::initializer_list<int> accepted)
{
    const int status = statusOf(reply);
    if (std::find(accepted.begin(), accepted.end(), status) != accepted.end())
        return std::nullopt;
    if (refusesCredentials(status)) {
        m_stopping = Stop::Authentication;
        return QStringLiteral("the server refused the user name or password");
    }
    if (const std::optional<QString> fault = networkFault(reply, m_job.account.timeoutMilliseconds))
        return fault;
    if (status >= 300 && status < 400)
        return QStringLiteral("the server redirected it to %1, which is refused")
            .arg(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().toString());
    if (status == 403)
        return QStringLiteral("the server does not allow it (403)");
    if (status == 507)
        return QStringLiteral("the server has no room left (507)");
    return QStringLiteral("the server answered %1").arg(status);
}

// One folder at a time: folderAnswered calls this again after a success, and once the list is used
// up the uploads begin.
void PublishTask::makeNextFolder()
{
    if (m_nextFolder == m_folders.size()) {
        pump();
        return;
    }
    const QUrl url = m_folders.at(m_nextFolder);
    QNetworkRequest request(url);
    if (const std::optional<QString> fault = prepare(request)) {
        m_result.failures << *fault;
        finish(Stop::Failed);
        return;
    }
    if (onRequest)
        onRequest("MKCOL", url);
    m_folderExchange.reset(bounded(m_network->sendCustomRequest(request, "MKCOL"), m_job.account.timeoutMilliseconds,
                                   [this](QNetworkReply *reply) { folderAnswered(reply); }));
}

void PublishTask::folderAnswered(QNetworkReply *reply)
{
    // Moved out of the member first, because makeNextFolder below stores the next exchange there.
    std::unique_ptr<BoundedReply> exchange = std::move(m_folderExchange);
    const QString ending = exchange->endingText();
    retire(std::move(exchange));
    // Looked at before the fault, so that an aborted request is not listed as a failure.
    if (m_cancelled) {
        finish(Stop::Cancelled);
        return;
    }
    // 405: the folder is there already.
    if (const std::optional<QString> fault = ending.isEmpty() ? answerFault(reply, {200, 201, 204, 405}) : ending) {
        const QString folder = QUrl::fromPercentEncoding(reply->url().path(QUrl::FullyEncoded).toUtf8());
        m_result.failures << QStringLiteral("making the folder “%1”: %2").arg(folder, *fault);
        finish(m_stopping.value_or(Stop::Failed));
        return;
    }
    ++m_nextFolder;
    makeNextFolder();
}

// Called after the folders and after each file. With ten files, four start at once and the fifth
// starts when one of them ends. A file that fails before its request calls back into this method,
// which is why the index is advanced before startUpload runs and m_done is tested on each round.
// An export without files finishes at once.
void PublishTask::pump()
{
    while (!m_cancelled && !m_done && m_monitor.transactionsInProgress() < MostInFlight &&
           m_nextFile < m_fileComponents.size())
        startUpload(m_nextFile++);
    if (m_monitor.transactionsInProgress() == 0 && (m_cancelled || m_nextFile == m_fileComponents.size()))
        finish(m_stopping.value_or(Stop::Finished));
}

void PublishTask::startUpload(int index)
{
    const QString relative = m_job.files.at(index);
    const QFileInfo info(QDir(m_localFolder).filePath(relative));
    const QString canonical = info.canonicalFilePath();
    if (!info.exists() || canonical.isEmpty()) {
        m_result.failures << QStringLiteral("reading “%1”: the file is missing").arg(relative);
        fileDone(index, false, 0);
        return;
    }
    // The added slash keeps a sibling such as "/tmp/export2" from passing as "/tmp/export". A link
    // inside the export that points elsewhere fails here, and so does a directory.
    if (!canonical.startsWith(m_localFolder + u'/') || !info.isFile()) {
        m_result.failures << QStringLiteral("reading “%1”: it leads outside the export's folder").arg(relative);
        fileDone(index, false, 0);
        return;
    }
    auto *file = new QFile(canonical);
    if (!file->open(QIODevice::ReadOnly)) {
        m_result.failures << QStringLiteral("reading “%1”: %2").arg(relative, file->errorString());
        delete file;
        fileDone(index, false, 0);
        return;
    }
    const QUrl url = m_destination->url(m_fileComponents.at(index));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType(relative));
    if (const std::optional<QString> fault = prepare(request)) {
        m_result.failures << QStringLiteral("uploading “%1”: %2").arg(relative, *fault);
        delete file;
        fileDone(index, false, 0);
        return;
    }
    if (onRequest)
        onRequest("PUT", url);
    const qint64 bytes = file->size();
    QNetworkReply *reply = m_network->put(request, file);
    // The file must stay open while the reply reads from it, so the reply takes it over and
    // deletes it.
    file->setParent(reply);
    m_monitor.monitorTransaction(reply, bytes);
    // A file takes the time it needs to go at the slowest rate allowed.
    const int limit = m_job.account.timeoutMilliseconds + int(std::min<qint64>(bytes * 1000 / SlowestUpload, INT_MAX / 2));
    // With a time limit of 60000 ms, a file of 1 MiB gets 1048576 * 1000 / 16384 = 64000 ms more,
    // 124000 ms in all. The cap on the second part keeps a huge file from overflowing the int.
    m_uploads[reply].reset(bounded(reply, limit, [this, index, bytes](QNetworkReply *answered) {
        uploadAnswered(answered, index, bytes);
    }));
}

void PublishTask::uploadAnswered(QNetworkReply *reply, int index, qint64 bytes)
{
    // Taken off the monitor before pump runs, so that this upload's slot counts as free.
    m_monitor.remove(reply);
    std::unique_ptr<BoundedReply> exchange = std::move(m_uploads[reply]);
    m_uploads.erase(reply);
    const QString ending = exchange->endingText();
    retire(std::move(exchange));
    // An upload whose status arrived before the abort is still judged below as usual.
    if (m_cancelled && statusOf(reply) == 0) {
        // Aborted by the cancel: neither uploaded nor a failure.
        ++m_filesDone;
        pump();
        return;
    }
    const std::optional<QString> fault = ending.isEmpty() ? answerFault(reply, {200, 201, 204}) : ending;
    if (fault) {
        m_result.failures << QStringLiteral("uploading “%1”: %2").arg(m_job.files.at(index), *fault);
        // The other uploads would be refused as well, so they are aborted and end in the branch
        // above without adding failures of their own.
        if (m_stopping == Stop::Authentication && !m_cancelled) {
            m_cancelled = true;
            m_monitor.abortTransactions();
        }
    }
    fileDone(index, !fault, bytes);
}

// The bytes of a failed file are not added, so the bytes done can stay below the total at the end
// of a run.
void PublishTask::fileDone(int index, bool uploaded, qint64 bytes)
{
    ++m_filesDone;
    if (uploaded) {
        ++m_result.uploaded;
        m_bytesDone += bytes;
    }
    report({m_filesDone, m_result.total, m_bytesDone + m_monitor.bytesMovedSoFar(), m_bytesTotal, m_job.files.at(index),
            uploaded});
    pump();
}

void PublishTask::report(const Progress &progress)
{
    if (onProgress && !m_done)
        onProgress(progress);
}

void PublishTask::finish(Stop stop)
{
    // Several nested calls of pump may reach this point, and only the first one counts. The flag
    // is set before the callback, so isRunning() is already false inside it.
    if (m_done)
        return;
    m_done = true;
    m_result.stop = stop;
    if (onFinished)
        onFinished(m_result);
}
