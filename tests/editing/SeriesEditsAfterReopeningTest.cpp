#include "ShownPageView.h"

#include "support/CalendarDocumentFixture.h"

#include "document/DocumentPackage.h"
#include "document/commands/ElementCreation.h"
#include "editing/PictureChange.h"
#include "exchange/eventfile/EventFileExportController.h"
#include "exchange/eventfile/EventFileImportController.h"
#include "exchange/export/ExportControllers.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportReport.h"
#include "grids/CellGrid.h"
#include "grids/GridDayShapes.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "model/RecurrenceValues.h"
#include "model/RecurringEvent.h"
#include "panels/CustomRecurrenceEditor.h"
#include "panels/EventRecurrenceStyle.h"
#include "panels/EventRepeatPopUp.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/OneUndoStep.h"
#include "support/RuleDaysElsewhere.h"
#include "tools/ToolExportView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const CalendarDate FirstDay(2008, 1, 1);
const CalendarDate LastDay(2008, 6, 30);
// "Choir" on ten Wednesdays from 2 January 2008, 19:00 to 20:30. The
// occurrence the edits are made on is its third.
const CalendarDate SeriesStart(2008, 1, 2, 19, 0);
const QString SeriesRule = QStringLiteral("FREQ=WEEKLY;COUNT=10");
const CalendarDate Edited(2008, 1, 16);

// `document` saved to a package of its own in `folder` and read back, as
// the user's next session opens it.
std::unique_ptr<CalendarDocument> reopened(CalendarDocument &document, const QTemporaryDir &folder)
{
    static int saves = 0;
    const QString path = folder.filePath(QStringLiteral("Saved%1.orvane").arg(++saves));
    EXPECT_FALSE(DocumentPackage::saveAs(document, path).has_value());
    DocumentOpenResult opened = DocumentLifecycle::open(path);
    EventLoopTurn::finish();
    EXPECT_TRUE(opened.document);
    return std::move(opened.document);
}

// Where the calendar the edits are made in comes from.
enum class Origin {
    MadeInTheSession,
    SavedAndOpenedAgain,
    // The same calendar as the release before this store format saved it
    // (fixtures/Choir.orvane), with each occurrence written out whole.
    SavedByTheReleaseBefore,
};

// A document of the first half of 2008 whose month grid is on every page,
// holding the series, shown in a window, with no history.
class SeriesDocument
{
public:
    explicit SeriesDocument(Origin origin)
    {
        if (origin == Origin::SavedByTheReleaseBefore)
            m_document = openedFromTheReleaseBefore();
        else
            m_document = madeInTheSession(origin);
        if (!m_document)
            return;
        m_shown = std::make_unique<ShownPageView>(*m_document, QSize(900, 750));
        m_document->undoManager()->removeAllActions();
        m_document->changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    }
    ~SeriesDocument()
    {
        m_shown.reset();
        EventLoopTurn::finish();
    }

    bool isOpen() const { return m_document != nullptr; }
    CalendarDocument &document() const { return *m_document; }
    CalendarView &view() const { return m_shown->view(); }
    CellGrid *grid() const
    {
        for (DisplayItem *item : view().displayItems())
            if (auto *cells = dynamic_cast<CellGrid *>(item))
                return cells;
        return nullptr;
    }
    CalendarEvent *master() const
    {
        const QList<ManagedObject *> masters = m_document->calendar()->internal_calendarEvents();
        return masters.isEmpty() ? nullptr : static_cast<CalendarEvent *>(masters.first());
    }
    // The generated occurrence the edits are made on.
    RecurringEvent *edited() const
    {
        for (RecurringEvent *occurrence : master()->ovRecurringEvents())
            if (occurrence->startDate() == Edited)
                return occurrence;
        return nullptr;
    }
    // The event list's selection, as a click on the occurrence's row makes it.
    void selectEdited() const { m_document->setSelectedEvents({edited()}); }

