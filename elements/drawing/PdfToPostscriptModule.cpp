#include "elements/drawing/PdfToPostscriptModule.h"

#include "elements/ElementsLogging.h"
#include "elements/drawing/PdfToPostscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace {

constexpr auto ModuleName = "orvanepostscript";

// Where the program is installed, the module is in its modules folder (the
// build tree lays the two out alike); failing that, wherever Qt looks for
// plug-ins, which a test program points at the build tree.
const PdfToPostscript *loadConverter()
{
    const QString inModulesFolder = QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral(ORVANE_MODULES_FROM_PROGRAM "/")
                                                  + QLatin1String(ModuleName));
    for (const QString &name : {inModulesFolder, QString::fromLatin1(ModuleName)}) {
        QPluginLoader loader(name);
        if (loader.fileName().isEmpty())
            continue;
        if (const auto *converter = qobject_cast<PdfToPostscript *>(loader.instance()))
            return converter;
        qCWarning(elementsLog, "The PostScript module does not load: %s", qPrintable(loader.errorString()));
        return nullptr;
    }
    qCWarning(elementsLog, "The PostScript module is missing");
    return nullptr;
}

} // namespace

const PdfToPostscript *PdfToPostscriptModule::converter()
{
    static const PdfToPostscript *const loaded = loadConverter();
    return loaded;
}
