#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

// One series to expand: its start (YYYYMMDD or YYYYMMDDTHHMMSS, without a
// zone), its rule (the text after "RRULE:") and the last instant wanted.
struct InstantsQuery
{
    QString start;
    QString rule;
    QString last;
    int most = 5000;
};

// What python3-dateutil gives a series (rule_instants.py): its instants
// as the start writes them, "more" after the most asked for when it has
// more; or the one reading of dateutil's that is not the standard's, named
// ("differs: byday-mixed").
struct InstantsElsewhere
{
    QStringList instants;
    QString differs;
};

// The instants of each series as python3-dateutil reads its rule, counted
// as the standard counts them (one run of the system's own Python for them
// all): an expansion the program's own does not share. None where that
// Python or dateutil is missing, which the test says as it skips; a script
// that fails otherwise fails the test as well.
inline std::optional<QList<InstantsElsewhere>> ruleInstantsElsewhere(const QList<InstantsQuery> &queries)
{
    QByteArray input;
    for (const InstantsQuery &query : queries)
        input += QStringList{query.start, query.rule, query.last, QString::number(query.most)}.join(u'\t').toUtf8() + '\n';
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(RULE_INSTANTS_SCRIPT)});
    python.write(input);
    python.closeWriteChannel();
    constexpr int Skipped = 77;
    // A cap for a hang; a few thousand series take seconds.
    if (!python.waitForFinished(600000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        if (python.error() != QProcess::FailedToStart && python.exitCode() != Skipped)
            ADD_FAILURE() << "rule_instants.py: " << python.readAllStandardError().toStdString();
        return std::nullopt;
    }
    QList<InstantsElsewhere> series;
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines.mid(0, queries.size())) {
        InstantsElsewhere found;
        if (line.startsWith("differs: "))
            found.differs = QString::fromLatin1(line.mid(9));
        else
            found.instants = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
        series.append(found);
    }
    if (series.size() != queries.size()) {
        ADD_FAILURE() << "rule_instants.py answered " << series.size() << " of " << queries.size() << " series";
        return std::nullopt;
    }
    return series;
}

// What a test says as it skips where dateutil cannot be asked.
inline const char *const DateutilMissing = "python3-dateutil of /usr/bin/python3 is missing: install python3-dateutil";
