#pragma once

class CalendarDocument;
class QWidget;

// Export As of the window's current page: a save panel for a TIFF picture
// or a PDF file. The format is the one the chosen name's extension asks for;
// a name without one gets the format used last ("ExportAsFormat"), and the
// format used is remembered for next time. Errors are shown on the window.
class ExportAsPanel
{
public:
    // False when the panel was cancelled or the page was not written.
    static bool exportDocumentAs(CalendarDocument &document, QWidget *window);
};
