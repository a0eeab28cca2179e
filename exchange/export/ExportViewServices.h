#pragma once

class CalendarDocument;
class QWidget;

// What the exports ask of the page view they start from. The view lives in a
// higher layer and implements this for the export hub it makes.
class ExportViewServices
{
public:
    virtual ~ExportViewServices() = default;

    // The document the view shows.
    virtual CalendarDocument *document() const = 0;
    // The window the exports' panels belong to.
    virtual QWidget *window() const = 0;
};
