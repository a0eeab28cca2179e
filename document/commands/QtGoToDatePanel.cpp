#include "document/commands/QtGoToDatePanel.h"

#include "platform/strings/LocalizedString.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

QtGoToDatePanel::QtGoToDatePanel(QWidget *window)
    : m_window(window)
{
}

QtGoToDatePanel::~QtGoToDatePanel()
{
    delete m_sheet;
}

namespace {

QDate qDateOf(const CalendarDate &day)
{
    return QDate(day.yearOfCommonEra(), day.monthOfYear(), day.dayOfMonth());
}

} // namespace

std::optional<CalendarDate> QtGoToDatePanel::runGoToDate(const GoToDateRequest &request)
{
    if (!m_sheet) {
        m_sheet = new QDialog(m_window);
        m_sheet->setWindowTitle(localizedString(QStringLiteral("GoToDateTitle"), OVStringsTable));
        m_sheet->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
        auto *column = new QVBoxLayout(m_sheet);
        m_picker = new QCalendarWidget(m_sheet);
        column->addWidget(m_picker);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_sheet);
        column->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, m_sheet, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, m_sheet, &QDialog::reject);
        // Return or a double-click on a day takes it, as OK does.
        QObject::connect(m_picker, &QCalendarWidget::activated, m_sheet, &QDialog::accept);
    }
    // Days outside the calendar have no page: the picker offers none of
    // them, and the day it shows (today, the first time) is brought inside.
    if (!request.firstDay.isNull() && !request.lastDay.isNull())
        m_picker->setDateRange(qDateOf(request.firstDay), qDateOf(request.lastDay));
    if (!request.preset.isNull())
        m_picker->setSelectedDate(qDateOf(request.preset));
    if (m_sheet->exec() != QDialog::Accepted)
        return std::nullopt;
    const QDate chosen = m_picker->selectedDate();
    return CalendarDate(chosen.year(), chosen.month(), chosen.day());
}
