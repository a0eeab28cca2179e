#pragma once

// The application the readers of documents run in, for their fonts,
// pictures and widgets: offscreen, and quiet, since a reader's warning about
// each damaged input would cost more than reading it.
#include <QApplication>

inline void startQuietApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");
    static QApplication *const application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
}
