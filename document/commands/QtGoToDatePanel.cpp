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

std::optional<CalendarDate> QtGoToDatePanel::runGoToDate(const CalendarDate &preset)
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
    if (!preset.isNull()) {
        const int day = preset.dateOnlyInt();
        m_picker->setSelectedDate(QDate(day / 10000, day / 100 % 100, day % 100));
    }
    if (m_sheet->exec() != QDialog::Accepted)
        return std::nullopt;
    const QDate chosen = m_picker->selectedDate();
    return CalendarDate(chosen.year(), chosen.month(), chosen.day());
}
