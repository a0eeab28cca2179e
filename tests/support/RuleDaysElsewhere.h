#pragma once

#include "platform/values/CalendarDate.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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
// (rule_days.py, one run for them all): an expansion the program's own does
// not share. None where python3 or dateutil is missing (the script then
// says it skipped); a script that fails otherwise fails the test as well.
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
    python.start(QStringLiteral("python3"), {QStringLiteral(RULE_DAYS_SCRIPT)});
    python.write(input);
    python.closeWriteChannel();
    constexpr int Skipped = 77;
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        if (python.exitCode() != Skipped)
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
