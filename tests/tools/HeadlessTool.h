#pragma once

#include "FactorySettings.h"
#include "ToolPrompter.h"

#include "platform/memory/ProcessEndSignals.h"
#include "platform/prompt/ScopedPrompter.h"

#include <QApplication>
#include <QLocale>
#include <QStringList>

// What a tool runs in when nobody is at the screen: an offscreen
// application, the settings of a new user, a prompter that answers every
// question with its default and keeps the alerts' texts, and the temporary
// folders removed when a signal ends the run.
class HeadlessTool
{
public:
    HeadlessTool(int &argc, char **argv) : m_application(setUpProcess(argc), argv) {}
    Q_DISABLE_COPY_MOVE(HeadlessTool)

    // The command line without the program's name.
    static QStringList arguments() { return QCoreApplication::arguments().mid(1); }
    const ToolPrompter &prompter() const { return m_prompter; }
    // The user's locale from here on, by a name such as "de_DE"; an empty
    // name keeps the system's.
    static void useLocale(const QString &name)
    {
        if (!name.isEmpty())
            QLocale::setDefault(QLocale(name));
    }

private:
    static int &setUpProcess(int &argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    const ProcessEndSignals m_endSignals;
    QApplication m_application;
    FactorySettings m_settings;
    ToolPrompter m_prompter;
    ScopedPrompter m_current{m_prompter};
};
