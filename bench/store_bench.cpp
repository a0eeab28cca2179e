// Inserting, saving and loading a calendar of 10,000 events, each with its
// recurrence and display style. Loading is compared with a bare
// QXmlStreamReader pass over the same file, the pass its goal was set
// against (the load reads through a tokenizer of its own and may take less),
// saving with a bare QXmlStreamWriter write of the same elements; the saved
// file's size is printed per event.
#include "bench/support/AlternatedRatio.h"
#include "bench/support/FastestTimes.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreValueCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int eventCount = 10000;

void record(benchmark::State &state, const char *step, double seconds)
{
    FastestTimes::shared().record(state, step, seconds);
}

QTemporaryDir &folder()
{
    static QTemporaryDir shared;
    return shared;
}

void fillCalendar(OVManagedObjectContext &context)
{
    ManagedObject *calendar = context.insertNewObject(QStringLiteral("Calendar"));
    calendar->setValueForKey(QStringLiteral("20240101"), QStringLiteral("startDateString"));
    calendar->setValueForKey(QStringLiteral("20241231"), QStringLiteral("endDateString"));
    for (int i = 0; i < eventCount; ++i) {
        ManagedObject *event = context.insertNewObject(QStringLiteral("CalendarEvent"));
        const int day = 20240101 + i % 28;
        event->setValueForKey(QStringLiteral("%1%2").arg(day).arg(900 + i % 8 * 100, 4, 10, QLatin1Char('0')),
                              QStringLiteral("startDateAndTimeString"));
        event->setValueForKey(QStringLiteral("%1%2").arg(day).arg(1000 + i % 8 * 100, 4, 10, QLatin1Char('0')),
                              QStringLiteral("endDateAndTimeString"));
        event->setValueForKey(day, QStringLiteral("allDayStartDateInt"));
        event->setValueForKey(day, QStringLiteral("allDayEndDateInt"));
        event->setValueForKey(QStringLiteral("Event number %1").arg(i), QStringLiteral("searchableTitle"));
        event->setValueForKey(QByteArray(120, char('a' + i % 26)), QStringLiteral("titleAttributedStringData"));
        event->setValueForKey(i % 3 == 0, QStringLiteral("allDay"));
        calendar->addObjectForKey(event, QStringLiteral("events"));
        ManagedObject *recurrence = context.insertNewObject(QStringLiteral("Recurrence"));
        event->setObjectForKey(recurrence, QStringLiteral("recurrence"));
        ManagedObject *style = context.insertNewObject(QStringLiteral("DisplayStyle"));
        style->setValueForKey(QByteArray(60, 'c'), QStringLiteral("fillColorData"));
        event->setObjectForKey(style, QStringLiteral("displayStyle"));
    }
    EventLoopTurn::finish();
}

// The calendar saved to `path`; answers the exit status of a process that does it.
int saveCalendar(const QString &path)
{
    OVManagedObjectContext context;
    fillCalendar(context);
    QString error;
    return context.save(path, &error) ? 0 : 1;
}

// The calendar's store file, saved by a run of this program of its own
// (`--save PATH`), so that what making it kept and freed does not count
// against a first load; empty when it failed.
const QString &storePath()
{
    static const QString path = [] {
        const QString wanted = folder().filePath(QStringLiteral("calendar.xml"));
        return QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--save"), wanted}) == 0
            ? wanted
            : QString();
    }();
    return path;
}

void BM_Insert(benchmark::State &state)
{
    for (auto _ : state) {
        OVManagedObjectContext context;
        QElapsedTimer timer;
        timer.start();
        fillCalendar(context);
        record(state, "insert", timer.nsecsElapsed() / 1e9);
    }
}

const char *const BytesPerEvent = "bytes per event";

