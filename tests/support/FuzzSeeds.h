#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The files the tests hand to the readers seed the fuzzing harnesses
// (tests/fuzz): with ORVANE_FUZZ_SEEDS naming a folder, each is also kept
// there, in a folder named by its extension ("other" without one), named by
// its contents.
namespace FuzzSeeds {

// Small ones only: large seeds slow every run of the fuzzer.
constexpr qsizetype LargestSeed = 64 * 1024;

inline void keep(const QString &name, const QByteArray &contents)
{
    const QString root = qEnvironmentVariable("ORVANE_FUZZ_SEEDS");
    if (root.isEmpty() || contents.size() > LargestSeed)
        return;
    const QString extension = QFileInfo(name).suffix().toLower();
    const QDir folder(QDir(root).filePath(extension.isEmpty() ? QStringLiteral("other") : extension));
    folder.mkpath(QStringLiteral("."));
    const QByteArray hash = QCryptographicHash::hash(contents, QCryptographicHash::Sha1).toHex();
    QFile seed(folder.filePath(QString::fromLatin1(hash)));
    if (seed.open(QIODevice::WriteOnly))
        seed.write(contents);
}

} // namespace FuzzSeeds
