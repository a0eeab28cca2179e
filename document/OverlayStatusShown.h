#pragma once

#include <QString>

class CalendarDocument;

// For the length of a scope, the document's window says over its page what
// the page is lent for (printing, export), and the bubble goes when the
// scope ends, also on an early return. The whole run long, not only while a
// page is being drawn: the window repaints between pages.
class [[nodiscard]] OverlayStatusShown
{
public:
    OverlayStatusShown(CalendarDocument &document, const QString &status);
    ~OverlayStatusShown();
    OverlayStatusShown(const OverlayStatusShown &) = delete;
    OverlayStatusShown &operator=(const OverlayStatusShown &) = delete;

private:
    CalendarDocument &m_document;
};
