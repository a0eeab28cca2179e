// Making, saving and loading a calendar of a year of 10,000 events of the
// benchmarks' mix (RealisticEvents), made as a user makes them. Loading is compared with a bare
// QXmlStreamReader pass over the same file, the pass its goal was set
// against (the load reads through a tokenizer of its own and may take less),
// saving with a bare QXmlStreamWriter write of the same elements; the saved
// file's size is printed per event.
#include "bench/support/AlternatedRatio.h"
#include "bench/support/FastestTimes.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"
#include "tests/tools/ToolDocuments.h"

#include "document/CalendarDocument.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreValueCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int eventCount = 10000;

void record(benchmark::State &state, const char *step, const StepUsage::Figures &figures)
{
    FastestTimes::shared().recordUsage(state, step, figures);
}

QTemporaryDir &folder()
{
    static QTemporaryDir shared;
    return shared;
}

// A year of the benchmarks' mix of events (RealisticEvents), made as a user
// makes them.
class YearOfEvents
{
public:
    YearOfEvents()
    {
        const CalendarDate first(2024, 1, 1);
        ToolDocuments::makeCalendar(m_document, first, first.lastDayOfYear());
        ToolDocuments::addEventLines(m_document, RealisticEvents::lines(RealisticEvents::make(eventCount, first, 366)));
    }

    OVManagedObjectContext &context() { return *m_document.managedObjectContext(); }

private:
    const FactorySettings m_settings;
    CalendarDocument m_document;
};

// The calendar saved to `path`; answers the exit status of a process that does it.
int saveCalendar(const QString &path)
{
    YearOfEvents year;
    QString error;
    return year.context().save(path, &error) ? 0 : 1;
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
        const StepUsage usage;
        const YearOfEvents year;
        record(state, "insert", usage.finish());
    }
}

const char *const BytesPerEvent = "bytes per event";

void BM_Save(benchmark::State &state)
{
    YearOfEvents year;
    OVManagedObjectContext &context = year.context();
    const QString path = folder().filePath(QStringLiteral("saved.xml"));
    for (auto _ : state) {
        QString error;
        const StepUsage usage;
        if (!context.save(path, &error))
            state.SkipWithError(qPrintable(error));
        record(state, "save", usage.finish());
        FastestTimes::shared().keep(BytesPerEvent, double(QFileInfo(path).size()) / eventCount);
    }
}

void BM_Load(benchmark::State &state)
{
    for (auto _ : state) {
        OVManagedObjectContext context;
        QString error;
        const StepUsage usage;
        if (!context.load(storePath(), &error))
            state.SkipWithError(qPrintable(error));
        record(state, "load", usage.finish());
    }
}

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        const StepUsage usage;
        QFile file(storePath());
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(file.readAll());
        qint64 tokens = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
        record(state, "bare parse", usage.finish());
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
    YearOfEvents year;
    for (const ManagedObject *object : year.context().registeredObjects()) {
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
        const StepUsage usage;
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
        record(state, "bare write", usage.finish());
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
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return saveCalendar(QString::fromLocal8Bit(argv[2]));
    }
    std::vector<AlternatedRatio> goals{
        {{"BM_Load", "load"}, {"BM_BareParse", "bare parse"}, 2},
        {{"BM_Save", "save"}, {"BM_BareWrite", "bare write"}, 2},
    };
    runBenchmarksWithRatioGoals<QApplication>(argc, argv, goals);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printRatio("load", "bare parse");
    times.printRatio("save", "bare write");
    // Only the process that saved has the size; the others would print a 0
    // that reads as a goal met.
    if (const double bytes = times.figure(BytesPerEvent).first; bytes > 0)
        std::printf("bytes per event: %.0f (goal: at most 1024)\n", bytes);
    for (const AlternatedRatio &goal : goals)
        goal.print();
    return 0;
}
