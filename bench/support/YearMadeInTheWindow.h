#pragma once

#include "bench/support/RealisticEvents.h"
#include "tests/tools/ToolDocuments.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentPackage.h"
#include "document/commands/ElementCreation.h"
#include "platform/print/ScriptedPrintPanels.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "model/OVManagedObjectContext.h"
#include "platform/store/UndoRegistrationPause.h"

#include <QPageSize>
#include <QPrinter>

// A4 upright with the margins a printer driver commonly leaves.
inline PrintInfo a4Upright()
{
    return PrintInfo(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                 QPageLayout::Point));
}

// A year as a user makes it in the window: a new calendar on A4,
// whose page holds one month grid made by the Add Element command.
class YearMadeInTheWindow
{
public:
    // `events` of the benchmarks' mix (RealisticEvents) over the year from
    // `january`.
    YearMadeInTheWindow(const CalendarDate &january, int events)
    {
        const UndoRegistrationPause noUndo(m_document.managedObjectContext());
        m_document.setPrintInfo(a4Upright());
        ToolDocuments::makeCalendar(m_document, january, january.dateByAddingMonths(11).lastDayOfMonth());
        CalendarLayout &layout = *m_document.currentLayout();
        layout.setPrintInfo(a4Upright());
        const QSizeF printable = a4Upright().imageableSize();
        layout.setWidth(printable.width());
        layout.setHeight(printable.height());
        m_document.elementCreation().addDisplayItemOfType(ElementType::MonthGrid);
        ToolDocuments::addEventLines(m_document, RealisticEvents::lines(RealisticEvents::make(events, january, 366)));
        EventLoopTurn::finish();
    }

    // Written as Save As writes it.
    bool saveAs(const QString &package) { return !DocumentPackage::saveAs(m_document, package); }

    // All pages to a PDF file, through the Print command's panels answered
    // in advance.
    bool print(const QString &path)
    {
        m_panels.answerPrintOptions(PrintOptions{PrintOptions::AllPages, 0, 0});
        m_panels.answerPrintPanel([path](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        });
        return m_document.printDocument() == DocumentPrinting::Outcome::Printed;
    }

private:
    ScriptedPrintPanels m_panels;
    const PrintPanels::Installed m_installedPanels{m_panels};
    ScriptedPrompter m_prompter;
    const ScopedPrompter m_installedPrompter{m_prompter};
    CalendarDocument m_document;
};
