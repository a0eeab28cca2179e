#pragma once

#include "exchange/web/PictureShrinker.h"
#include "exchange/web/WebExportSettings.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class CalendarLayout;
class DisplayItem;
class WebExportFolder;

// Writes the pages of a layout as web pages into a folder: one page per
// page of the range, its elements as blocks of HTML or as pictures placed
// where they stand, or the plain month table; for more than the current
// page an index with a link to every page and, for monthly pages, a script
// that opens this month's page. Every text of the user is escaped, every
// file lands inside the folder, and the pictures are shrunk on workers.
class WebPageWriter
{
public:
    struct Progress
    {
        // The status message and the share done, 0 ... 100.
        std::function<void(const QString &message, double percent)> status = [](const QString &, double) {};
        // Asked between elements and days; false cancels the export.
        std::function<bool()> keepGoing = [] { return true; };
    };
    enum class Result {
        Finished,
        // The page that was being written is finished; no index is written.
        Cancelled,
        // Some file could not be written; the rest were (failures()).
        Failed,
    };
    // The longest the export waits for its pictures to be shrunk.
    static constexpr std::chrono::seconds ShrinkingWaitLimit{180};
    // Elements' tops lie below the navigation, this many points down.
    static constexpr int VerticalOffset = 60;

    WebPageWriter(CalendarLayout &layout, const QString &documentName, const WebExportSettings &settings,
                  const PictureShrinker::Options &shrinking = {});

    // Existing files of the folder the export would replace.
    QStringList filesToReplace(const WebExportFolder &folder) const;
    Result write(const WebExportFolder &folder, const Progress &progress);
    // Every file written, as paths relative to the folder.
    const QStringList &createdFiles() const { return m_createdFiles; }
    // What could not be written, and why.
    const QStringList &failures() const { return m_failures; }
    // The factor pictures are scaled by to fit the chosen display.
    double scaleFactor() const;

    // The page's file name without its extension: the index's base name and
    // the page's date, "%Y%m" for monthly pages, "%Y%m%d" for the others.
    QString pageBaseName(const WebExportFolder &folder, int page) const;

private:
    struct PageRun;

    void writePage(const WebExportFolder &folder, PageRun &run, int k, const Progress &progress);
    QString elementsHtml(const WebExportFolder &folder, const QString &pageBase, int page, PageRun &run,
                         const Progress &progress);
    QString tableHtml(const WebExportFolder &folder, const QString &pageBase, int page, PageRun &run,
                      const Progress &progress);
    // The element as a picture placed on the page; empty when it makes none.
    QString elementPicture(const WebExportFolder &folder, DisplayItem &item, const QString &name, PageRun &run);
    // Written, or handed to the shrinking for PNG; false when it failed.
    bool writePicture(const WebExportFolder &folder, const QImage &picture, const QString &relativePath, PageRun &run);
    void writeIndex(const WebExportFolder &folder, const PageRun &run);
    void writeFile(const WebExportFolder &folder, const QString &relativePath, const QByteArray &data);
    QString background() const;

    CalendarLayout &m_layout;
    QString m_documentName;
    WebExportSettings m_settings;
    PictureShrinker::Options m_shrinking;
    QStringList m_createdFiles;
    QStringList m_failures;
};
