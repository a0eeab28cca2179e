/*
 * Fills a dialog's controls from one CustomRecurrenceChoices and reads them back into a new one.
 * The constructor builds the pages and the form, then showChoices() sets the values, and only then
 * are the frequency and end signals connected. From there the controls hold the edit: the show
 * functions hide, grey or limit them to suit each other, and choices() collects them when asked.
 * Combo boxes carry the model's numbers as item data, so titles and their order may follow the
 * locale without changing what is read back. save() takes in half-typed input before it accepts.
 */
#include "panels/CustomRecurrenceEditor.h"

#include "panels/RecurrenceButtonMatrix.h"
#include "platform/strings/LocalizedString.h"
#include "widgets/placement/WindowScreenPosition.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int CornerRadius = 8;
// The last day of a leap year, so it can be entered too. showYearFields() lowers the limit to 31
// when the day is counted within months.
constexpr int MaximumDayOfYear = 366;
constexpr int MaximumDayOfMonth = 31;

QString localizedText(const char *key)
{
    return ovString(QLatin1String(key));
}

// Our week days (0 = Sunday) in the order the user's weeks run.
QList<int> weekDaysInLocaleOrder()
{
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into our 0 and leaves the others
    // alone. Weeks starting on Monday give 1, 2, 3, 4, 5, 6, 0, weeks starting on Sunday give 0 to
    // 6.
    const int first = QLocale().firstDayOfWeek() % 7;
    QList<int> days;
    for (int offset = 0; offset < 7; ++offset)
        days.append((first + offset) % 7);
    return days;
}

QString weekDayName(int day, QLocale::FormatType format)
{
    // The way back to Qt's numbering: our Sunday, 0, is 7 there, and Qt has no name for day 0.
    return QLocale().dayName(day == 0 ? 7 : day, format);
}

// Each title's number is stored as item data for choose() and currentData(). The box has no parent
// yet; the layout it is put in gives it one.
QComboBox *popUp(const QList<QPair<QString, int>> &items)
{
    auto *box = new QComboBox;
    for (const auto &[title, value] : items)
        box->addItem(title, value);
    return box;
}

void choose(QComboBox *box, int value)
{
    // findData() gives -1 for a number the box does not offer, and index -1 would leave the box
    // with nothing selected. Such a number selects the first entry instead: an ordinal of 5 shows
    // as "first".
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

// Positive numbers count from the start and negative ones from the end, so -1 is the last. These
// are the values monthOffsetAmount and yearOffsetAmount hold for a week day.
QComboBox *ordinalPopUp()
{
    return popUp({{localizedText("CustomRepeatFirst"), 1},
                  {localizedText("CustomRepeatSecond"), 2},
                  {localizedText("CustomRepeatThird"), 3},
                  {localizedText("CustomRepeatFourth"), 4},
                  {localizedText("CustomRepeatLast"), -1},
                  {localizedText("CustomRepeatSecondToLast"), -2},
                  {localizedText("CustomRepeatThirdToLast"), -3},
                  {localizedText("CustomRepeatFourthToLast"), -4}});
}

QComboBox *weekDayPopUp()
{
    QList<QPair<QString, int>> items;
    for (int day : weekDaysInLocaleOrder())
        items.append({weekDayName(day, QLocale::LongFormat), day});
    return popUp(items);
}

// Interval, count and day number all start at 1, so zero cannot be entered.
QSpinBox *numberField(int maximum)
{
    auto *field = new QSpinBox;
    field->setRange(1, maximum);
    return field;
}

QDate qDate(const CalendarDate &date)
{
    return QDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth());
}

// The widgets become children of the returned line. The stretch at the end keeps them together on
// the left, also when some of them are hidden.
QWidget *row(const QList<QWidget *> &widgets)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return line;
}

} // namespace

