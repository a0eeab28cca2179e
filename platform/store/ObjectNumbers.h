#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// The objects of one store file by their numbers, each object named by its
// place in the file. A file numbers its objects nearly without gaps, mostly
// in order (the numbers of deleted objects are never handed out again, so
// gaps grow as a calendar is edited over the years): once all are read they
// are found through a table by number where the numbers are dense, else by a
// search of them sorted. Either is a fraction of a hash table's cost for
// hundreds of thousands of objects.
class ObjectNumbers
{
public:
    void reserve(qsizetype count) { m_numbers.reserve(size_t(count)); }
    void add(quint64 number, qsizetype place);
    // Once every object is added: the place of an object whose number an
    // earlier one has, or -1 when the numbers are all different.
    qsizetype finish();
    // The place of object `number`, -1 when the file has none.
    qsizetype find(quint64 number) const;

private:
    // Tables the numbers by their places; false, with the table let go,
    // when a number is given twice.
    bool tablePlaces();

    // Number and place, sorted by number once finished.
    std::vector<std::pair<quint64, qsizetype>> m_numbers;
    bool m_inOrder = true;
    quint64 m_highest = 0;
    // Places by number, -1 for a gap, when the numbers are dense.
    std::vector<qint32> m_table;
};
