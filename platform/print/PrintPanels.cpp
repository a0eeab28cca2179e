/*
 * Keeps one slot for the installed panels, null meaning the Qt ones; each Installed saves the
 * slot's value and puts it back, so lifetimes must nest.
 */
#include "platform/print/PrintPanels.h"

#include "platform/print/QtPrintPanels.h"

PrintPanels *&PrintPanels::installed()
{
    static PrintPanels *panels = nullptr;
    return panels;
}

PrintPanels &PrintPanels::current()
{
    static QtPrintPanels qtPanels;
    return installed() ? *installed() : qtPanels;
}

PrintPanels::Installed::Installed(PrintPanels &panels)
    : m_previous(installed())
{
    installed() = &panels;
}

PrintPanels::Installed::~Installed()
{
    installed() = m_previous;
}
