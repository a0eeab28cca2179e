#pragma once

#include "document/printing/PrintRange.h"
#include "platform/print/PrintInfo.h"

#include <QObject>

class CalendarDocument;
class CalendarLayout;
struct FilePanelRequest;
class QPrinter;
class QWidget;

// The document's side of printing and page setup, for its current layout.
//
// Printing: the print options saved in the user settings are loaded, the
// print options sheet chooses the pages (cancelling it changes nothing), the
// print panel the printer; then the pages of the range, in steps of the
// layout's print stride, print with PrintRun, and the options are saved
// again whatever came of it. A printer that fails is reported to the user
// and answered as a failure, never as printed.
//
// Page setup: the panel shows the page set-up and the layout's print
// stride; on OK the stride and the page set-up are stored and the layout is
// offered the new paper's size (LayoutPaperMatch). Cancelling changes
// nothing.
class DocumentPrinting : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Printed,
        Cancelled,
        Failed,
    };

    explicit DocumentPrinting(CalendarDocument &document);

    PrintRange &range() { return m_range; }
    const PrintRange &range() const { return m_range; }

    // The current layout's page set-up, else the document's.
    PrintInfo printInfo() const;
    // Stored for the document and in the current layout; the page is drawn again.
    void setPrintInfo(const PrintInfo &printInfo);

    Outcome printDocument(QWidget *window = nullptr);
    // Prints the range on `printer` as it is set up, without asking.
    Outcome printOperationWithSettings(QPrinter &printer, QWidget *window = nullptr);
    // True when the user chose OK.
    bool runPageLayout(QWidget *window = nullptr);
    QString buildPrintStrideExampleForStride(int stride) const;

Q_SIGNALS:
    // A status line over the page while printing runs; empty hides it.
    void overlayStatusChanged(const QString &status);
    void pageViewNeedsDisplay();

private:
    CalendarLayout *currentLayout() const;
    void nameOutputAfterDocument(QPrinter &printer, const FilePanelRequest &pdfFolder) const;
    void reportFailure(const QString &messageKey, QWidget *window) const;

    CalendarDocument &m_document;
    PrintRange m_range;
};
