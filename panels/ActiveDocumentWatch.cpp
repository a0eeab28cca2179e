#include "panels/ActiveDocumentWatch.h"

#include "document/CalendarDocument.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/BindingConstants.h"

#include <QObject>

ActiveDocumentWatch::ActiveDocumentWatch(PanelActiveDocumentController &activeDocument, Signal signal,
                                         std::function<void()> changed)
    : m_activeDocument(activeDocument)
    , m_signal(signal)
    , m_changed(std::move(changed))
    , m_receiver(std::make_unique<QObject>())
{
    m_documentWatch = m_activeDocument.observeKey(SelectedObjectsKey, [this] { follow(); });
    follow();
}

ActiveDocumentWatch::~ActiveDocumentWatch() = default;

void ActiveDocumentWatch::follow()
{
    if (m_document == m_activeDocument.document() && m_document)
        return;
    if (m_document)
        QObject::disconnect(m_document, nullptr, m_receiver.get(), nullptr);
    m_document = m_activeDocument.document();
    if (m_document)
        QObject::connect(m_document, m_signal, m_receiver.get(), [this] { m_changed(); });
    m_changed();
}
