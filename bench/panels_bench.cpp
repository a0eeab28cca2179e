// What the element pane costs with a large selection: a panel made on the
// Size tab with 1,000 elements selected, its fields showing their values,
// and one width typed and written to all of them, with the fields reading
// the result (goal: each under 100 ms). And what a sheet dragged over the
// panels costs each move, every panel checked against it (goal: far under
// a frame, 16 ms).
#include "bench/support/FastestTimes.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "elements/ElementValueTransformers.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "elements/tokens/PanelServices.h"
#include "model/Calendar.h"
#include "model/OVDefaults.h"
#include "model/OVManagedObjectContext.h"
#include "panels/BoundTextField.h"
#include "panels/ElementSizeTab.h"
#include "panels/Panel.h"
#include "panels/PanelRegistry.h"
#include "panels/PanelStates.h"
#include "panels/PanelWindow.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/values/Clock.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int SelectedElements = 1000;

struct SelectedDocument
{
    SelectedDocument()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        SetupOVDefaults();
        registerElementValueTransformers();
        // Early in the year, when a new calendar asks nothing.
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        document.makeNewCalendar();
        auto *layout = dynamic_cast<CalendarLayout *>(document.calendar()->currentLayout());
        QList<DisplayItem *> items;
        for (int i = 0; i < SelectedElements; ++i) {
            auto *item = document.managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
            layout->addDisplayItemsObject(item, CalendarLayout::PageScope::CurrentPage);
            item->setupAfterInsert();
            items.append(item);
        }
        document.setSelectedDisplayItems(items);
        EventLoopTurn::finish();
        document.undoManager()->removeAllActions();
    }

    QTemporaryDir settingsFolder;
    CalendarDocument document;
    PanelStates states{UserSettings::standard()};
};

SelectedDocument &selected()
{
    static SelectedDocument shared;
    return shared;
}

PanelState onSizeTab()
{
    PanelState state = PanelState::newDefault(QStringLiteral("Inspector 1"));
    state.pane = ElementInspectorPane;
    state.tab = 1;
    return state;
}

void makePane(benchmark::State &state)
{
    SelectedDocument &shared = selected();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Panel panel(onSizeTab(), &shared.document, shared.states);
        EventLoopTurn::finish();
        FastestTimes::shared().record(state, "make the pane", timer.nsecsElapsed() / 1e9);
    }
}

void typeAWidth(benchmark::State &state)
{
    SelectedDocument &shared = selected();
    Panel panel(onSizeTab(), &shared.document, shared.states);
    EventLoopTurn::finish();
    BoundTextField *width = panel.elementSizeTab()->widthField();
    int step = 0;
    for (auto _ : state) {
        width->setText(QString::number(50 + ++step % 2));
        QElapsedTimer timer;
        timer.start();
        Q_EMIT width->editingFinished();
        EventLoopTurn::finish();
        FastestTimes::shared().record(state, "write to all", timer.nsecsElapsed() / 1e9);
        shared.document.undoManager()->removeAllActions();
    }
}

// Five panels over the document's window, most under its sheet and faded; the
// sheet dragged a point to and fro.
void dragASheetOverPanels(benchmark::State &state)
{
    SelectedDocument &shared = selected();
    QWidget documentWindow;
    documentWindow.setGeometry(0, 0, 800, 600);
    documentWindow.show();
    PanelRegistry registry;
    registry.setActiveDocument(&shared.document, &documentWindow);
    for (int i = 0; i < 5; ++i)
        registry.makeNewPanelAndShow(true)->window()->move(60 + 140 * i, 50);
    QDialog sheet(&documentWindow);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.setGeometry(150, 100, 400, 200);
    sheet.show();
    while (registry.sheetFading().isFading())
        QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        sheet.move(150 + ++step % 2, 100);
        QCoreApplication::processEvents();
        FastestTimes::shared().record(state, "one move", timer.nsecsElapsed() / 1e9);
    }
}

} // namespace

BENCHMARK(dragASheetOverPanels)->UseManualTime();
BENCHMARK(makePane)->UseManualTime();
BENCHMARK(typeAWidth)->UseManualTime();

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    runBenchmarksWithApplication<QApplication>(argc, argv);
    FastestTimes::shared().print();
    return 0;
}
