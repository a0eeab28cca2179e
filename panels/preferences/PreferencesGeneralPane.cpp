/*
 * Builds the general settings form and keeps its month names and example dates current. Most rows
 * are bound controls that need no further code. The start month pop-up and the two example labels
 * also depend on other settings, so the pane listens for changes: a new start month or month count
 * updates the examples, and new month names rebuild the pop-up texts, which updates the examples
 * as well.
 */
#include "panels/preferences/PreferencesGeneralPane.h"

#include "model/ModelConstants.h"
#include "model/PreferredCalendarSettings.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundTextField.h"
#include "panels/preferences/PreferencesControls.h"
#include "platform/bindings/BoundValue.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/CalendarDate.h"
#include "platform/values/Clock.h"

#include <QFormLayout>
#include <QLabel>

namespace {

QString formatMonthCount(const QVariant &value)
{
    return QString::number(value.toLongLong());
}

// A whole number of months a calendar can have; anything else (an emptied
// field among it) is refused, and the field shows the setting again.
std::optional<QVariant> parseMonthCount(const QString &text)
{
    bool isNumber = false;
    // Spaces around the number are allowed, so " 12 " gives 12, while "12.5", "0" and an empty
    // text are refused.
    const int count = text.trimmed().toInt(&isNumber);
    if (!isNumber || count < 1 || count > MaximumMonthCount)
        return std::nullopt;
    return count;
}

QString monthExample(const QStringList &names, const CalendarDate &date)
{
    // Months count from 1 and the list from 0, so March reads index 2. The list can be shorter
    // than twelve names, and value() then gives an empty name instead of reading past the end.
    return stringWithFormat(QStringLiteral("%@ %i"), {names.value(date.monthOfYear() - 1), date.yearOfCommonEra()});
}

} // namespace

PreferencesGeneralPane::PreferencesGeneralPane(QWidget *parent)
    : QWidget(parent)
{
    QFormLayout *form = newPreferencesForm(this);
    // Only the values 1 to 12 matter here, as buildStartMonthPopUp() writes the item texts
    // afterwards.
    QList<QPair<const char *, int>> months;
    for (int month = 1; month <= 12; ++month)
        months.append({"", month});
    m_startMonth = addPreferencePopUp(*form, "PrefsStartMonth", DefaultStartMonth, months);
    m_monthCount = new BoundTextField(bindPreference(DefaultMonthCount), formatMonthCount, parseMonthCount, this);
    m_monthCount->setObjectName(DefaultMonthCount);
    form->addRow(ovString(QStringLiteral("PrefsMonthCount")), m_monthCount);
    m_startExample = new QLabel(this);
    m_startExample->setObjectName(QStringLiteral("startExample"));
    m_endExample = new QLabel(this);
    m_endExample->setObjectName(QStringLiteral("endExample"));
    form->addRow(ovString(QStringLiteral("PrefsStartExample")), m_startExample);
    form->addRow(ovString(QStringLiteral("PrefsEndExample")), m_endExample);

    addPreferencePopUp(*form, "PrefsOnLaunch", OVOnLaunchNewDocumentAction,
                       {{"PrefsOnLaunchTemplates", 0}, {"PrefsOnLaunchUntitled", 1}, {"PrefsOnLaunchNothing", 2}});
    addPreferencePopUp(*form, "PrefsDisplayUnits", OVDisplayUnits,
                       {{"PrefsUnitsPoints", 0}, {"PrefsUnitsInches", 1}, {"PrefsUnitsCentimeters", 2}});
    addPreferencePopUp(*form, "PrefsLayoutSizeHandling", OVDefaultLayoutSizeHandling,
                       {{"PrefsLayoutSizeWholePaper", 0}, {"PrefsLayoutSizePrintableArea", 1}});
    addPreferenceCheckBox(*form, "PrefsShowPrintBoundaries", OVShowPrintBoundaries);
    addPreferenceCheckBox(*form, "PrefsShowRulers", OVShowRulers);
    addPreferenceCheckBox(*form, "PrefsImportOutsideCalendar", OVImportEventsOutsideOfCalendar);

    connect(&UserSettings::standard(), &UserSettings::valueChanged, this, [this](const QString &key) {
        if (key == DefaultStartMonth || key == DefaultMonthCount)
            updateStartAndEndMonthExamples();
        else if (key == OVMonthNames)
            buildStartMonthPopUp();
    });
    // Comes last because it uses the pop-up and both example labels, which must exist by then.
    buildStartMonthPopUp();
}

PreferencesGeneralPane::~PreferencesGeneralPane() = default;

void PreferencesGeneralPane::buildStartMonthPopUp()
{
    const QStringList names = preferredMonthNames(UserSettings::standard());
    // The name list can be longer or shorter than the twelve items: surplus names are ignored, and
    // items without a name keep the text they had.
    for (int k = 0; k < names.size() && k < m_startMonth->count(); ++k)
        m_startMonth->setItemText(k, names[k]);
    m_startMonth->showBoundValue();
    updateStartAndEndMonthExamples();
}

void PreferencesGeneralPane::updateStartAndEndMonthExamples()
{
    const UserSettings &settings = UserSettings::standard();
    const CalendarDate start(Clock::today().yearOfCommonEra(), preferredStartMonth(settings), 1);
    // The start month itself counts, hence one month less is added. A start in September 2025 with
    // 12 months adds 11, which gives August 2026; a count of 1 ends in the month it starts.
    const CalendarDate end = start.dateByAddingMonths(preferredMonthCount(settings) - 1).lastDayOfMonth();
    const QStringList names = preferredMonthNames(settings);
    m_startExample->setText(monthExample(names, start));
    m_endExample->setText(monthExample(names, end));
}
