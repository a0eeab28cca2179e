#pragma once

#include "platform/store/KeyObservation.h"

#include <functional>
#include <memory>

class CalendarDocument;
class PanelActiveDocumentController;
class QObject;

// Follows the panel's active document and one of its signals: `changed` is
// told when the document becomes another one and whenever the signal fires.
class ActiveDocumentWatch
{
public:
    using Signal = void (CalendarDocument::*)();

    ActiveDocumentWatch(PanelActiveDocumentController &activeDocument, Signal signal, std::function<void()> changed);
    ~ActiveDocumentWatch();
    ActiveDocumentWatch(const ActiveDocumentWatch &) = delete;
    ActiveDocumentWatch &operator=(const ActiveDocumentWatch &) = delete;

    CalendarDocument *document() const { return m_document; }

private:
    void follow();

    PanelActiveDocumentController &m_activeDocument;
    Signal m_signal;
    std::function<void()> m_changed;
    CalendarDocument *m_document = nullptr;
    // The receiver of the document's signal, living as long as this.
    std::unique_ptr<QObject> m_receiver;
    KeyObservation m_documentWatch;
};