    // Saved to a package of its own and read back, as the user's next session opens it.
    std::unique_ptr<CalendarDocument> savedAndOpened() const { return saveAndOpen(*m_document); }

private:
    std::unique_ptr<CalendarDocument> madeInTheSession(Origin origin) const
    {
        std::unique_ptr<CalendarDocument> document = calendarDocument(6);
        document->elementCreation().addDisplayItemOfType(ElementType::MonthGrid);
        auto *master = document->managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
        master->setupAfterInsert();
        master->setupAppearanceAfterInsert();
        document->calendar()->addEventsObject(master);
        master->setStartDateAndTime(SeriesStart);
        master->setEndDateAndTime(SeriesStart.dateByAddingSeconds(90 * 60));
        master->setTitle(QStringLiteral("Choir"));
        master->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq},
                                                {QStringLiteral("interval"), 1},
                                                {QStringLiteral("count"), 10}});
        EventLoopTurn::finish();
        return origin == Origin::SavedAndOpenedAgain ? saveAndOpen(*document) : std::move(document);
    }
    // Opened from a copy, as the file is the user's to keep; the release
    // before says so once, before anything is edited.
    std::unique_ptr<CalendarDocument> openedFromTheReleaseBefore() const
    {
        const QDir fixture(QStringLiteral(EDITING_FIXTURES "/Choir.orvane"));
        const QDir copy(m_folder.filePath(QStringLiteral("Choir.orvane")));
        EXPECT_TRUE(copy.mkpath(QStringLiteral(".")));
        for (const QString &name : fixture.entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(fixture.filePath(name), copy.filePath(name))) << qPrintable(name);
        ScriptedPrompter olderRelease;
        const ScopedPrompter scripted(olderRelease);
        olderRelease.answerAlertWithButton(QStringLiteral("OK"));
        DocumentOpenResult opened = DocumentLifecycle::open(copy.path());
        EventLoopTurn::finish();
        EXPECT_TRUE(opened.document);
        EXPECT_EQ(olderRelease.alerts().size(), 1u) << "opening an older document says so";
        return std::move(opened.document);
    }
    std::unique_ptr<CalendarDocument> saveAndOpen(CalendarDocument &document) const
    {
        return reopened(document, m_folder);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<CalendarDocument> m_document;
    std::unique_ptr<ShownPageView> m_shown;
};

QString timeText(const CalendarDate &date)
{
    return QStringLiteral("%1:%2").arg(date.hourOfDay(), 2, 10, QLatin1Char('0')).arg(date.minuteOfHour(), 2, 10, QLatin1Char('0'));
}

// An event as the calendar's days show it: "20080116 19:00-20080116 20:30
// Choir", or "20080116 all day Choir".
QString eventLine(const CalendarDate &start, const CalendarDate &end, bool allDay, const QString &title)
{
    if (allDay)
        return QStringLiteral("%1 all day %2").arg(start.descriptionDateOnly(), title);
    return QStringLiteral("%1 %2-%3 %4 %5")
        .arg(start.descriptionDateOnly(), timeText(start), end.descriptionDateOnly(), timeText(end), title);
}

// Every event the calendar's days show, once each, in order.
QStringList shownEvents(Calendar &calendar, const std::function<QString(const Event &)> &more = {})
{
    QList<const Event *> events;
    for (CalendarDate day = FirstDay; day <= LastDay; day = day.dateByAddingOneDay()) {
        const DayEvents shown = calendar.eventsForDate(day);
        for (const Event *event : shown.allDayEvents + shown.timedEvents)
            if (!events.contains(event))
                events.append(event);
    }
    QStringList lines;
    for (const Event *event : events)
        lines << eventLine(event->startDateAndTime(), event->endDateAndTime(), event->allDay(), event->title())
                     + (more ? more(*event) : QString());
    lines.sort();
    return lines;
}

