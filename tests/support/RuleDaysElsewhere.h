#pragma once

#include "platform/values/CalendarDate.h"
#include "support/Polling.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

// One series to expand: its first day, its rule (the text after "RRULE:"),
// the last day wanted and the days left out.
struct RuleQuery
{
    CalendarDate first;
    QString rule;
    CalendarDate last;
    QList<CalendarDate> exceptions;
};

// The days of each series as python3-dateutil reads its rule
// (rule_days.py, one run for them all, by the system's own Python, whatever
// Python comes first on the path): an expansion the program's own does not
// share. None, with a line saying why, where that Python or its dateutil is
// missing; a script that fails otherwise fails the test as well.
inline std::optional<QList<QList<CalendarDate>>> ruleDaysElsewhere(const QList<RuleQuery> &queries)
{
    QByteArray input;
    for (const RuleQuery &query : queries) {
        QStringList fields{query.first.descriptionDateOnly(), query.rule, query.last.descriptionDateOnly()};
        for (const CalendarDate &day : query.exceptions)
            fields << day.descriptionDateOnly();
        input += fields.join(u'\t').toUtf8() + '\n';
    }
    QProcess python;
    python.start(QStringLiteral(SYSTEM_PYTHON), {QStringLiteral(RULE_DAYS_SCRIPT)});
    if (!python.waitForStarted(Polling::HangCapMilliseconds)) {
        std::cout << SYSTEM_PYTHON " does not run: " << python.errorString().toStdString() << std::endl;
        return std::nullopt;
    }
    python.write(input);
    python.closeWriteChannel();
    constexpr int Skipped = 77;
    if (!python.waitForFinished(Polling::HangCapMilliseconds) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0) {
        if (python.exitCode() == Skipped)
            std::cout << python.readAllStandardOutput().toStdString() << std::flush;
        else
            ADD_FAILURE() << "rule_days.py: " << python.readAllStandardError().toStdString();
        return std::nullopt;
    }
    QList<QList<CalendarDate>> series;
    for (const QByteArray &line : python.readAllStandardOutput().split('\n').mid(0, queries.size())) {
        QList<CalendarDate> days;
        for (const QByteArray &text : line.split(' '))
            if (!text.isEmpty())
                days.append(CalendarDate::dateWithDateOnlyString(QString::fromLatin1(text)));
        series.append(days);
    }
    if (series.size() != queries.size()) {
        ADD_FAILURE() << "rule_days.py answered " << series.size() << " of " << queries.size() << " series";
        return std::nullopt;
    }
    return series;
}