CustomRecurrenceEditor::CustomRecurrenceEditor(const CustomRecurrenceChoices &choices, const CalendarDate &start,
                                               bool wholeRule, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_start(start)
    , m_originalUntil(choices.until)
{
    setObjectName(QStringLiteral("customRepeatEditor"));
    setWindowTitle(localizedText("CustomRepeatTitle"));
    // Leaves the corners outside the rounded outline see-through; paintEvent() draws the whole
    // background itself.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::WindowModal);

    m_frequency = popUp({{localizedText("CustomRepeatDaily"), CustomRecurrenceChoices::Daily},
                         {localizedText("CustomRepeatWeekly"), CustomRecurrenceChoices::Weekly},
                         {localizedText("CustomRepeatMonthly"), CustomRecurrenceChoices::Monthly},
                         {localizedText("CustomRepeatYearly"), CustomRecurrenceChoices::Yearly}});
    m_interval = numberField(CustomRecurrenceChoices::MaximumInterval);
    m_unit = new QLabel;
    m_pages = new QStackedWidget;
    // An empty page for Daily. The pages must be added in the order of the Frequency values,
    // because showFrequencyPage() uses the frequency as the page index.
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(buildWeeklyPage());
    m_pages->addWidget(buildMonthlyPage());
    m_pages->addWidget(buildYearlyPage());
    m_end = popUp({{localizedText("CustomRepeatEndNever"), CustomRecurrenceChoices::Never},
                   {localizedText("CustomRepeatEndAfter"), CustomRecurrenceChoices::AfterCount},
                   {localizedText("CustomRepeatEndOnDate"), CustomRecurrenceChoices::OnDate}});
    m_count = numberField(CustomRecurrenceChoices::MaximumCount);
    m_countUnit = new QLabel(localizedText("CustomRepeatTimes"));
    m_until = new QDateEdit;
    m_until->setCalendarPopup(true);
    // Set before showChoices() fills in the date, so an end before the start is moved up to the
    // start.
    m_until->setMinimumDate(qDate(start));
    m_notice = new QLabel(localizedText("CustomRepeatReplacesNotice"));
    m_notice->setWordWrap(true);
    m_notice->setVisible(!wholeRule);
    m_save = new QPushButton(localizedText("Save"));
    m_cancel = new QPushButton(localizedText("Cancel"));
    m_save->setDefault(true);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(localizedText("CustomRepeatFrequency")), 0, 0, Qt::AlignRight);
    form->addWidget(row({m_frequency}), 0, 1);
    form->addWidget(new QLabel(localizedText("CustomRepeatEvery")), 1, 0, Qt::AlignRight);
    form->addWidget(row({m_interval, m_unit}), 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    // Ties the dialog's size to what the layout needs, so it cannot be resized by hand and follows
    // the visible controls.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addWidget(m_pages);
    layout->addWidget(row({new QLabel(localizedText("CustomRepeatEnd")), m_end, m_count, m_countUnit, m_until}));
    layout->addWidget(m_notice);
    layout->addLayout(buttons);

    // Comes before the connections below, so the frequency and end handlers do not run on
    // half-filled controls; showChoices() calls them itself at the end. The signals inside the
    // monthly and yearly pages are already connected by now.
    showChoices(choices);
    // Needs all controls to be in the dialog already, since Qt links the tab order only between
    // widgets of the same window.
    setTabOrder();
    m_frequency->setFocus();
    connect(m_frequency, &QComboBox::currentIndexChanged, this, &CustomRecurrenceEditor::showFrequencyPage);
    connect(m_end, &QComboBox::currentIndexChanged, this, &CustomRecurrenceEditor::showEndFields);
    connect(m_save, &QPushButton::clicked, this, &CustomRecurrenceEditor::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The controls are Qt children of the dialog and are deleted with it.
CustomRecurrenceEditor::~CustomRecurrenceEditor() = default;

// The matrix itself serves as the page. Its cells follow the locale's week, while their values
// stay 0 for Sunday to 6.
QWidget *CustomRecurrenceEditor::buildWeeklyPage()
{
    QList<QPair<QString, int>> cells;
    for (int day : weekDaysInLocaleOrder())
        cells.append({weekDayName(day, QLocale::ShortFormat), day});
    m_weekDays = new RecurrenceButtonMatrix(cells, 7);
    return m_weekDays;
}

QWidget *CustomRecurrenceEditor::buildMonthlyPage()
{
    auto *page = new QWidget;
    m_monthMode = popUp({{localizedText("CustomRepeatEach"), 0}, {localizedText("CustomRepeatOnThe"), 1}});
    QList<QPair<QString, int>> cells;
    for (int day = 1; day <= MaximumDayOfMonth; ++day)
        cells.append({QString::number(day), day});
    m_monthDays = new RecurrenceButtonMatrix(cells, 7);
    m_monthOrdinal = ordinalPopUp();
    m_monthWeekDay = weekDayPopUp();
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row({m_monthMode, m_monthOrdinal, m_monthWeekDay}));
    layout->addWidget(m_monthDays);
    // Greys out the half that does not apply instead of hiding it, so the page keeps its height.
    // The greyed controls keep their values, and switching back brings them up again.
    const auto showMode = [this] {
        const bool byOffset = m_monthMode->currentData().toInt() == 1;
        m_monthDays->setEnabled(!byOffset);
        m_monthOrdinal->setEnabled(byOffset);
        m_monthWeekDay->setEnabled(byOffset);
    };
    connect(m_monthMode, &QComboBox::currentIndexChanged, this, showMode);
    // The signal comes only when the index changes, and a new box already stands on its first
    // entry. Without this call both halves would be enabled until the mode is changed.
    showMode();
    return page;
}

QWidget *CustomRecurrenceEditor::buildYearlyPage()
{
    auto *page = new QWidget;
    QList<QPair<QString, int>> cells;
    for (int month = 1; month <= 12; ++month)
        cells.append({QLocale().monthName(month, QLocale::ShortFormat), month});
    m_months = new RecurrenceButtonMatrix(cells, 4);
    m_yearNumbered = new QCheckBox(localizedText("CustomRepeatOnThe"));
    m_yearOrdinal = ordinalPopUp();
    m_yearDayNumber = numberField(MaximumDayOfYear);
    m_yearTarget = weekDayPopUp();
    // Placed after the seven week days. Its value, -1, cannot clash with a week day's 0 to 6.
    m_yearTarget->addItem(localizedText("CustomRepeatDayNumber"), CustomRecurrenceChoices::DayNumberTarget);
    m_yearStyle = popUp({{localizedText("CustomRepeatOfChosenMonths"), CustomRecurrenceChoices::WithinChosenMonths},
                         {localizedText("CustomRepeatOfYear"), CustomRecurrenceChoices::WithinYear}});
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_months);
    layout->addWidget(row({m_yearNumbered, m_yearOrdinal, m_yearDayNumber, m_yearTarget}));
    layout->addWidget(row({m_yearStyle}));
    connect(m_yearNumbered, &QCheckBox::toggled, this, &CustomRecurrenceEditor::showYearFields);
    connect(m_yearTarget, &QComboBox::currentIndexChanged, this, &CustomRecurrenceEditor::showYearFields);
    // activated() comes only from the user's own pick, unlike currentIndexChanged(). The months
    // that showChoices() has just ticked are therefore not cleared when it sets the style; it
    // calls showYearFields() itself to make up for the missing signal.
    connect(m_yearStyle, &QComboBox::activated, this, [this] {
        // Counted in the whole year, the months no longer apply.
        if (m_yearStyle->currentData().toInt() == CustomRecurrenceChoices::WithinYear)
            m_months->setOnValues({});
        showYearFields();
    });
    return page;
}

// Chains the controls of all pages once. Tab passes over hidden and disabled widgets, so the order
// need not be rebuilt when the page or a mode changes.
void CustomRecurrenceEditor::setTabOrder()
{
    QList<QWidget *> chain{m_frequency, m_interval};
    const auto addButtons = [&chain](const RecurrenceButtonMatrix *matrix) {
        for (QAbstractButton *button : matrix->buttons())
            chain.append(button);
    };
    addButtons(m_weekDays);
    chain << m_monthMode << m_monthOrdinal << m_monthWeekDay;
    addButtons(m_monthDays);
    addButtons(m_months);
    chain << m_yearNumbered << m_yearOrdinal << m_yearDayNumber << m_yearTarget << m_yearStyle << m_end << m_count
          << m_until << m_cancel << m_save;
    // Links each widget to its successor, stopping one short of the end. The class name is needed
    // because this method hides QWidget's static function of the same name.
    for (qsizetype index = 0; index + 1 < chain.size(); ++index)
        QWidget::setTabOrder(chain[index], chain[index + 1]);
}

void CustomRecurrenceEditor::showChoices(const CustomRecurrenceChoices &choices)
{
    choose(m_frequency, choices.frequency);
    m_interval->setValue(choices.interval);
    m_weekDays->setOnValues(choices.weekDays);
    m_monthDays->setOnValues(choices.monthDays);
    choose(m_monthMode, choices.monthByOffset ? 1 : 0);
    choose(m_monthOrdinal, choices.monthOffsetAmount);
    choose(m_monthWeekDay, choices.monthOffsetTargetDay);
    m_months->setOnValues(choices.months);
    m_yearNumbered->setChecked(choices.yearOnNumberedDay);
    choose(m_yearStyle, choices.yearOffsetStyle);
    choose(m_yearTarget, choices.yearOffsetTargetDay);
    // The day number's range follows the style.
    showYearFields();
    // The amount goes to the control that fits the target, and the other keeps its default. The
    // range must be right by now: day 200 of the year needs the maximum of 366, as a limit of 31
    // would cut it to 31.
    if (choices.yearOffsetTargetDay == CustomRecurrenceChoices::DayNumberTarget)
        m_yearDayNumber->setValue(choices.yearOffsetAmount);
    else
        choose(m_yearOrdinal, choices.yearOffsetAmount);
    choose(m_end, choices.end);
    m_count->setValue(choices.count);
    m_until->setDate(qDate(choices.until));
    showFrequencyPage();
    showEndFields();
    showYearFields();
}

// Reads every control, including hidden and greyed ones, so the result also has values for parts
// not in use. Which of them count is told by frequency, end, monthByOffset and yearOnNumberedDay.
CustomRecurrenceChoices CustomRecurrenceEditor::choices() const
{
    CustomRecurrenceChoices choices;
    choices.frequency = CustomRecurrenceChoices::Frequency(m_frequency->currentData().toInt());
    choices.interval = m_interval->value();
    choices.end = CustomRecurrenceChoices::End(m_end->currentData().toInt());
    choices.count = m_count->value();
    const QDate until = m_until->date();
    // If the field still shows the day it was given, the original value is returned rather than
    // one rebuilt from year, month and day. A date that was moved up to the start differs from the
    // original and is rebuilt.
    choices.until = until == qDate(m_originalUntil) ? m_originalUntil
                                                     : CalendarDate(until.year(), until.month(), until.day());
    choices.weekDays = m_weekDays->onValues();
    // The cells run in the locale's order, but the choices are compared list by list, where order
    // matters. Sorting gives 0, 1 for Sunday and Monday wherever the week starts.
    std::sort(choices.weekDays.begin(), choices.weekDays.end());
    choices.monthDays = m_monthDays->onValues();
    choices.monthByOffset = m_monthMode->currentData().toInt() == 1;
    choices.monthOffsetAmount = m_monthOrdinal->currentData().toInt();
    choices.monthOffsetTargetDay = m_monthWeekDay->currentData().toInt();
    choices.months = m_months->onValues();
    choices.yearOnNumberedDay = m_yearNumbered->isChecked();
    choices.yearOffsetStyle = CustomRecurrenceChoices::YearOffsetStyle(m_yearStyle->currentData().toInt());
    choices.yearOffsetTargetDay = m_yearTarget->currentData().toInt();
    // The counterpart of the split in showChoices(): a day number comes from the spin box, a
    // signed ordinal from the combo box.
    choices.yearOffsetAmount = choices.yearOffsetTargetDay == CustomRecurrenceChoices::DayNumberTarget
                                   ? m_yearDayNumber->value()
                                   : m_yearOrdinal->currentData().toInt();
    return choices;
}

void CustomRecurrenceEditor::showFrequencyPage()
{
    static const char *const units[] = {"CustomRepeatDays", "CustomRepeatWeeks", "CustomRepeatMonths",
                                        "CustomRepeatYears"};
    // Indexes both the unit names and the pages, so the two must keep the order of the Frequency
    // values.
    const int frequency = m_frequency->currentData().toInt();
    m_unit->setText(localizedText(units[frequency]));
    // Only the page shown counts towards the dialog's height.
    for (int page = 0; page < m_pages->count(); ++page)
        m_pages->widget(page)->setSizePolicy(page == frequency ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                             page == frequency ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_pages->setCurrentIndex(frequency);
    // The empty daily page is hidden altogether, so it leaves no gap in the layout.
    m_pages->setVisible(frequency != CustomRecurrenceChoices::Daily);
    // Noted before the size changes. Until the dialog is visible there is no position to keep, and
    // placeUnder() works out its own.
    const QPoint topLeft = pos();
    adjustSize();
    if (isVisible()) {
        // The top edge stays; the dialog stays on its screen.
        const QRectF frame{QPointF(topLeft), QSizeF(size())};
        move(windowFrameMovedFullyOnScreenWithPoint(frame, QPointF(frame.center().x(), frame.top()))
                 .topLeft()
                 .toPoint());
    }
}

// Hidden fields keep their values, so a count or date comes back when its kind of end is chosen
// again.
void CustomRecurrenceEditor::showEndFields()
{
    const int end = m_end->currentData().toInt();
    m_count->setVisible(end == CustomRecurrenceChoices::AfterCount);
    m_countUnit->setVisible(end == CustomRecurrenceChoices::AfterCount);
    m_until->setVisible(end == CustomRecurrenceChoices::OnDate);
}

void CustomRecurrenceEditor::showYearFields()
{
    const bool numbered = m_yearNumbered->isChecked();
    const bool dayNumber = m_yearTarget->currentData().toInt() == CustomRecurrenceChoices::DayNumberTarget;
    const bool withinYear = m_yearStyle->currentData().toInt() == CustomRecurrenceChoices::WithinYear;
    m_yearOrdinal->setVisible(!dayNumber);
    m_yearDayNumber->setVisible(dayNumber);
    // Lowering the maximum also cuts the value: day 200 of the year becomes 31 when the style
    // changes to chosen months, and stays 31 when it changes back.
    m_yearDayNumber->setMaximum(withinYear ? MaximumDayOfYear : MaximumDayOfMonth);
    // The casts give the list a single element type, which the loop needs because the controls are
    // of different classes.
    for (QWidget *field : {static_cast<QWidget *>(m_yearOrdinal), static_cast<QWidget *>(m_yearDayNumber),
                           static_cast<QWidget *>(m_yearTarget), static_cast<QWidget *>(m_yearStyle)})
        field->setEnabled(numbered);
    // Months are shut off only while a numbered day is counted in the whole year. With the box
    // unticked they can be chosen whatever the style says.
    m_months->setEnabled(!(numbered && withinYear));
}

void CustomRecurrenceEditor::placeUnder(QWidget *anchor)
{
    const QWidget *panel = anchor->window();
    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
    // The size must be final before width() is used for centring. Over a panel at x 100 that is
    // 400 wide, a dialog 300 wide starts at 100 + (400 - 300) / 2 = 150.
    adjustSize();
    const QRect panelFrame = panel->frameGeometry();
    const QRectF frame(QPointF(panelFrame.x() + (panelFrame.width() - width()) / 2.0, std::max(1, below.y())),
                       QSizeF(size()));
    move(windowFrameMovedFullyOnScreenWithPoint(frame, QPointF(below)).topLeft().toPoint());
}

// The date field is covered as well, being a spin box to Qt. The text must be taken in before
// accept(), because whoever handles accepted() reads choices().
void CustomRecurrenceEditor::save()
{
    // A number still being typed counts.
    for (QAbstractSpinBox *field : findChildren<QAbstractSpinBox *>())
        field->interpretText();
    accept();
}

void CustomRecurrenceEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The half-pixel inset centres the one-pixel border on the outermost pixels; on the bare edge
    // half of it would be cut off.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius, CornerRadius);
    // Runs from left to right over the current width, from grey to nearly white.
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, QColor::fromRgbF(0.83, 0.83, 0.83));
    fill.setColorAt(1, QColor::fromRgbF(0.975, 0.975, 0.975));
    painter.fillPath(outline, fill);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.drawPath(outline);
}
