/*
 * Sets up what the exchange tests share: a document, its import and export hubs, a temporary
 * folder, a fixed clock and a prompter that answers questions. The constructor makes a document
 * and passes it to useDocument, which connects everything that refers to it. Tests then write a
 * file and import it with importText, or export with exportText and read the bytes back. The
 * prompter stays installed for the fixture's whole life.
 */
#pragma once

#include "EventDump.h"
#include "ToolDocuments.h"
#include "ToolPrompter.h"

#include "document/CalendarDocument.h"
#include "document/EventListServices.h"
#include "exchange/eventfile/EventFileExportController.h"
#include "exchange/eventfile/EventFileImportController.h"
#include "exchange/export/ExportControllers.h"
#include "exchange/import/ImportControllers.h"
#include "model/Calendar.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"
#include "support/FuzzSeeds.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// What the window's event list was handed; like the list, it selects them.
class RecordingEventList : public EventListServices
{
public:
    void addEvents(const QList<ManagedObject *> &events) override
    {
        added.append(events);
        document->setSelectedEvents(events);
    }
    // One entry per call, so its size tells how often events were handed over and each entry how
    // many came together.
    QList<QList<ManagedObject *>> added;
    CalendarDocument *document = nullptr;
};

// The page view an export starts from, without a window.
class DocumentExportView : public ExportViewServices
{
public:
    explicit DocumentExportView(CalendarDocument *document) : m_document(document) {}
    CalendarDocument *document() const override { return m_document; }
    QWidget *window() const override { return nullptr; }

private:
    CalendarDocument *m_document;
};

// A new document over the months of 2008 with its import and export hubs, a
// folder for files, today fixed, and a prompter that answers every question
// with its default button and keeps the alerts (tests that look at the
// questions themselves install a scripted one over it).
class ExchangeFixture : public ::testing::Test
{
protected:
    ExchangeFixture() { useDocument(newDocument()); }
    // Runs before any member is destroyed, so work still waiting in the event loop finds the
    // document and hubs alive.
    ~ExchangeFixture() override { EventLoopTurn::finish(); }

    // If no document can be made, std::get throws and the test fails at once.
    static std::unique_ptr<CalendarDocument> newDocument(const CalendarDate &firstMonth = CalendarDate(2008, 1, 1),
                                                         int months = 12)
    {
        auto made = std::get<std::unique_ptr<CalendarDocument>>(ToolDocuments::openOrMake({}, firstMonth, months));
        return made;
    }

    // The event list, the view and both hubs refer to the document by plain pointer, so a test
    // that changes documents must come through here instead of assigning the member. The view is
    // made before the export hub, which is given a pointer to it.
    void useDocument(std::unique_ptr<CalendarDocument> made)
    {
        document = std::move(made);
        document->setEventList(&eventList);
        eventList.document = document.get();
        importHub = std::make_unique<ImportControllers>(document.get());
        view = std::make_unique<DocumentExportView>(document.get());
        exportHub = std::make_unique<ExportControllers>(view.get());
    }

    Calendar &calendar() { return *document->calendar(); }

    QString path(const QString &name) const { return folder.filePath(name); }

    // The file object closes on return, so the bytes are on disk when the caller gets the path.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        FuzzSeeds::keep(name, bytes);
        return path(name);
    }

    // A file that is missing and one that is empty both give an empty array; tests that care ask
    // QFile::exists.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Finishes the event loop turn after the import, so tests look at the document once deferred
    // work is done.
    ImportReport importText(const QByteArray &bytes, EventFileFormat format = EventFileFormat::TabSeparated,
                            const QString &name = QStringLiteral("events.txt"))
    {
        const ImportReport report =
            importHub->eventFileImportController().importFromTextFile(writeFile(name, bytes), format);
        EventLoopTurn::finish();
        return report;
    }

    EventFileExportController::Outcome exportText(const QString &file, EventFileFormat format)
    {
        return exportHub->eventFileExportController().exportToTextFile(path(file), format);
    }

    QString dump() { return EventDump::storedEvents(calendar()); }

    // Members go in reverse order, so the order here matters: hubs and view before the document,
    // the document before the event list it points to, and the scoped prompter before the prompter
    // it installs.
    QTemporaryDir folder;
    const ScopedClock today{CalendarDate(2024, 6, 15, 9, 41)};
    ToolPrompter answers;
    const ScopedPrompter answering{answers};
    RecordingEventList eventList;
    std::unique_ptr<CalendarDocument> document;
    std::unique_ptr<ImportControllers> importHub;
    std::unique_ptr<DocumentExportView> view;
    std::unique_ptr<ExportControllers> exportHub;
};
