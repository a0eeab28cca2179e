#pragma once

class CalendarDocument;

// The save commands: Save writes the package in place (an untitled document
// asks for its name first), Save As asks for a new name and writes a whole
// new package. Errors are shown to the user; each answers whether the
// document was saved, which is what a closing window waiting on the save
// goes by (a cancelled panel answers false).
class DocumentSaving
{
public:
    static bool saveDocument(CalendarDocument &document);
    static bool saveDocumentAs(CalendarDocument &document);
    static bool saveAsPackage(CalendarDocument &document);
};