// What undo, redo and saving must each bring back: the days, and the look
// each event is drawn with.
std::string snapshot(Calendar &calendar)
{
    return shownEvents(calendar, [](const Event &event) {
               const auto *picture = dynamic_cast<const CalendarImage *>(event.image());
               return QStringLiteral(" shadow %1, picture %2, all-day order %3")
                   .arg(event.shadowEnabled())
                   .arg(picture ? picture->name() : QStringLiteral("none"))
                   .arg(event.allDayDisplayIndex());
           })
        .join(QLatin1Char('\n'))
        .toStdString();
}

// A series or a lone event the calendar should show after an edit: the
// days python3-dateutil gives the rule from the first day (a lone event
// has no rule), at the time and for the length given.
struct Shown
{
    CalendarDate start;
    QString rule;
    QList<CalendarDate> exceptions = {};
    QString title = QStringLiteral("Choir");
    int minutes = 90;
    bool allDay = false;
    // A lone event may end on another day.
    CalendarDate end{};
};

// The series of each list of shown things, to ask of python3-dateutil.
QList<RuleQuery> seriesQueries(const QList<QList<Shown>> &each)
{
    QList<RuleQuery> queries;
    for (const QList<Shown> &shown : each)
        for (const Shown &one : shown)
            if (!one.rule.isEmpty())
                queries.append({one.start.beginningOfDay(), one.rule, LastDay, one.exceptions});
    return queries;
}

// The events each list shows, with the days of its series taken in order
// from `seriesDays` (dateutil's answers to seriesQueries()).
QList<QStringList> expectedEvents(const QList<QList<Shown>> &each, const QList<QList<CalendarDate>> &seriesDays)
{
    QList<QStringList> expected;
    qsizetype series = 0;
    for (const QList<Shown> &shown : each) {
        QStringList lines;
        for (const Shown &one : shown) {
            const QList<CalendarDate> days =
                one.rule.isEmpty() ? QList<CalendarDate>{one.start.beginningOfDay()} : seriesDays.at(series++);
            for (const CalendarDate &day : days) {
                const CalendarDate start = CalendarDate::fromDayNumber(day.dayNumber(), one.start.secondOfDay());
                const CalendarDate end = one.end.isNull() ? start.dateByAddingSeconds(one.minutes * 60) : one.end;
                lines << eventLine(start, end, one.allDay, one.title);
            }
        }
        lines.sort();
        expected.append(lines);
    }
    return expected;
}

// A press at `from` dragged to `to` in eight moves and let go, on the page
// view as the window system sends it.
void dragOnPage(CalendarView &view, const PagePoint &from, const PagePoint &to)
{
    const auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        const QPointF onView = view.viewPoint(PagePoint(at)).value;
        QMouseEvent event(type, onView, view.mapToGlobal(onView), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        EventLoopTurn::finish();
    };
    send(QEvent::MouseButtonPress, from.toPointF(), Qt::LeftButton);
    for (int step = 1; step <= 8; ++step)
        send(QEvent::MouseMove, from.toPointF() + (to - from) * step / 8, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to.toPointF(), Qt::NoButton);
}

// Writes `value` through the event pane's binding of `key`, to the events
// the list has selected.
void typeInEventPane(const SeriesDocument &series, const char *key, const QVariant &value)
{
    series.selectEdited();
    series.document().eventArrayController().setValueForKeyPath(value, QLatin1String(key));
}

// What an edit is made with: the calendar, the script of the questions and
// a picture file.
struct EditTools
{
    SeriesDocument &series;
    ScriptedPrompter &prompter;
    QString pictureFile;
};

struct SeriesEdit
{
    const char *name;
    std::function<void(const EditTools &)> edit;
    // The button the question is answered with; none when there is no question.
    QString answer;
    const char *stepName;
    QList<Shown> after;
};

const Shown WholeSeries{SeriesStart, SeriesRule};
const Shown SeriesLessEdited{SeriesStart, SeriesRule, {Edited}};

const QString OnlyThisEvent = QStringLiteral("Only This Event");

} // namespace

