// Makes the starter templates the program ships, through the program's own
// template saving, so a fresh install's template browser offers real choices:
//
//     make_starter_templates OUTPUT_FOLDER
//
// Each template is a layout built as a user would build it (new elements by
// the element commands, then placed and sized), saved as a template and
// written into OUTPUT_FOLDER/<category>/<name>.orvanetemplate. Runs without
// a screen and without touching the user's settings or templates.

#include "app/HeadlessPrompter.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentClasses.h"
#include "document/DocumentLifecycle.h"
#include "document/commands/ElementCreation.h"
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
#include <functional>

namespace {

constexpr QSizeF Landscape{792, 612};
constexpr QSizeF Portrait{612, 792};
constexpr double Margin = 36;
// The size a new mini calendar is made with: the smallest that keeps its
// title on one line and six weeks of numbers in their own font.
constexpr QSizeF MiniCalendar{150, 130};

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
    // A pair of mini calendars, the first showing the page's month moved by `firstOffset`.
    void addMiniCalendars(const QRectF &first, const QRectF &second, int firstOffset)
    {
        if (!m_creation.addDisplayItemOfType(ElementType::MiniCalendars, first.center()))
            return;
        const QList<DisplayItem *> pair = m_document.selectedDisplayItems();
        for (int i = 0; i < pair.size(); ++i) {
            place(*pair[i], i == 0 ? first : second);
            if (auto *grid = dynamic_cast<Grid *>(pair[i]))
                grid->setStartOffset(firstOffset + i);
        }
    }

private:
    static void place(DisplayItem &item, const QRectF &frame)
    {
        item.setWidth(float(frame.width()));
        item.setHeight(float(frame.height()));
        item.setX(float(frame.x()));
        item.setY(float(frame.y()));
    }

    CalendarDocument &m_document;
    ElementCreation m_creation;
};

struct Starter
{
    const char *name;
    int interval;
    QSizeF page;
    std::function<void(PageBuilder &, const QSizeF &)> build;
};

QRectF inset(const QSizeF &page, double top, double bottom)
{
    return {Margin, top, page.width() - 2 * Margin, page.height() - top - bottom};
}

const QList<Starter> &starters()
{
    static const QList<Starter> list{
        {"Month Wall Calendar (Landscape)", Monthly, Landscape,
         [](PageBuilder &page, const QSizeF &size) {
             page.addMiniCalendars({{Margin, Margin}, MiniCalendar},
                                   {{size.width() - Margin - MiniCalendar.width(), Margin}, MiniCalendar}, -1);
             page.add(ElementType::MonthGrid, inset(size, Margin + MiniCalendar.height() + 10, Margin));
         }},
        {"Month Wall Calendar (Portrait)", Monthly, Portrait,
         [](PageBuilder &page, const QSizeF &size) {
             page.add(ElementType::Note, {Margin, Margin, size.width() - 2 * Margin, 180});
             page.addMiniCalendars({{Margin, 226}, MiniCalendar},
                                   {{size.width() - Margin - MiniCalendar.width(), 226}, MiniCalendar}, -1);
             page.add(ElementType::MonthGrid, inset(size, 370, Margin));
         }},
        {"Photo Month", Monthly, Portrait,
         [](PageBuilder &page, const QSizeF &size) {
             page.add(ElementType::Picture, {Margin, Margin, size.width() - 2 * Margin, 360});
             page.add(ElementType::MonthGrid, inset(size, 420, Margin));
         }},
        {"Week Planner", Weekly, Landscape,
         [](PageBuilder &page, const QSizeF &size) {
             const double bandTop = size.height() - Margin - MiniCalendar.height();
             const double minisLeft = size.width() - Margin - 2 * MiniCalendar.width() - 10;
             page.add(ElementType::WeekGrid, inset(size, Margin, size.height() - bandTop + 16));
             page.add(ElementType::Note, {Margin, bandTop, minisLeft - 20 - Margin, MiniCalendar.height()});
             page.addMiniCalendars({{minisLeft, bandTop}, MiniCalendar},
                                   {{size.width() - Margin - MiniCalendar.width(), bandTop}, MiniCalendar}, 0);
         }},
        {"Day Page", Daily, Portrait,
         [](PageBuilder &page, const QSizeF &size) {
             page.add(ElementType::DayGrid, inset(size, Margin, 220));
             page.add(ElementType::Note, {Margin, size.height() - 200, size.width() - 2 * Margin, 164});
         }},
        {"Year of Mini Calendars", Monthly, Landscape,
         [](PageBuilder &page, const QSizeF &size) {
             const double width = (size.width() - 2 * Margin) / 4;
             const double height = (size.height() - 2 * Margin) / 3;
             for (int month = 0; month < 12; month += 2) {
                 const auto cell = [&](int index) {
                     return QRectF(Margin + (index % 4) * width + 6, Margin + (index / 4) * height + 6, width - 12,
                                   height - 12);
                 };
                 page.addMiniCalendars(cell(month), cell(month + 1), month);
             }
         }},
    };
    return list;
}

QString make(const Starter &starter, const QString &output)
{
    std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
    CalendarLayout *layout = document->currentLayout();
    if (!layout)
        return QStringLiteral("the new calendar has no layout");
    layout->setLayoutInterval(starter.interval);
    layout->setWidth(starter.page.width());
    layout->setHeight(starter.page.height());
    PageBuilder page(*document);
    starter.build(page, starter.page);

    const QString name = QString::fromUtf8(starter.name);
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
    // Settings and the user's template folder of this run are its own.
    const QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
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
        if (const QString problem = make(starter, output); !problem.isEmpty()) {
            QTextStream(stderr) << "make_starter_templates: " << starter.name << ": " << problem << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
