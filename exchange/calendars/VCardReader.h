#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <atomic>

// One card's person as the birthday import needs it.
struct VCardPerson
{
    // The card's UID, else a hash of its N, FN and ORG.
    QString identifier;
    QString firstName;
    QString lastName;
    QString formattedName;
    QString organisation;
    // A null date when the card has none that reads.
    QDate birthday;
    bool birthdayHasYear = false;
    // The card gives a birthday, whether or not it reads as a date.
    bool birthdayGiven = false;
    // Where the card starts in its file, counting cards from 1.
    int position = 0;
};

struct VCardFile
{
    QList<VCardPerson> people;
    // Cards skipped as damaged or too large, by position.
    QList<int> skipped;
};

// Reads vCard 2.1, 3.0 and 4.0 text: folded lines, parameters, escapes,
// QUOTED-PRINTABLE and CHARSET. Only names, organisation, UID and birthday
// are kept; pictures and the rest are passed over undecoded. A line over
// 64 KiB or a card over 1 MiB skips its card. A set `stop` ends the reading,
// with the cards read so far.
class VCardReader
{
public:
    static constexpr qsizetype LongestLine = 64 * 1024;
    static constexpr qsizetype LargestCard = 1024 * 1024;
    static constexpr qint64 LargestText = 64 * 1024 * 1024;
    // Lines read between two looks at `stop`.
    static constexpr int LinesBetweenStopChecks = 1024;

    static VCardFile read(const QByteArray &text, const std::atomic_bool *stop = nullptr);
    // "1970-04-12", "19700412", "--0412", "--04-12" or a date-time: the
    // date, and whether the year was given; a null date otherwise.
    static QDate birthday(const QString &value, bool *hasYear);
    // The name a person's birthday is shown under: first and last name, or
    // the one of them there is, else the formatted name, else the
    // organisation; empty when there is none.
    static QString displayName(const VCardPerson &person);
};