// Each edit the user makes of one occurrence of a series, in the calendar
// the series was made in and in the same calendar saved and opened again:
// the question is asked (where the change is the occurrence's alone to
// make), the calendar shows what python3-dateutil makes of the rules with
// the change, the edit is one named undo step that undo takes back exactly
// and redo brings again, the document is marked edited, and saving and
// opening it again shows the same.
TEST(SeriesEditsAfterReopening, EachEditOfAnOccurrenceAsksIsOneStepAndIsSaved)
{
    QTemporaryDir pictures;
    QImage sky(20, 10, QImage::Format_RGB32);
    sky.fill(Qt::cyan);
    const QString skyFile = pictures.filePath(QStringLiteral("sky.png"));
    ASSERT_TRUE(sky.save(skyFile));
    const CalendarDate seventeenth(2008, 1, 17);

    const SeriesEdit edits[] = {
        {"title", [](const EditTools &t) { typeInEventPane(t.series, "title", QStringLiteral("Concert")); },
         OnlyThisEvent, "EventEditTitleActionName",
         {SeriesLessEdited, {CalendarDate(2008, 1, 16, 19, 0), {}, {}, QStringLiteral("Concert")}}},
        {"start time",
         [](const EditTools &t) {
             typeInEventPane(t.series, "startTime", QVariant::fromValue(CalendarDate(2008, 1, 16, 18, 0)));
         },
         OnlyThisEvent, "EventStartTimeActionName", {SeriesLessEdited, {CalendarDate(2008, 1, 16, 18, 0), {}}}},
        {"end time",
         [](const EditTools &t) {
             typeInEventPane(t.series, "endTime", QVariant::fromValue(CalendarDate(2008, 1, 16, 21, 0)));
         },
         OnlyThisEvent, "EventEndTimeActionName", {SeriesLessEdited, {CalendarDate(2008, 1, 16, 19, 0), {}, {}, QStringLiteral("Choir"), 120}}},
        {"start day",
         [&](const EditTools &t) { typeInEventPane(t.series, "startDate", QVariant::fromValue(seventeenth)); },
         OnlyThisEvent, "EventStartDateActionName", {SeriesLessEdited, {CalendarDate(2008, 1, 17, 19, 0), {}}}},
        {"end day",
         [&](const EditTools &t) { typeInEventPane(t.series, "endDate", QVariant::fromValue(seventeenth)); },
         OnlyThisEvent, "EventEndDateActionName",
         {SeriesLessEdited,
          {CalendarDate(2008, 1, 16, 19, 0), {}, {}, QStringLiteral("Choir"), 0, false, CalendarDate(2008, 1, 17, 20, 30)}}},
        {"all day", [](const EditTools &t) { typeInEventPane(t.series, "allDay", true); }, {},
         "EventAllDayActionName", {{SeriesStart.beginningOfDay(), SeriesRule, {}, QStringLiteral("Choir"), 0, true}}},
        {"moved to another day in the grid",
         [](const EditTools &t) {
             CellGrid *grid = t.series.grid();
             ASSERT_NE(grid, nullptr);
             t.series.document().setSelectedDisplayItems({grid});
             ShownPageView::settle();
             QRectF drawn;
             for (const GridEventShape &shape : grid->dayShapes().dayForDate(Edited)->eventShapes)
                 if (shape.event == t.series.edited())
                     drawn = shape.shape.bounds();
             ASSERT_FALSE(drawn.isEmpty()) << "the grid shows the occurrence";
             const CalendarDate friday(2008, 1, 18);
             dragOnPage(t.series.view(), grid->convertPointToLayout(GridPoint(drawn.center())),
                        grid->convertPointToLayout(GridPoint(grid->dayShapes().dayForDate(friday)->rect.center())));
         },
         OnlyThisEvent, "EventStartDateActionName", {SeriesLessEdited, {CalendarDate(2008, 1, 18, 19, 0), {}}}},
        {"deleted from the list",
         [](const EditTools &t) {
             t.series.selectEdited();
             t.series.document().deleteEvents(t.series.document().selectedEvents());
         },
         {}, "DeleteUndoActionName", {SeriesLessEdited}},
        {"a new rule",
         [](const EditTools &t) {
             const UndoManager::Grouping oneStep(t.series.document().undoManager());
             t.series.edited()->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq},
                                                         {QStringLiteral("interval"), 2}});
         },
         QStringLiteral("Change"), "CalendarEventEditRecurrenceActionName",
         {{SeriesStart, QStringLiteral("FREQ=WEEKLY;UNTIL=20080115")},
          {CalendarDate(2008, 1, 16, 19, 0), QStringLiteral("FREQ=WEEKLY;INTERVAL=2")}}},
        {"this and all future ones",
         [](const EditTools &t) { typeInEventPane(t.series, "title", QStringLiteral("Concert")); },
         QStringLiteral("All Future Events"), "EventEditTitleActionName",
         {{SeriesStart, QStringLiteral("FREQ=WEEKLY;COUNT=2")},
          {CalendarDate(2008, 1, 16, 19, 0), QStringLiteral("FREQ=WEEKLY;COUNT=8"), {}, QStringLiteral("Concert")}}},
        {"look", [](const EditTools &t) { typeInEventPane(t.series, "shadowEnabled", false); }, {},
         "EventShowShadowActionName", {WholeSeries}},
        {"picture",
         [](const EditTools &t) {
             CellGrid *grid = t.series.grid();
             ASSERT_NE(grid, nullptr);
             t.series.document().setSelectedDisplayItems({grid});
             grid->selectEvent(t.series.edited(), SelectionChange::Replace);
             t.prompter.answerOpenPanel(t.pictureFile);
             PictureChange(t.series.view()).changePicture();
         },
         {}, "ChangePictureActionName", {WholeSeries}},
        {"all-day order", [](const EditTools &t) { typeInEventPane(t.series, "allDayDisplayIndex", 2); }, {},
         "EventAllDayDisplayIndexActionName", {WholeSeries}},
    };

    QList<QList<Shown>> after;
    for (const SeriesEdit &edit : edits)
        after.append(edit.after);
    const std::optional<QList<QList<CalendarDate>>> seriesDays = ruleDaysElsewhere(seriesQueries(after));
    if (!seriesDays)
        GTEST_SKIP() << "python3-dateutil is missing";
    const QList<QStringList> expected = expectedEvents(after, *seriesDays);

    const std::pair<Origin, const char *> origins[] = {{Origin::MadeInTheSession, ", made"},
                                                       {Origin::SavedAndOpenedAgain, ", reopened"},
                                                       {Origin::SavedByTheReleaseBefore, ", of the release before"}};
    for (const auto &[origin, originName] : origins) {
        for (qsizetype index = 0; index < std::ssize(edits); ++index) {
            const SeriesEdit &edit = edits[index];
            SCOPED_TRACE(std::string(edit.name) + originName);
            ScriptedPrompter prompter;
            const ScopedPrompter scripted(prompter);
            SeriesDocument series(origin);
            ASSERT_TRUE(series.isOpen());
            ASSERT_NE(series.edited(), nullptr);
            Calendar &calendar = *series.document().calendar();
            const std::string before = snapshot(calendar);
            if (!edit.answer.isEmpty())
                prompter.answerAlertWithButton(edit.answer);

            edit.edit({series, prompter, skyFile});
            EventLoopTurn::finish();

            EXPECT_EQ(prompter.alerts().size(), edit.answer.isEmpty() ? 0u : 1u);
            if (!edit.answer.isEmpty() && !prompter.alerts().empty()) {
                EXPECT_TRUE(prompter.alerts().front().buttons.contains(edit.answer));
            }
            EXPECT_EQ(shownEvents(calendar), expected.at(index));
            EXPECT_TRUE(series.document().isDocumentEdited());
            expectOneUndoStep(*series.document().undoManager(), [&] { return snapshot(calendar); }, before,
                              edit.stepName);
            EXPECT_TRUE(series.document().isDocumentEdited()) << "redone";
            const std::string after = snapshot(calendar);

            const std::unique_ptr<CalendarDocument> reopened = series.savedAndOpened();
            ASSERT_TRUE(reopened);
            EXPECT_EQ(snapshot(*reopened->calendar()), after);
            EXPECT_EQ(prompter.alerts().size(), edit.answer.isEmpty() ? 0u : 1u) << "nothing more was asked";
        }
    }
}

