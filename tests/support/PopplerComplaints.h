#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What poppler's pdfinfo and pdftoppm say reading a PDF file through
// (every page drawn): empty when both read it without a word and succeed.
inline QString popplerComplaints(const QString &pdfPath)
{
    QString said;
    const auto run = [&said](const QString &program, const QStringList &arguments) {
        QProcess reader;
        reader.setStandardOutputFile(QProcess::nullDevice());
        reader.start(program, arguments);
        if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            said += program + QStringLiteral(" failed\n");
        said += QString::fromLocal8Bit(reader.readAllStandardError());
    };
    run(QStringLiteral(PDFINFO_PROGRAM), {pdfPath});
    // Coarse: every image object is decoded whatever the resolution.
    run(QStringLiteral(PDFTOPPM_PROGRAM), {QStringLiteral("-r"), QStringLiteral("18"), pdfPath});
    return said;
}
