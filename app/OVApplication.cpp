/*
 * Sets up the names the program runs under and three application-wide event filters, which it owns
 * as child objects. The queries about keys and sheets are passed on to those filters.
 */
#include "app/OVApplication.h"

#include "app/KeyboardEventFilter.h"
#include "app/SheetCounter.h"
#include "app/WindowOrder.h"

OVApplication::OVApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_keyboard(new KeyboardEventFilter(this, this))
    , m_sheets(new SheetCounter(this))
    , m_windowOrder(new WindowOrder(this))
{
    setOrganizationName(QStringLiteral("Orvane"));
    setApplicationName(QStringLiteral("Orvane"));
    setApplicationDisplayName(QStringLiteral("Orvane"));
    setDesktopFileName(QStringLiteral("orvane"));
    // Qt calls the filter installed last first, so of these three the window order sees an event
    // first and the keyboard last.
    for (QObject *filter : {static_cast<QObject *>(m_keyboard), static_cast<QObject *>(m_sheets),
                            static_cast<QObject *>(m_windowOrder)})
        installEventFilter(filter);
}

OVApplication::~OVApplication() = default;

OVApplication *OVApplication::instance()
{
    return qobject_cast<OVApplication *>(QCoreApplication::instance());
}

bool OVApplication::spacebarDown() const
{
    return m_keyboard->spacebarDown();
}

bool OVApplication::isDisplayingSheet() const
{
    return m_sheets->isDisplayingSheet();
}

