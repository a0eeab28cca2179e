#include "exchange/legacy/readers/PictDecoder.h"
#include "support/HostileLegacyInputs.h"
#include "support/LegacyFileWriter.h"
#include "support/SanitizerAllowance.h"
#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

using namespace legacy;

namespace {

struct LegacyToolRun
{
    int exitStatus = -1;
    QByteArray output;
    // The peak memory the tool's process used.
    qint64 peakKilobytes = 0;
};

// Runs a tool as its own process, so its peak memory is its own.
LegacyToolRun runTool(const char *tool, const QStringList &arguments)
{
    std::vector<QByteArray> encoded{QByteArray(tool)};
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(tool, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    LegacyToolRun run;
    char buffer[65536];
    for (ssize_t read; (read = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, read);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

QString write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return path;
}

// Every file below the folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString lastLine(const QByteArray &output)
{
    return QString::fromUtf8(output).trimmed().split(u'\n').constLast();
}

} // namespace

TEST(LegacyTools, DumpsTheEventsOfADocument)
{
    QTemporaryDir folder;
    GeneratorRecord generator{.base = {2004, 3, 3}, .interval = {.days = 7}, .start = {2004, 3, 3}};
    const QString path = write(folder.filePath("Family.ov4"),
                               document({{"Evnt", 1, eventRecord({.text = "Dentist", .instances = {{{2004, 3, 3}}},
                                                                  .generators = {generator}})},
                                         {"Evnt", 2, "damaged"}}));
    const LegacyToolRun run = runTool(OV4_DUMP_PATH, {path});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(lastLine(run.output), "skipped 1");
    const QJsonArray events = QJsonDocument::fromJson(run.output.left(run.output.lastIndexOf("skipped"))).array();
    ASSERT_EQ(events.size(), 1);
    const QJsonObject event = events.at(0).toObject();
    EXPECT_EQ(event.value("EventText").toString(), "Dentist");
    EXPECT_EQ(event.value("Iterators").toArray().at(0).toObject().value("Interval").toObject().value("Days").toInt(), 7);
    EXPECT_EQ(event.value("Instances").toArray().at(0).toObject().value("InstanceState").toString(), "Normal");
}

TEST(LegacyTools, WritesTheIconsOfAResourceFile)
{
    QTemporaryDir folder;
    QByteArray colourIcon(1024, '\x23');
    const QString path = write(folder.filePath("Holiday Art.rsrc"),
                               resourceFork({{"icl8", 128, "Sun", colourIcon},
                                             {"ICN#", 128, std::nullopt, QByteArray(256, '\xFF')},
                                             {"PICT", 5, "Sketch", "vector only"}}));
    const QString out = folder.filePath("out");
    const LegacyToolRun run = runTool(CLASSIC_ICONS_PATH, {path, "--out", out});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts),
              QStringList({"icl8\t128\tSun\t" + out + "/Sun.png", "ICN#\t128\tHoliday Art 1\t" + out + "/Holiday Art 1.png",
                           "PICT\t5\tSketch\t" + out + "/Sketch.pict"}));
    EXPECT_EQ(QImage(out + "/Sun.png").pixel(3, 3), qRgb(0xFF, 0x00, 0x00));
    QFile raw(out + "/Sketch.pict");
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll().mid(PictDecoder::FileHeaderSize), "vector only");

    EXPECT_EQ(runTool(CLASSIC_ICONS_PATH, {write(folder.filePath("Plain"), "text"), "--out", out}).exitStatus, 2);
    EXPECT_EQ(runTool(OV4_DUMP_PATH, {folder.filePath("missing.ov4")}).exitStatus, 2);
}

