#include "document/OverlayStatusShown.h"

#include "document/CalendarDocument.h"

OverlayStatusShown::OverlayStatusShown(CalendarDocument &document, const QString &status)
    : m_document(document)
{
    Q_EMIT m_document.overlayStatusChanged(status);
}

OverlayStatusShown::~OverlayStatusShown()
{
    Q_EMIT m_document.overlayStatusChanged(QString());
}
