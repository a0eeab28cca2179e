// Makes the starter templates the program ships, through the program's own
// template saving, so a fresh install's template browser offers real choices:
//
//     make_starter_templates OUTPUT_FOLDER
//
// Each template is a layout built as a user would build it (new elements by
// the element commands, then placed and sized), once on Letter and once on
// A4 paper, each the printable part of its paper with its own margins and
// the elements laid out to fit it (each keeping its share of the page when
// fitted to other paper), saved as a template and written into
// OUTPUT_FOLDER/<name> (<paper>).orvanetemplate. Runs without a screen and
// without touching the user's settings or templates.

#include "app/HeadlessPrompter.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentClasses.h"
#include "document/DocumentLifecycle.h"
#include "document/commands/ElementCreation.h"
#include "document/printing/LayoutPaperMatch.h"
#include "document/printing/StandardPaper.h"
#include "document/templates/TemplateConstants.h"
#include "document/templates/TemplateFile.h"
#include "document/templates/TemplateSaving.h"
#include "elements/items/DisplayItem.h"
#include "grids/Grid.h"
#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/settings/UserSettings.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QRectF>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Each element keeps this far inside the printable part of the paper.
constexpr double Inset = 18;
// The size a new mini calendar is made with: the smallest that keeps its
// title on one line and six weeks of numbers in their own font.
constexpr QSizeF MiniCalendar{150, 130};
constexpr double Gap = 10;
// Above a grid below another element, the room its title band's shadow needs.
constexpr double GridGap = 24;

enum Interval {
    Monthly = 0,
    Weekly = 1,
    Daily = 2,
};

// Builds the page of a template on its layout.
class PageBuilder
{
public:
    explicit PageBuilder(CalendarDocument &document) : m_document(document), m_creation(document) {}

    DisplayItem *add(ElementType type, const QRectF &frame)
    {
        DisplayItem *item = m_creation.addDisplayItemOfType(type, frame.center());
        if (!item)
            return nullptr;
        place(*item, frame);
        return item;
    }
    // A pair of mini calendars as Insert makes it (the month before the
    // page's and the month after), or, given `firstOffset`, showing the
    // page's month moved by it and the month after that.
    void addMiniCalendars(const QRectF &first, const QRectF &second, std::optional<int> firstOffset = std::nullopt)
    {
        if (!m_creation.addDisplayItemOfType(ElementType::MiniCalendars, first.center()))
            return;
        const QList<DisplayItem *> pair = m_document.selectedDisplayItems();
        for (int i = 0; i < pair.size(); ++i) {
            place(*pair[i], i == 0 ? first : second);
            if (auto *grid = dynamic_cast<Grid *>(pair[i]); grid && firstOffset)
                grid->setStartOffset(*firstOffset + i);
        }
    }

private:
    static void place(DisplayItem &item, const QRectF &frame)
    {
        // Fitted to other paper, the page keeps its design: every element
        // keeps its share of the page, its margins and its size alike.
        item.setAutoresizeFlags(DisplayItem::HorizontalAutoresizeMask | DisplayItem::VerticalAutoresizeMask);
        item.setWidth(float(frame.width()));
        item.setHeight(float(frame.height()));
        item.setX(float(frame.x()));
        item.setY(float(frame.y()));
    }

    CalendarDocument &m_document;
    ElementCreation m_creation;
};

// A template's design, laid out in `area`: the page inside the printer's
// margins, less the elements' inset.
struct Starter
{
    const char *name;
    int interval;
    QPageLayout::Orientation orientation;
    std::function<void(PageBuilder &, const QRectF &)> build;
};

// The part of `area` below `top` (counted from its top).
QRectF below(const QRectF &area, double top)
{
    return area.adjusted(0, top, 0, 0);
}

const QList<Starter> &starters()
{
    static const QList<Starter> list{
        {"Month Wall Calendar (Landscape%1)", Monthly, QPageLayout::Landscape,
         [](PageBuilder &page, const QRectF &area) {
             page.addMiniCalendars({area.topLeft(), MiniCalendar},
                                   {{area.right() - MiniCalendar.width(), area.top()}, MiniCalendar});
             page.add(ElementType::MonthGrid, below(area, MiniCalendar.height() + Gap));
         }},
        {"Month Wall Calendar (Portrait%1)", Monthly, QPageLayout::Portrait,
         [](PageBuilder &page, const QRectF &area) {
             constexpr double NoteHeight = 180;
             const double minisTop = area.top() + NoteHeight + Gap;
             page.add(ElementType::Note, {area.topLeft(), QSizeF(area.width(), NoteHeight)});
             page.addMiniCalendars({{area.left(), minisTop}, MiniCalendar},
                                   {{area.right() - MiniCalendar.width(), minisTop}, MiniCalendar});
             page.add(ElementType::MonthGrid, below(area, NoteHeight + Gap + MiniCalendar.height() + GridGap));
         }},
        {"Photo Month%1", Monthly, QPageLayout::Portrait,
         [](PageBuilder &page, const QRectF &area) {
             // The photo takes the top half, the month the rest.
             const double photoHeight = std::round(area.height() / 2);
             page.add(ElementType::Picture, {area.topLeft(), QSizeF(area.width(), photoHeight)});
             page.add(ElementType::MonthGrid, below(area, photoHeight + GridGap));
         }},
        {"Week Planner%1", Weekly, QPageLayout::Landscape,
         [](PageBuilder &page, const QRectF &area) {
             const double bandTop = area.bottom() - MiniCalendar.height();
             const double minisLeft = area.right() - 2 * MiniCalendar.width() - Gap;
             page.add(ElementType::WeekGrid, QRectF(area.topLeft(), QPointF(area.right(), bandTop - 16)));
             page.add(ElementType::Note, {area.left(), bandTop, minisLeft - 2 * Gap - area.left(), MiniCalendar.height()});
             page.addMiniCalendars({{minisLeft, bandTop}, MiniCalendar},
                                   {{area.right() - MiniCalendar.width(), bandTop}, MiniCalendar}, 0);
         }},
        {"Day Page%1", Daily, QPageLayout::Portrait,
         [](PageBuilder &page, const QRectF &area) {
             constexpr double NoteHeight = 164;
             page.add(ElementType::DayGrid, area.adjusted(0, 0, 0, -(NoteHeight + 2 * Gap)));
             page.add(ElementType::Note, {area.left(), area.bottom() - NoteHeight, area.width(), NoteHeight});
         }},
        {"Year of Mini Calendars%1", Monthly, QPageLayout::Landscape,
         [](PageBuilder &page, const QRectF &area) {
             const double width = area.width() / 4;
             const double height = area.height() / 3;
             for (int month = 0; month < 12; month += 2) {
                 const auto cell = [&](int index) {
                     return QRectF(area.left() + (index % 4) * width + 6, area.top() + (index / 4) * height + 6,
                                   width - 12, height - 12);
                 };
                 page.addMiniCalendars(cell(month), cell(month + 1), month);
             }
         }},
    };
    return list;
}

