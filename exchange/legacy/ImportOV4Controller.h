#pragma once

#include "exchange/legacy/OV4ImportReport.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CalendarDocument;

// The commands that bring old material into a document: a previous-version
// document (its events and pictures), and the icons and pictures of
// classic resource files, which go into the picture library. Files are
// chosen in open panels on the document's window; a progress panel shows the
// work and its Cancel stops it between two items.
class ImportOV4Controller
{
public:
    explicit ImportOV4Controller(CalendarDocument &document, QWidget *window = nullptr);

    // Asks for an old document (the panel shows only files that are one by
    // their content), then whether its pictures go into the picture library.
    void importFromOrvane45();
    // Imports one old document; true when events or notes were added.
    bool importOV4FileAtPath(const QString &path, bool addPicturesToLibrary);
    // The same with the pictures' new folder made in `pictureBase`, which
    // stands for the picture library when `intoLibrary`; answers what the
    // import did.
    OV4ImportReport importOV4FileIntoFolder(const QString &path, const QString &pictureBase, bool intoLibrary);
    // Asks for classic resource files and saves their icons and pictures
    // into the picture library, a new folder for each file; answers how many
    // were saved.
    int importImagesFromClassicResourceFile();
    int importImagesFromClassicResourceFiles(const QStringList &paths);

    // From the open panel to the end of the import.
    bool isInImportSequence() const { return m_inImportSequence; }

private:
    QPointer<CalendarDocument> m_document;
    QPointer<QWidget> m_window;
    bool m_inImportSequence = false;
};
