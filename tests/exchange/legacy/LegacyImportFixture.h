#pragma once

#include "document/CalendarDocument.h"
#include "model/Calendar.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"
#include "support/LegacyFileWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// A document whose calendar runs through 2004, and a folder for the old
// files the tests write.
class LegacyImportFixture : public ::testing::Test
{
protected:
    LegacyImportFixture()
    {
        const ScopedClock clock(CalendarDate(2004, 1, 10));
        calendar = document.makeNewCalendar();
        calendar->setStartDate(CalendarDate(2004, 1, 1));
        calendar->setEndDate(CalendarDate(2004, 12, 31));
        EventLoopTurn::finish();
    }
    ~LegacyImportFixture() override { EventLoopTurn::finish(); }

    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = sources.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }

    QTemporaryDir sources;
    CalendarDocument document;
    Calendar *calendar = nullptr;
};

// A document of `count` events that repeat from 1904 by a generator that
// walks the days and takes none, the 31st of February: each walks the whole
// calendar.
inline QByteArray neverOnADayEvents(int count)
{
    using namespace legacy;
    const GeneratorRecord never{.base = {1904, 1, 1}, .start = {1904, 1, 1}, .repeats = 1,
                                .constraints = Constraints{.months = 1 << 2, .weekDays = int(bits(1, 7)),
                                                           .dates = 1u << 31, .weeks = int(bits(1, 5))}};
    QList<Hunk> hunks;
    for (quint32 number = 1; number <= quint32(count); ++number)
        hunks.append({"Evnt", number, eventRecord({.id = number, .text = "Never", .generators = {never}})});
    return document(hunks);
}