namespace {

// A series of the split table: the rule the user gave it, the occurrence it
// is split at, and the rule python3-dateutil is asked for the days of the
// old series after the split.
struct SplitSeries
{
    const char *name;
    CalendarDate start;
    QVariantMap values;
    // The rule the series repeats by, as dateutil reads it.
    QString rule;
    CalendarDate splitDay = {};
    QString oldSeriesAfter = {};
    // The new series' rule after a split that keeps the rule.
    QString newSeriesKeepingTheRule = {};
};

// A split of the occurrence on `series.splitDay`, and the series it leaves
// besides the old one.
struct Split
{
    const char *name;
    std::function<void(CalendarDocument &, RecurringEvent &)> edit;
    QString answer;
    std::function<Shown(const SplitSeries &)> newSeries;
};

const QString Title = QStringLiteral("Pay");

QVariantMap ruleValues(const QString &frequency, std::initializer_list<std::pair<const QString, QVariant>> more)
{
    QVariantMap values(more);
    values.insert(QStringLiteral("frequency"), frequency);
    return values;
}

// The document of the split table: six months of 2008 holding the series,
// its occurrences made, with no history.
std::unique_ptr<CalendarDocument> documentHolding(const SplitSeries &series)
{
    std::unique_ptr<CalendarDocument> document = calendarDocument(6);
    auto *master = document->managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
    master->setupAfterInsert();
    master->setupAppearanceAfterInsert();
    document->calendar()->addEventsObject(master);
    master->setStartDateAndTime(series.start);
    master->setEndDateAndTime(series.start.dateByAddingSeconds(90 * 60));
    master->setTitle(Title);
    master->setRecurrenceValues(series.values);
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    return document;
}

// The series that starts first.
CalendarEvent *oldSeries(CalendarDocument &document)
{
    CalendarEvent *first = nullptr;
    for (ManagedObject *object : document.calendar()->internal_calendarEvents()) {
        auto *master = static_cast<CalendarEvent *>(object);
        if (!first || master->startDateAndTime() < first->startDateAndTime())
            first = master;
    }
    return first;
}

RecurringEvent *occurrenceOn(CalendarDocument &document, const CalendarDate &day)
{
    for (RecurringEvent *occurrence : oldSeries(document)->ovRecurringEvents())
        if (occurrence->startDate() == day)
            return occurrence;
    return nullptr;
}

// The calendar's events written to an event text file and read into a new
// calendar of the same months.
QStringList shownAfterExportAndImport(CalendarDocument &document, const QString &file)
{
    ToolExportView view(document);
    ExportControllers exports(&view);
    EXPECT_EQ(exports.eventFileExportController().exportToTextFile(file, EventFileFormat::TabSeparated),
              EventFileExportController::Outcome::Written);
    const std::unique_ptr<CalendarDocument> copy = calendarDocument(6);
    ImportControllers imports(copy.get());
    const ImportReport report = imports.eventFileImportController().importFromTextFile(file, EventFileFormat::TabSeparated);
    EventLoopTurn::finish();
    EXPECT_TRUE(report.droppedRuleLines.isEmpty());
    return shownEvents(*copy->calendar());
}

// The old series chosen in the event list, Repeat ▸ Custom… and Save.
void saveInTheCustomEditor(CalendarDocument &document)
{
    PanelActiveDocumentController active;
    active.setDocument(&document);
    QWidget panel;
    auto *repeat = new EventRepeatPopUp(active, &panel);
    panel.show();
    document.setSelectedEvents({oldSeries(document)});
    EventLoopTurn::finish();
    const int custom = repeat->findData(EventRecurrenceStyle::Custom);
    repeat->setCurrentIndex(custom);
    Q_EMIT repeat->activated(custom);
    CustomRecurrenceEditor *editor = repeat->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->notice()->isHidden()) << "the editor shows the whole rule";
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    EventLoopTurn::finish();
}

} // namespace

