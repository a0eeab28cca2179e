#include "document/OutputPageScope.h"

#include "document/CalendarLayout.h"
#include "document/CurrentPageChange.h"

OutputPageScope::OutputPageScope(CalendarLayout &layout)
    : m_layout(layout)
    , m_usersPage(layout.currentPage())
{
}

OutputPageScope::~OutputPageScope()
{
    showPage(m_usersPage);
}

void OutputPageScope::showPage(int page)
{
    CurrentPageChange::change(m_layout, page, CurrentPageChange::Purpose::Output);
}
