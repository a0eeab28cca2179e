#pragma once

#include "document/CalendarDocument.h"
#include "model/Calendar.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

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