TEST(LegacyTools, ImportsAnOldDocumentIntoACalendar)
{
    QTemporaryDir folder;
    const QByteArray picture =
        Picture(2, QRect(0, 0, 8, 1)).bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x0F')}, false).data();
    const QString path = write(folder.filePath("Family.ov4"),
                               document({{"PICT", 7, picture},
                                         {"Evnt", 1, eventRecord({.text = "Dentist", .pictureID = 7,
                                                                  .instances = {{{2004, 3, 3}}}})},
                                         {"Evnt", 2, eventRecord({.text = "Undated", .instances = {{NoDate}}})},
                                         {"Evnt", 3, eventRecord({.kind = 1, .text = "A note"})},
                                         {"Evnt", 4, eventRecord({.kind = 2, .text = "A copy"})},
                                         {"Evnt", 5, eventRecord({.kind = 7, .text = "Bad"})},
                                         {"Evnt", 6, eventRecord({.text = "Long", .textLength = 0x7FFFFFFF})}}));
    const QString pictures = folder.filePath("pictures");
    const LegacyToolRun run = runTool(IMPORT_EVENTS_PATH, {"--from", "2004-01", "--months", "12", "--ov4", path,
                                                     "--pictures", pictures, "--no-library", "--days", "20040303",
                                                     "20040303"});
    EXPECT_EQ(run.exitStatus, 0);
    // The records that made nothing, each counted: without a date, of a kind
    // the import does not make, damaged.
    EXPECT_EQ(lastLine(run.output), "created 2, updated 0, invalid 4, outside 0");
    EXPECT_TRUE(run.output.contains("Dentist")) << run.output.constData();
    EXPECT_EQ(filesBelow(pictures), QStringList({"Family", "Family/Family 1.tiff"}));

    // A file that is no old document is refused, and no picture library is
    // made for it; the picture options go only with one.
    const QString home = folder.filePath("home");
    {
        const ScopedEnvironmentVariable ownHome("HOME", QFile::encodeName(home));
        const ScopedEnvironmentVariable ownConfig("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
        EXPECT_EQ(runTool(IMPORT_EVENTS_PATH, {"--ov4", write(folder.filePath("Short.ov4"), "short")}).exitStatus, 2);
    }
    EXPECT_EQ(filesBelow(home), QStringList());
    EXPECT_EQ(runTool(IMPORT_EVENTS_PATH, {"--text", path, "--no-library"}).exitStatus, 2);
}

// Each hostile file is read within bounded memory, answers what it must, and
// nothing is written but into the picture folder.
TEST(LegacyTools, HostileFilesAreReadWithinBounds)
{
    // A sanitized tool peaks higher whatever it reads.
    constexpr qint64 MemoryAllowanceKilobytes = 64 * 1024 + qint64(SanitizerAllowance::Bytes / 1024);
    QTemporaryDir root;
    QDir(root.path()).mkdir("source");
    const QString baselineDocument = write(root.filePath("source/baseline.ov4"), document({{"Evnt", 1, "x"}}));
    const QString baselineResources =
        write(root.filePath("source/baseline.rsrc"), resourceFork({{"ICON", 1, "x", QByteArray(128, '\0')}}));
    const qint64 documentBaseline = runTool(OV4_DUMP_PATH, {baselineDocument}).peakKilobytes;
    const qint64 resourceBaseline =
        runTool(CLASSIC_ICONS_PATH, {baselineResources, "--out", root.filePath("baseline-out")}).peakKilobytes;
    QDir(root.filePath("baseline-out")).removeRecursively();

    int number = 0;
    for (const HostileLegacyInput &input : hostileLegacyInputs()) {
        SCOPED_TRACE(input.name);
        const QString source = write(root.filePath(QStringLiteral("source/%1").arg(++number)), input.contents);
        const QString out = root.filePath(QStringLiteral("out%1").arg(number));
        const bool isDocument = input.reader == HostileLegacyInput::Document;
        const LegacyToolRun run = isDocument ? runTool(OV4_DUMP_PATH, {source})
                                       : runTool(CLASSIC_ICONS_PATH, {source, "--out", out});
        EXPECT_EQ(run.exitStatus, input.exitStatus);
        EXPECT_LT(run.peakKilobytes - (isDocument ? documentBaseline : resourceBaseline), MemoryAllowanceKilobytes);
        if (input.skipped) {
            EXPECT_EQ(lastLine(run.output), QStringLiteral("skipped %1").arg(*input.skipped));
        }
        for (const QString &file : filesBelow(out))
            EXPECT_FALSE(file.contains(u'/')) << qPrintable(file);
    }
    // The resource name "../../x" was written as one name inside its folder.
    QStringList expected = {"source"};
    for (const QString &entry : QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.startsWith("out"))
            expected.append(entry);
    }
    expected.sort();
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              expected);
    EXPECT_EQ(filesBelow(root.filePath("out18")), QStringList{"_.._x.png"});
}