// A series split at an occurrence, by a new rule, by a change of this and
// all later occurrences or by a new time for them, counted or ending on a
// day: the old series keeps a count or an end day, never both, and the
// calendar, the same calendar saved and opened again, an event text file of
// it read into another calendar, and the custom repeat editor's Save of
// the old series all give the days python3-dateutil gives the two rules.
// Series that documents keep with both (as splits before left them) read
// as whichever ends first.
TEST(SeriesEditsAfterReopening, ASplitSeriesEndsOneWayForEveryWriterAndTheEditor)
{
    const CalendarDate secondOfJanuary(2008, 1, 2, 19, 0);
    const CalendarDate thirtyFirstOfJanuary(2008, 1, 31, 9, 0);
    const QString weekly = WeeklyFreq;
    const QString monthly = MonthlyFreq;
    const QString count = QStringLiteral("count");
    const QString until = QStringLiteral("until");
    const QString interval = QStringLiteral("interval");
    const QVariant fifthOfMarch = RecurrenceValues::dateValue(CalendarDate(2008, 3, 5));
    const SplitSeries series[] = {
        {"weekly, ten times", secondOfJanuary, ruleValues(weekly, {{interval, 1}, {count, 10}}),
         QStringLiteral("FREQ=WEEKLY;COUNT=10"), CalendarDate(2008, 1, 16), QStringLiteral("FREQ=WEEKLY;COUNT=2"),
         QStringLiteral("FREQ=WEEKLY;COUNT=8")},
        {"weekly to 5 March", secondOfJanuary, ruleValues(weekly, {{interval, 1}, {until, fifthOfMarch}}),
         QStringLiteral("FREQ=WEEKLY;UNTIL=20080305"), CalendarDate(2008, 1, 16),
         QStringLiteral("FREQ=WEEKLY;UNTIL=20080115"), QStringLiteral("FREQ=WEEKLY;UNTIL=20080305")},
        {"monthly on the 31st, nine times", thirtyFirstOfJanuary, ruleValues(monthly, {{interval, 1}, {count, 9}}),
         QStringLiteral("FREQ=MONTHLY;COUNT=9"), CalendarDate(2008, 5, 31), QStringLiteral("FREQ=MONTHLY;COUNT=2"),
         QStringLiteral("FREQ=MONTHLY;COUNT=7")},
    };
    const Split splits[] = {
        {"a new rule",
         [&](CalendarDocument &document, RecurringEvent &occurrence) {
             const UndoManager::Grouping oneStep(document.undoManager());
             occurrence.setRecurrenceValues(ruleValues(weekly, {{interval, 2}}));
         },
         QStringLiteral("Change"),
         [](const SplitSeries &split) {
             return Shown{CalendarDate::fromDayNumber(split.splitDay.dayNumber(), split.start.secondOfDay()),
                          QStringLiteral("FREQ=WEEKLY;INTERVAL=2"), {}, Title};
         }},
        {"this and all future ones retitled",
         [](CalendarDocument &document, RecurringEvent &occurrence) {
             document.setSelectedEvents({&occurrence});
             document.eventArrayController().setValueForKeyPath(QStringLiteral("Salary"), QStringLiteral("title"));
         },
         QStringLiteral("All Future Events"),
         [](const SplitSeries &split) {
             return Shown{CalendarDate::fromDayNumber(split.splitDay.dayNumber(), split.start.secondOfDay()),
                          split.newSeriesKeepingTheRule, {}, QStringLiteral("Salary")};
         }},
        {"this and all future ones an hour earlier",
         [](CalendarDocument &document, RecurringEvent &occurrence) {
             document.setSelectedEvents({&occurrence});
             document.eventArrayController().setValueForKeyPath(
                 QVariant::fromValue(occurrence.startDateAndTime().dateByAddingSeconds(-3600)),
                 QStringLiteral("startTime"));
         },
         QStringLiteral("All Future Events"),
         [](const SplitSeries &split) {
             return Shown{CalendarDate::fromDayNumber(split.splitDay.dayNumber(), split.start.secondOfDay() - 3600),
                          split.newSeriesKeepingTheRule, {}, Title};
         }},
    };
    // Kept with both a count and an end day, as splits before left them:
    // the count ends first in one, the end day in the other.
    const SplitSeries storedWithBoth[] = {
        {"monthly, twice, to the end of June", thirtyFirstOfJanuary,
         ruleValues(monthly, {{count, 2}, {until, RecurrenceValues::dateValue(CalendarDate(2008, 6, 30))}}),
         QStringLiteral("FREQ=MONTHLY;COUNT=2")},
        {"monthly, nine times, to the end of April", thirtyFirstOfJanuary,
         ruleValues(monthly, {{count, 9}, {until, RecurrenceValues::dateValue(CalendarDate(2008, 4, 30))}}),
         QStringLiteral("FREQ=MONTHLY;UNTIL=20080430")},
    };

    QList<QList<Shown>> after;
    for (const SplitSeries &each : series)
        for (const Split &split : splits)
            after.append({{each.start, each.oldSeriesAfter, {}, Title}, split.newSeries(each)});
    for (const SplitSeries &each : storedWithBoth)
        after.append({{each.start, each.rule, {}, Title}});
    const std::optional<QList<QList<CalendarDate>>> seriesDays = ruleDaysElsewhere(seriesQueries(after));
    if (!seriesDays)
        GTEST_SKIP() << "python3-dateutil is missing";
    const QList<QStringList> expected = expectedEvents(after, *seriesDays);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("events.txt"));
    const auto keepsOneEnd = [](CalendarDocument &document) {
        const Recurrence *rule = oldSeries(document)->recurrence();
        EXPECT_FALSE(rule->count() && !rule->until().isNull()) << "a count and an end day are kept both";
    };
    const auto expectEveryWriterShows = [&](CalendarDocument &document, const QStringList &shown) {
        EXPECT_EQ(shownEvents(*document.calendar()), shown);
        EXPECT_EQ(shownAfterExportAndImport(document, file), shown) << "exported and imported again";
        saveInTheCustomEditor(document);
        EXPECT_EQ(shownEvents(*document.calendar()), shown) << "saved in the custom editor";
    };
    qsizetype index = 0;
    for (const SplitSeries &each : series) {
        for (const Split &split : splits) {
            const QStringList &shown = expected.at(index++);
            for (const bool reopen : {false, true}) {
                SCOPED_TRACE(std::string(each.name) + ", " + split.name + (reopen ? ", reopened" : ""));
                ScriptedPrompter prompter;
                const ScopedPrompter scripted(prompter);
                std::unique_ptr<CalendarDocument> document = documentHolding(each);
                if (reopen)
                    document = reopened(*document, folder);
                RecurringEvent *occurrence = occurrenceOn(*document, each.splitDay);
                ASSERT_NE(occurrence, nullptr);
                prompter.answerAlertWithButton(split.answer);
                split.edit(*document, *occurrence);
                EventLoopTurn::finish();
                EXPECT_EQ(prompter.alerts().size(), 1u);
                keepsOneEnd(*document);
                expectEveryWriterShows(*document, shown);
                const std::unique_ptr<CalendarDocument> saved = reopened(*document, folder);
                keepsOneEnd(*saved);
                expectEveryWriterShows(*saved, shown);
            }
        }
    }
    for (const SplitSeries &each : storedWithBoth) {
        SCOPED_TRACE(each.name);
        ScriptedPrompter prompter;
        const ScopedPrompter scripted(prompter);
        const std::unique_ptr<CalendarDocument> document = reopened(*documentHolding(each), folder);
        expectEveryWriterShows(*document, expected.at(index++));
        keepsOneEnd(*document);
    }
}