// The papers each template is made for, as a new document sets them up.
struct Paper
{
    QPageSize::PageSizeId id;
    const char *name;
};
constexpr Paper Papers[] = {{QPageSize::Letter, "Letter"}, {QPageSize::A4, "A4"}};

// "Photo Month (A4)", "Month Wall Calendar (Landscape, A4)".
QString templateName(const Starter &starter, const Paper &paper)
{
    const QString name = QString::fromUtf8(starter.name);
    return name.contains(u'(') ? name.arg(QStringLiteral(", %1").arg(QLatin1String(paper.name)))
                               : name.arg(QStringLiteral(" (%1)").arg(QLatin1String(paper.name)));
}

QString make(const Starter &starter, const Paper &paper, const QString &output)
{
    std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
    CalendarLayout *layout = document->currentLayout();
    if (!layout)
        return QStringLiteral("the new calendar has no layout");
    // The page is what the printer prints of the paper, as a new layout
    // takes it by default, and the layout prints on that paper.
    const PrintInfo printInfo = StandardPaper::printInfo(paper.id, starter.orientation);
    const LayoutPaperMatch::Fit fit = LayoutPaperMatch::paperFit(printInfo, LayoutPaperMatch::UsableAreaHandling);
    layout->setLayoutInterval(starter.interval);
    layout->setPrintInfo(printInfo);
    layout->setWidth(std::floor(fit.size.width()));
    layout->setHeight(std::floor(fit.size.height()));
    layout->setLeftMargin(fit.margins.left());
    layout->setRightMargin(fit.margins.right());
    layout->setTopMargin(fit.margins.top());
    layout->setBottomMargin(fit.margins.bottom());
    PageBuilder page(*document);
    starter.build(page, QRectF(0, 0, layout->width(), layout->height()).adjusted(Inset, Inset, -Inset, -Inset));

    const QString name = templateName(starter, paper);
    TemplateSaving saving(*layout);
    const QVariantMap dictionary = TemplateSaving::templateDictionary(*layout, {}, false);
    if (saving.save(dictionary, name, QString()) != TemplateSaving::Outcome::Saved)
        return QStringLiteral("saving failed");
    TemplateFile::Contents saved = TemplateFile::read(saving.path());
    if (!saved.problem.isEmpty())
        return saved.problem;
    // Shipped, a template is the program's, not the user's own.
    saved.dictionary.remove(TemplateCustomKey);
    return TemplateFile::write(QDir(output).filePath(QFileInfo(saving.path()).fileName()), saved.dictionary);
}

// Answers every question with its default button, silently: a second pair
// of mini calendars on a page is wanted here.
class DefaultAnswers : public HeadlessPrompter
{
public:
    AlertAnswer runAlert(const AlertRequest &request) override
    {
        return static_cast<AlertAnswer>(std::clamp(request.defaultButton, 0, 2));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // Settings, the user's template folder and the runtime folder of this
    // run are its own: without XDG_RUNTIME_DIR, as in a build, Qt would
    // make one in the system's temporary folder and leave it there. The
    // folder outlives the settings, which are written out as the program's
    // statics go: a folder gone before them would be made again and left.
    static const QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    // Qt takes a runtime folder only its owner may use, as the scratch folder is.
    qputenv("XDG_RUNTIME_DIR", scratch.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "Usage: make_starter_templates OUTPUT_FOLDER\n";
        return 2;
    }
    DefaultAnswers prompter;
    const ScopedPrompter noDialogs(prompter);
    SetupOVDefaults();
    // A template's picture frames wait for the user's pictures.
    UserSettings::standard().setBool(false, OVPictureShowOpenPanel);
    registerDocumentClasses();

    const QString output = arguments.at(1);
    if (!QDir().mkpath(output)) {
        QTextStream(stderr) << "make_starter_templates: cannot make " << output << '\n';
        return 1;
    }
    int failures = 0;
    for (const Starter &starter : starters()) {
        for (const Paper &paper : Papers) {
            if (const QString problem = make(starter, paper, output); !problem.isEmpty()) {
                QTextStream(stderr) << "make_starter_templates: " << templateName(starter, paper) << ": " << problem
                                    << '\n';
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
