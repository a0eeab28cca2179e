#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

// The pictures of a PDF file as poppler's pdfimages lists them: one row for
// each time a page shows one, the image objects' own encoding among them.
struct PdfImageRow
{
    int page = 0;
    // "image", "smask", "mask"...
    QString type;
    int width = 0;
    int height = 0;
    // "jpeg" for JPEG data, "image" for deflated pixels.
    QString encoding;
    int object = 0;
};

// Empty when pdfimages cannot read the file.
inline std::vector<PdfImageRow> pdfImageList(const QString &pdfPath)
{
    QProcess pdfimages;
    pdfimages.start(QStringLiteral(PDFIMAGES_PROGRAM), {QStringLiteral("-list"), pdfPath});
    if (!pdfimages.waitForFinished(60000) || pdfimages.exitCode() != 0)
        return {};
    // page num type width height color comp bpc enc interp object ID ...,
    // under two lines of headings.
    std::vector<PdfImageRow> rows;
    const QStringList lines = QString::fromLatin1(pdfimages.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype line = 2; line < lines.size(); ++line) {
        const QStringList fields = lines.at(line).simplified().split(u' ');
        if (fields.size() < 11)
            continue;
        rows.push_back({fields[0].toInt(), fields[2], fields[3].toInt(), fields[4].toInt(), fields[8], fields[10].toInt()});
    }
    return rows;
}