void BM_Save(benchmark::State &state)
{
    OVManagedObjectContext context;
    fillCalendar(context);
    const QString path = folder().filePath(QStringLiteral("saved.xml"));
    for (auto _ : state) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!context.save(path, &error))
            state.SkipWithError(qPrintable(error));
        record(state, "save", timer.nsecsElapsed() / 1e9);
        FastestTimes::shared().keep(BytesPerEvent, double(QFileInfo(path).size()) / eventCount);
    }
}

void BM_Load(benchmark::State &state)
{
    for (auto _ : state) {
        OVManagedObjectContext context;
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!context.load(storePath(), &error))
            state.SkipWithError(qPrintable(error));
        record(state, "load", timer.nsecsElapsed() / 1e9);
    }
}

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(storePath());
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(file.readAll());
        qint64 tokens = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
        record(state, "bare parse", timer.nsecsElapsed() / 1e9);
    }
}

// The elements of the saved file, as plain strings ready to be written.
struct PlainElement
{
    QLatin1StringView element;
    QString name;
    QString text;
};

std::vector<PlainElement> plainElements()
{
    std::vector<PlainElement> plain;
    OVManagedObjectContext context;
    fillCalendar(context);
    for (const ManagedObject *object : context.registeredObjects()) {
        plain.push_back({QLatin1StringView("o"), object->entity()->name(), object->objectURI().section(u'/', -1)});
        for (const AttributeDescription *attribute : object->entity()->attributes()) {
            const QVariant value = object->primitiveValueForKey(attribute->name);
            if (attribute->transient || !value.isValid() || value == attribute->defaultValue)
                continue;
            bool base64 = false;
            plain.push_back({QLatin1StringView("a"), attribute->name, StoreValueCodec::encode(attribute->type, value, &base64)});
        }
        for (const RelationshipDescription *relationship : object->entity()->relationships()) {
            QStringList ids;
            if (relationship->toMany) {
                for (const ManagedObject *member : object->objectsForKey(relationship->name))
                    ids << member->objectURI().section(u'/', -1);
            } else if (const ManagedObject *target = object->objectForKey(relationship->name)) {
                ids << target->objectURI().section(u'/', -1);
            }
            if (!ids.isEmpty())
                plain.push_back({QLatin1StringView("r"), relationship->name, ids.join(u' ')});
        }
    }
    return plain;
}

void BM_BareWrite(benchmark::State &state)
{
    const std::vector<PlainElement> plain = plainElements();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QSaveFile file(folder().filePath(QStringLiteral("bare.xml")));
        file.open(QIODevice::WriteOnly);
        QXmlStreamWriter xml(&file);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(1);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("calendar-store"));
        bool open = false;
        for (const PlainElement &element : plain) {
            if (element.element == u"o") {
                if (open)
                    xml.writeEndElement();
                xml.writeStartElement(element.element);
                xml.writeAttribute(QStringLiteral("e"), element.name);
                xml.writeAttribute(QStringLiteral("id"), element.text);
                open = true;
                continue;
            }
            xml.writeStartElement(element.element);
            xml.writeAttribute(QStringLiteral("n"), element.name);
            xml.writeCharacters(element.text);
            xml.writeEndElement();
        }
        xml.writeEndDocument();
        file.commit();
        record(state, "bare write", timer.nsecsElapsed() / 1e9);
    }
}

BENCHMARK(BM_Insert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--save") == 0) {
        QCoreApplication application(argc, argv);
        return saveCalendar(QString::fromLocal8Bit(argv[2]));
    }
    std::vector<AlternatedRatio> goals{
        {{"BM_Load", "load"}, {"BM_BareParse", "bare parse"}, 2},
        {{"BM_Save", "save"}, {"BM_BareWrite", "bare write"}, 2},
    };
    runBenchmarksWithRatioGoals(argc, argv, goals);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printRatio("load", "bare parse");
    times.printRatio("save", "bare write");
    std::printf("bytes per event: %.0f (goal: at most 1024)\n", times.figure(BytesPerEvent).first);
    for (const AlternatedRatio &goal : goals)
        goal.print();
    return 0;
}
