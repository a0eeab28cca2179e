#include "document/DocumentClasses.h"
#include "elements/ElementValueTransformers.h"
#include "model/OVDefaults.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    SetupOVDefaults();
    // Before any document: an entity class whose attributes do not fit the
    // model stops the program here rather than reading nothing later.
    registerDocumentClasses();
    registerElementValueTransformers();

    // Until the application shell exists the program is an empty window.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orvane"));
    window.resize(900, 640);
    window.show();
    return QApplication::exec();
}
