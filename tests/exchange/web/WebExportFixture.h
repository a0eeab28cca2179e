/*
 * Gives the web export tests a document, an exporter that writes into a temporary site folder, and
 * the means to look at the result. A test usually shapes the document, takes settings from
 * settingsFor, passes them to exportWith and then compares file lists or scans a page's tags. The
 * settings copy the layout's page count and current page when they are made, so the layout has to
 * be changed before that.
 */
#pragma once

#include "exchange/ExchangeFixture.h"

#include "document/CalendarLayout.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/Note.h"
#include "exchange/web/WebExportController.h"
#include "model/OVManagedObjectContext.h"
#include "support/HtmlTagScan.h"
#include "support/NewNote.h"

#include <QDirIterator>

// A document over the months of 2008 exported as web pages into "site/"
// of a temporary folder, beside a sentinel file that must stay untouched.
class WebExportFixture : public ExchangeFixture
{
protected:
    WebExportFixture()
    {
        QDir(folder.path()).mkpath(QStringLiteral("site"));
        writeFile(QStringLiteral("sentinel.txt"), "untouched");
        exporter().setShrinking({QString()});
    }

    WebExportController &exporter() { return exportHub->webExportController(); }
    CalendarLayout &layout() { return *document->currentLayout(); }
    QString site(const QString &name = {}) const { return path(QStringLiteral("site/") + name); }

    // The settings for the layout as it stands, with the given range.
    WebExportSettings settingsFor(int style, int first = 0, int last = 0)
    {
        // The page count and the current page are read now; pages added later do not reach
        // settings already made.
        WebExportSettings settings({layout().layoutPageCount(), layout().currentPage()});
        settings.setExportRangeStyle(style);
        if (style == WebExportSettings::PageRange) {
            // The end goes in before the start, so the start is set against the new end and not
            // the default one. The two pages are ignored for other styles.
            settings.setExportRangeEnd(last);
            settings.setExportRangeStart(first);
        }
        return settings;
    }

    // The settings are copied into the exporter's own and stay there for later exports. Files
    // already present are replaced, so a test can export twice to the same index.
    WebExportController::Outcome exportWith(const WebExportSettings &settings,
                                            const QString &index = QStringLiteral("index.html"))
    {
        exporter().settings() = settings;
        return exporter().createExportFilesWithIndex(site(index), WebExportController::Replacing::Replace);
    }

    // Every file below the site folder, relative to it, sorted.
    QStringList filesOnDisk() const
    {
        QStringList files;
        // Hidden files are included so that a leftover whose name begins with a dot shows up too.
        // The iterator promises no order, hence the sort.
        QDirIterator it(site(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(site()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QStringList createdSorted() const
    {
        QStringList files = exportHub->webExportController().createdFilesArray();
        files.sort();
        return files;
    }

    QString page(const QString &name) const { return QString::fromUtf8(readFile(site(name))); }
    // The page's markup after its doctype, which the strict scan does not read.
    HtmlScan scanPage(const QString &name) const
    {
        QString html = page(name);
        const QString doctype = QStringLiteral("<!DOCTYPE html>\n");
        // Only this exact first line is cut off; a page that begins otherwise is scanned as it
        // stands.
        if (html.startsWith(doctype))
            html.remove(0, doctype.size());
        return scanHtml(html);
    }

    Note *addNote(const QString &title)
    {
        auto *note = document->managedObjectContext()->insertNewObject<Note>(NoteDisplayEntity);
        layout().addDisplayItemsObject(note, CalendarLayout::PageScope::AllPages);
        setUpAsNewNote(*note, Note::TextNote);
        // The title follows the set-up as a new note, so the set-up cannot replace it.
        note->setTitle(title);
        EventLoopTurn::finish();
        return note;
    }

    // The place of the element among its page's elements.
    int positionOf(const DisplayItem *item) { return int(layout().displayItemsOnPage(layout().currentPage()).indexOf(item)); }

    // The values come in the order of the page and repeat if the page repeats them; tags without
    // the attribute add nothing.
    static QStringList attributeValues(const HtmlScan &scan, const QString &tag, const QString &attribute)
    {
        QStringList values;
        for (const HtmlScan::Tag &t : scan.tags) {
            if (t.name == tag && t.attributes.contains(attribute))
                values << t.attributes.value(attribute);
        }
        return values;
    }
    // The scan lists closing tags as entries of their own, so they are skipped: "<p>a</p>" counts
    // as one.
    static int count(const HtmlScan &scan, const QString &tag)
    {
        return int(std::count_if(scan.tags.cbegin(), scan.tags.cend(),
                                 [&tag](const HtmlScan::Tag &t) { return t.name == tag && !t.closing; }));
    }
};
