#pragma once

#include "document/CalendarDocument.h"
#include "exchange/legacy/ImportOV4Controller.h"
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

    // The tests' pictures go to folders of their own, not the user's library.
    static constexpr auto PicturesElsewhere = ImportOV4Controller::PictureDestination::OtherFolder;

    QTemporaryDir sources;
    CalendarDocument document;
    Calendar *calendar = nullptr;
};

// A document of `count` events that repeat from 1904 by a generator that
// walks the days and takes those `constraints` allow.
inline QByteArray constrainedFrom1904(int count, const legacy::Constraints &constraints)
{
    using namespace legacy;
    const GeneratorRecord generator{.base = {1904, 1, 1}, .start = {1904, 1, 1}, .repeats = 1, .constraints = constraints};
    QList<Hunk> hunks;
    for (quint32 number = 1; number <= quint32(count); ++number)
        hunks.append({"Evnt", number,
                      eventRecord({.id = number, .text = "Walk " + QByteArray::number(number), .generators = {generator}})});
    return document(hunks);
}

// Every bit of every constraint set, as old documents hold them: the
// generator takes every day.
inline const legacy::Constraints EveryConstraintBit{.months = 0xFFFF, .weekDays = 0xFFFF, .dates = 0xFFFFFFFF,
                                                    .fromEnd = 0xFFFFFFFF, .weeks = 0xFFFF, .weeksFromEnd = 0xFFFF,
                                                    .weekStart = 0xFF};

// A generator that walks the days and takes none, the 31st of February:
// each event walks the whole calendar.
inline QByteArray neverOnADayEvents(int count)
{
    using legacy::bits;
    return constrainedFrom1904(count, {.months = 1 << 2, .weekDays = int(bits(1, 7)), .dates = 1u << 31,
                                       .weeks = int(bits(1, 5))});
}
