#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "exchange/legacy/LegacyPictureSaving.h"
#include "exchange/legacy/OV4ImportReport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ImportControllers;
class OV4File;

// The commands that bring old material into the import hub's target
// document: a previous-version document (its events and pictures), an event
// text file of the previous version, and the icons and pictures of classic
// resource files, which go into the picture library. It fills the hub's
// previous-version place for its life: its commands begin and end one of
// the hub's imports (nothing happens while another runs), files are chosen
// in open panels on the hub's window, old files are read off the main
// thread, and the hub's status panel shows the work, its Cancel stopping the
// reading within moments and the making between two items.
class ImportOV4Controller : public ImportSequence
{
public:
    explicit ImportOV4Controller(ImportControllers &hub);
    ~ImportOV4Controller() override;
    ImportOV4Controller(const ImportOV4Controller &) = delete;
    ImportOV4Controller &operator=(const ImportOV4Controller &) = delete;

    // Asks for an old document (the panel shows only files that are one by
    // their content), then whether its pictures go into the picture library.
    void importFromOrvane45();
    // Asks for an old event text file and imports it.
    void importFromOrvane4EventTextFile();
    // Asks for classic resource files and saves their icons and pictures
    // into the picture library, a new folder for each file; answers how many
    // were saved.
    int importImagesFromClassicResourceFile();

    // Where an old document's pictures go: into the user's picture library,
    // which is then shown, or into another folder.
    enum class PictureDestination {
        Library,
        OtherFolder,
    };

    // Imports one old document; true when events or notes were added.
    bool importOV4FileAtPath(const QString &path, PictureDestination destination);
    // The same with the pictures' new folder made in the folder
    // `pictureBase` answers, which is the picture library's for
    // `PictureDestination::Library`; answers what the import did.
    OV4ImportReport importOV4FileIntoFolder(const QString &path, const std::function<QString()> &pictureBase,
                                            PictureDestination destination);
    // The same into a folder that is there already.
    OV4ImportReport importOV4FileIntoFolder(const QString &path, const QString &pictureBase,
                                            PictureDestination destination)
    {
        return importOV4FileIntoFolder(path, [&pictureBase] { return pictureBase; }, destination);
    }
    // Imports one old event text file: an all-day event a line. A file that
    // cannot be read is refused with an error, nothing changed.
    OV4ImportReport importOV4EventTextFileAtPath(const QString &path);
    int importImagesFromClassicResourceFiles(const QStringList &paths);

    // From the open panel to the end of the import.
    bool isInImportSequence() const override { return m_inImportSequence; }
    // The status panel's Cancel: the import stops before its next item.
    void importCancel() override;

private:
    enum class OldSource {
        Document,
        EventText,
    };

    // Where the pictures' new folder goes.
    static QString pictureBase(PictureDestination destination);
    bool askAddImagesToLibrary() const;
    // Reads an old document off the main thread under the status panel.
    // None when Cancel stopped the reading (which `report` tells) or the
    // reading ran out of memory; a document that could not be read is read
    // as none.
    std::optional<std::optional<OV4File>> readOV4File(const QString &path, OV4ImportReport &report);
    // `pictureBase` is asked for (and may make its folder) only for a file
    // read as an old document with pictures, so that a file refused, or one
    // without pictures, leaves no folder behind.
    OV4ImportReport importReadOV4File(const std::optional<OV4File> &file, const QString &path,
                                      const std::function<QString()> &pictureBase, PictureDestination destination);
    // The status panel's bar over one kind of item, under its message.
    LegacyProgress progress(const QString &messageKey);
    void showStatusPanel();
    // Runs `making`, which makes the import's events and takes them back
    // when an allocation fails; that is told: false then.
    bool madeOrTold(const std::function<void()> &making);
    // The end of an import of a document or text file: what the user is told.
    void reportImport(const OV4ImportReport &report, const QString &path, OldSource source);

    ImportControllers &m_hub;
    ImportedEventsRun m_run;
    bool m_inImportSequence = false;
    bool m_importing = false;
    bool m_cancelImport = false;
};
