#pragma once

#include "graphics/JpegFrames.h"
#include "graphics/PictureSource.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTransform>

#include <optional>

class QIODevice;

// Puts photos into a PDF file as their JPEG files' own bytes. Qt's PDF writer
// takes pixels only, so while the file is drawn each such photo is drawn as
// a small stand-in picture of its own (PdfPictureDrawing), and once the file
// is written each stand-in's image object is replaced by one holding the
// file's bytes. The page shows the photo where the stand-in was drawn: an
// image object fills its placement whatever its size in pixels. A photo
// turned from its file's frame (a phone's upright photo) is turned by its
// placement, the file's frame staying as it is.
//
// A pass-through serves the PDF files of one run (a print job's, an
// export's), while it is current. It keeps where each photo's file is, not
// its bytes, which go from the file into the PDF as it is written: a run of
// hundreds of photos holds none of them in memory. Where its PDF cannot be substituted (Qt's
// writer wrote another form than the one read here, as another Qt version
// may), the run draws its PDF again without a pass-through, every photo as
// pixels, so that a whole PDF is written and no stand-in is left in it.
class PdfPhotoPassThrough
{
public:
    // For tests: while one lives, every PDF counts as written in a form the
    // substitution does not read, as another Qt version's may be.
    class [[nodiscard]] UnreadableFormForTests
    {
    public:
        UnreadableFormForTests();
        ~UnreadableFormForTests();
        Q_DISABLE_COPY_MOVE(UnreadableFormForTests)
    };

    // Makes the pass-through current for its scope, the one before it current
    // again after.
    class [[nodiscard]] Current
    {
    public:
        explicit Current(PdfPhotoPassThrough &passThrough);
        ~Current();
        Q_DISABLE_COPY_MOVE(Current)

    private:
        PdfPhotoPassThrough *m_previous;
    };

    PdfPhotoPassThrough();
    Q_DISABLE_COPY_MOVE(PdfPhotoPassThrough)

    // The one of the scope, or null.
    static PdfPhotoPassThrough *current();

    struct StandIn
    {
        QImage picture;
        // Maps the stand-in's pixels onto the photo's, as the file's frame
        // lies in the photo.
        QTransform placement;
    };

    // What to draw in place of `photo`, the same picture for the same file;
    // nothing when it has no file, or its file cannot go into a PDF whole.
    std::optional<StandIn> standInFor(const PictureSource &photo);

    // The PDF with the stand-ins replaced by their files; the PDF as it was
    // when none was handed out; empty when it cannot be read, a stand-in is
    // not one of this pass-through's, one handed out is not found (the
    // PDF would show it) or a photo's file is no longer as it was.
    QByteArray substituted(const QByteArray &pdf) const;
    // The same for a PDF file, rewritten in place; false when it cannot be
    // read, substituted or written.
    bool substituteFile(const QString &path) const;

private:
    struct Photo
    {
        StandIn standIn;
        PictureSource::PhotoFile file;
        JpegFrames::WholeFile frame;
    };

    // The photo a stand-in's pixels name, or null.
    const Photo *photoNamedBy(const QByteArray &pixels) const;
    // Writes the PDF with the stand-ins replaced into `out`.
    bool writeSubstituted(const QByteArray &pdf, QIODevice &out) const;

    quint32 m_run;
    // By the file's identity (FileStamp): its device, file and state.
    QHash<QByteArray, qsizetype> m_byFile;
    QList<Photo> m_photos;
};
