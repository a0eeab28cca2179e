#pragma once

class CalendarDocument;
class QWidget;

// The question a window asks before its edited document goes: save the
// changes, lose them, or keep the window open. Saving an untitled document
// asks for its name; cancelling that, or a save that fails, keeps the
// window open too, so unsaved changes are never dropped without asking.
class DocumentCloseQuestion
{
public:
    // True when the document may close now.
    static bool canCloseDocument(CalendarDocument &document, QWidget *window);
};
