// The panels beside a document without its page view:
//   panel_harness [--settings DIR] [--pane N] [--tab N] [--select-elements] [--select-events]
//                 [--focus NAME] [PACKAGE]
// opens PACKAGE (or a new document) in a plain window listing the current
// page's elements and the calendar's events; selecting rows selects them in
// the document, which the panels show and edit. Ctrl+S saves, Ctrl+Q quits,
// Ctrl+Z and Ctrl+Shift+Z undo and redo. --settings keeps the user settings (the
// panels' saved states among them) in DIR; --select-elements starts with
// every element of the current page selected, --select-events with every
// event; --focus gives the front panel's control named NAME the keyboard.
#include "HarnessWindow.h"

#include "document/CalendarDocument.h"
#include "document/DocumentClasses.h"
#include "document/DocumentLifecycle.h"
#include "elements/ElementValueTransformers.h"
#include "elements/tokens/PanelServices.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "model/OVDefaults.h"
#include "panels/Panel.h"
#include "panels/PanelRegistry.h"
#include "panels/PanelWindow.h"
#include "panels/RegistryPanelServices.h"
#include "platform/memory/ProcessEndSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

#include <cstdio>

int main(int argc, char *argv[])
{
    const ProcessEndSignals endSignals;
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The panels beside a document's elements and events."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption(QStringLiteral("settings"), QStringLiteral("Keep user settings in DIR."),
                                            QStringLiteral("DIR"));
    const QCommandLineOption paneOption(QStringLiteral("pane"), QStringLiteral("Show pane N (0-4)."), QStringLiteral("N"));
    const QCommandLineOption tabOption(QStringLiteral("tab"), QStringLiteral("Show tab N of the pane."),
                                       QStringLiteral("N"));
    const QCommandLineOption selectOption(QStringLiteral("select-elements"),
                                          QStringLiteral("Start with every element of the current page selected."));
    const QCommandLineOption selectEventsOption(QStringLiteral("select-events"),
                                                QStringLiteral("Start with every event selected."));
    const QCommandLineOption focusOption(QStringLiteral("focus"),
                                         QStringLiteral("Give the front panel's control NAME the keyboard."),
                                         QStringLiteral("NAME"));
    parser.addOptions({settingsOption, paneOption, tabOption, selectOption, selectEventsOption, focusOption});
    parser.addPositionalArgument(QStringLiteral("package"), QStringLiteral("The document package to open."));
    parser.process(application);

    if (parser.isSet(settingsOption)) {
        const QString folder = parser.value(settingsOption);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }
    SetupOVDefaults();
    registerDocumentClasses();
    registerElementValueTransformers();

    std::unique_ptr<CalendarDocument> document;
    if (parser.positionalArguments().isEmpty()) {
        document = DocumentLifecycle::makeUntitledDocument();
    } else {
        DocumentOpenResult opened = DocumentLifecycle::open(parser.positionalArguments().first());
        if (!opened.document) {
            std::fprintf(stderr, "panel_harness: %s\n",
                         qPrintable(opened.error ? opened.error->localizedDescription
                                                 : QStringLiteral("the document was not opened")));
            return 1;
        }
        document = std::move(opened.document);
    }

    HarnessWindow window(*document);
    PanelRegistry registry;
    RegistryPanelServices services(registry);
    const ScopedPanelServices installed(services);
    window.show();
    if (parser.isSet(selectOption))
        window.selectAllElements();
    if (parser.isSet(selectEventsOption))
        window.selectAllEvents();
    registry.setActiveDocument(document.get(), &window);
    registry.startupPanels();
    if (parser.isSet(paneOption)) {
        const int tab = parser.isSet(tabOption) ? parser.value(tabOption).toInt() : CurrentInspectorTab;
        registry.goToPaneTab(parser.value(paneOption).toInt(), tab, true);
    }
    if (Panel *panel = registry.frontPanel(); panel && parser.isSet(focusOption)) {
        if (auto *control = panel->window()->findChild<QWidget *>(parser.value(focusOption))) {
            panel->window()->activateWindow();
            control->setFocus();
        }
    }
    const int status = QApplication::exec();
    registry.setActiveDocument(nullptr);
    DocumentLifecycle::close(*document);
    return status;
}
