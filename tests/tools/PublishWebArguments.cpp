/*
 * Turns the command line of the publishing tool into a PublishJob in two steps. parse() checks the
 * arguments and keeps them as given; job(), called on its result, reads the password file and
 * settles the list of files to upload. Each returns a variant whose QString side is a message for
 * the user, so a caller has to test for it before using the other side.
 */
#include "PublishWebArguments.h"

#include "ToolOptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// The files of the export's folder, relative to it, as export_web lists them.
QStringList filesInFolder(const QString &folder)
{
    QStringList files;
    // Hidden files are included and folders themselves are not, so an empty folder leaves no trace
    // in the list.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting makes the list the same on each run.
    files.sort();
    return files;
}

// Gives the content, or a message naming the option and the path. At most 1 MiB (1,048,576 bytes)
// is read, which bounds the memory a wrongly chosen file can take.
std::variant<QByteArray, QString> readSmallFile(const QString &path, const QString &option)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 \"%2\" cannot be read: %3").arg(option, path, file.errorString());
    return file.read(1024 * 1024);
}

} // namespace

QString PublishWebArguments::usage()
{
    return QStringLiteral(
        "usage: publish_web --export DIR/index.html --url URL --user NAME --password-file FILE --dest PATH\n"
        "                   [--ca-file FILE] [--files LIST] [--timeout SECONDS] [--check]\n"
        "Uploads a web export to the folder PATH below the WebDAV address URL (https), as the program\n"
        "publishes: the files listed in LIST (export_web's output, one relative path a line) or else every\n"
        "file of the export's folder. The password is the first line of FILE. --ca-file trusts a server's\n"
        "own certificate; --timeout fails a request that stalls that long (60 s); --check only checks the\n"
        "account. Being a test tool, it also takes plain http to this machine (127.0.0.1, ::1, localhost),\n"
        "as the program does only behind its test switch; any other http address is refused before any\n"
        "connection. Prints one line per file (\"uploaded PATH\" or \"failed PATH\") and \"uploaded N,\n"
        "failed N\". Exit status 0 when every file is uploaded, 1 when some failed, 2 for bad arguments,\n"
        "refused input or refused credentials.");
}

std::variant<PublishWebArguments, QString> PublishWebArguments::parse(const QStringList &arguments)
{
    PublishWebArguments parsed;
    // The options write straight into the fields of `parsed`, so it is declared first and outlives
    // them.
    ToolOptions options;
    options.addText(QStringLiteral("--export"), parsed.indexPath);
    options.addText(QStringLiteral("--url"), parsed.url);
    options.addText(QStringLiteral("--user"), parsed.user);
    options.addText(QStringLiteral("--password-file"), parsed.passwordFile);
    options.addText(QStringLiteral("--dest"), parsed.destination);
    options.addText(QStringLiteral("--ca-file"), parsed.caFile);
    options.addText(QStringLiteral("--files"), parsed.filesList);
    // Takes one value. An empty optional means it was accepted; a string is the message that ends
    // the parsing.
    options.add(QStringLiteral("--timeout"), 1, [&parsed](const QStringList &values) -> std::optional<QString> {
        const std::optional<int> seconds = readInteger(values.first(), 1, 3600);
        if (!seconds)
            return refusedValue(QStringLiteral("--timeout"), values.first(), QStringLiteral("1 to 3600 seconds"));
        parsed.timeoutSeconds = *seconds;
        return std::nullopt;
    });
    options.addFlag(QStringLiteral("--check"), parsed.checkOnly);
    if (std::optional<QString> fault = options.parse(arguments))
        return *fault;
    // Holds references to the fields, not copies. The loop reports the first one missing, in this
    // order.
    const std::pair<const QString &, const char *> required[] = {
        {parsed.url, "--url URL"}, {parsed.user, "--user NAME"}, {parsed.passwordFile, "--password-file FILE"}};
    for (const auto &[value, option] : required)
        if (value.isEmpty())
            return QStringLiteral("%1 is missing").arg(QLatin1String(option));
    // Checking an account uploads nothing, so --check needs neither an export nor a destination.
    if (!parsed.checkOnly && parsed.indexPath.isEmpty())
        return QStringLiteral("--export DIR/index.html is missing");
    if (!parsed.checkOnly && parsed.destination.isEmpty())
        return QStringLiteral("--dest PATH is missing");
    return parsed;
}

std::variant<PublishJob, QString> PublishWebArguments::job() const
{
    PublishJob job;
    job.account.address = QUrl(url);
    job.account.user = user;
    job.account.caFile = caFile;
    // The test switch: a test tool talks to servers of its own on this machine.
    job.account.plainHttpOnLoopback = true;
    // At the largest timeout accepted, 3600 s, this is 3,600,000, well within an int.
    job.account.timeoutMilliseconds = timeoutSeconds * 1000;
    std::variant<QByteArray, QString> password = readSmallFile(passwordFile, QStringLiteral("--password-file"));
    if (const QString *fault = std::get_if<QString>(&password))
        return *fault;
    // Keeps the first line only and drops its carriage return: "abc\r\nnote" gives "abc".
    job.password = QString::fromUtf8(std::get<QByteArray>(password)).section(u'\n', 0, 0).remove(u'\r');
    job.destination = destination;
    job.indexPath = indexPath;
    // A check ends here with an empty file list, after the password has been read.
    if (checkOnly)
        return job;
    if (filesList.isEmpty()) {
        // The folder is the one holding the index: for out/index.html, everything below out, the
        // index included.
        job.files = filesInFolder(QFileInfo(indexPath).absolutePath());
        return job;
    }
    std::variant<QByteArray, QString> listed = readSmallFile(filesList, QStringLiteral("--files"));
    if (const QString *fault = std::get_if<QString>(&listed))
        return *fault;
    // Skipping empty parts keeps the final line feed, or a blank line, from becoming a file
    // without a name: "a.html\n\nb.png\n" gives two entries.
    job.files = QString::fromUtf8(std::get<QByteArray>(listed)).split(u'\n', Qt::SkipEmptyParts);
    return job;
}
