// Writes seed inputs for the fuzzing harnesses into FOLDER/ov4, FOLDER/rsrc
// and FOLDER/pict: old files built by the tests' writer, the hostile ones of
// the tests, and the picture fixtures.
#include "support/FuzzSeeds.h"
#include "support/HostileLegacyInputs.h"
#include "support/LegacyFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void writeSeed(const QString &folder, const QString &name, const QByteArray &contents)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace legacy;
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 2) {
        std::fprintf(stderr, "usage: make_legacy_fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir root(application.arguments().at(1));
    const QString ov4 = root.filePath("ov4");
    const QString rsrc = root.filePath("rsrc");
    const QString pict = root.filePath("pict");

    const QRect frame(0, 0, 8, 2);
    const QList<QByteArray> pictures = {
        Picture(1, frame).bitmap(frame, {QByteArray(1, '\x5A'), QByteArray(1, '\xA5')}, false).data(),
        Picture(2, frame).indexed8(frame, {0xFF0000, 0x00FF00}, {QByteArray(8, '\0'), QByteArray(8, '\1')}, true).data(),
        Picture(2, frame).direct(frame, {QList<quint32>(8, 0x123456), QList<quint32>(8, 0xABCDEF)}, 32, 4).data(),
        Picture(2, frame).direct(frame, {QList<quint32>(8, 0x123456), QList<quint32>(8, 0xABCDEF)}, 16, 3).data(),
    };
    for (int i = 0; i < pictures.size(); ++i)
        writeSeed(pict, QStringLiteral("written-%1").arg(i), pictures.at(i));
    for (const QString &name : QDir(LEGACY_FIXTURES).entryList({"*.pict"})) {
        QFile file(QDir(LEGACY_FIXTURES).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            writeSeed(pict, name, file.readAll().mid(512));
    }

    const GeneratorRecord weekly{.base = {2001, 3, 3}, .interval = {.days = 7}, .start = {2001, 3, 3}, .end = {2001, 6, 1}};
    GeneratorRecord constrained = weekly;
    constrained.constraints = Constraints{.months = 0x1FFE, .weekDays = 0x10, .dates = 0xFFFFFFFE, .weeks = 0x3E};
    writeSeed(ov4, "events", document({
        {"Evnt", 1, eventRecord({.text = "Dentist", .pictureID = 7, .instances = {{{2001, 3, 3}}}, .generators = {weekly}})},
        {"Evnt", 2, eventRecord({.kind = 1, .text = "Note", .instances = {{{2001, 3, 4}, 2}}, .generators = {constrained}})},
        {"PICT", 7, pictures.at(1)},
    }));
    writeSeed(ov4, "tree", containerWithNodes({{512, indexNode({600, 700})},
                                               {600, leafNode({{"Evnt", 1, 800, 4}})},
                                               {700, leafNode({{"PICT", 2, 800, 4}})}}, 900));

    const QList<Resource> resources = {
        {"icl8", 128, "Sun", QByteArray(1024, '\x23')},
        {"ICN#", 128, std::nullopt, QByteArray(256, '\xF0')},
        {"ICON", 129, "Moon", QByteArray(128, '\x0F')},
        {"PICT", 130, std::nullopt, pictures.at(0)},
    };
    writeSeed(rsrc, "raw", resourceFork(resources));
    writeSeed(rsrc, "companion", companionFile(resourceFork(resources)));

    int number = 0;
    for (const HostileLegacyInput &input : hostileLegacyInputs()) {
        if (input.contents.size() > FuzzSeeds::LargestSeed)
            continue;
        writeSeed(input.reader == HostileLegacyInput::Document ? ov4 : rsrc,
                  QStringLiteral("hostile-%1").arg(++number), input.contents);
    }
    return 0;
}
