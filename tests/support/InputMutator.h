#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>
#include <random>

// Seeded damage for reader tests: the same seed gives the same inputs on
// every machine, so a failing case can be replayed by its number.
class InputMutator
{
public:
    explicit InputMutator(quint32 seed) : m_random(seed) {}

    int below(int bound) { return bound <= 0 ? 0 : int(m_random() % quint32(bound)); }

    // One to four byte-level edits of `sample`: flips, truncations, deleted,
    // duplicated or swapped spans, odd numbers in place of digit runs, and
    // tokens that tend to break readers.
    QByteArray mutated(QByteArray data, const QList<QByteArray> &tokens = {})
    {
        const int edits = 1 + below(4);
        for (int i = 0; i < edits; ++i)
            edit(data, tokens);
        return data;
    }

    // A value of a kind a dictionary entry seldom expects.
    QVariant oddValue()
    {
        switch (below(16)) {
        case 0: return QVariant();
        case 1: return QVariant::fromValue(nullptr);
        case 2: return QVariant(std::numeric_limits<qint64>::max());
        case 3: return QVariant(std::numeric_limits<qint64>::min());
        case 4: return QVariant(std::numeric_limits<qulonglong>::max());
        case 5: return QVariant(std::numeric_limits<double>::quiet_NaN());
        case 6: return QVariant(-std::numeric_limits<double>::infinity());
        case 7: return QVariant(1e300);
        case 8: return QVariant(-1);
        case 9: return QVariant(2000000000);
        case 10: return QVariant(QStringLiteral("12"));
        case 11: return QVariant(QByteArray("\x9b\xff\xff\xff\xff\xff\xff\xff\xff", 9));
        case 12: return QVariant(true);
        case 13: return QVariantList{QVariant(1), QVariant(QStringLiteral("x"))};
        case 14: return QVariantMap{{QStringLiteral("internal"), QVariantMap{}}};
        default: return deeplyNested(200 + below(800));
        }
    }

    // `value` with one entry somewhere inside replaced by an odd value, or
    // dropped, or (for a list) repeated many times.
    QVariant mutatedValue(const QVariant &value)
    {
        if (value.typeId() == QMetaType::QVariantMap && below(4) != 0) {
            QVariantMap map = value.toMap();
            if (map.isEmpty())
                return map;
            auto it = std::next(map.begin(), below(int(map.size())));
            switch (below(6)) {
            case 0: map.erase(it); break;
            case 1: *it = oddValue(); break;
            default: *it = mutatedValue(*it); break;
            }
            return map;
        }
        if (value.typeId() == QMetaType::QVariantList && below(4) != 0) {
            QVariantList list = value.toList();
            if (list.isEmpty())
                return list;
            const int at = below(int(list.size()));
            switch (below(6)) {
            case 0: list.removeAt(at); break;
            case 1: list[at] = oddValue(); break;
            case 2: {
                const QVariant repeated = list[at];
                for (int i = 0; i < 2000; ++i)
                    list.append(repeated);
                break;
            }
            default: list[at] = mutatedValue(list[at]); break;
            }
            return list;
        }
        return oddValue();
    }

private:
    static QVariant deeplyNested(int depth)
    {
        QVariant value(1);
        for (int i = 0; i < depth; ++i)
            value = i % 2 ? QVariant(QVariantList{value}) : QVariant(QVariantMap{{QStringLiteral("k"), value}});
        return value;
    }

    QByteArray oddNumber()
    {
        static const QList<QByteArray> numbers{"0", "-1", "2147483647", "2147483648", "-2147483649",
                                               "99999999999999999999999", "9223372036854775808", "1e309",
                                               "nan", "-0", "00000000", "99991231", "10000101"};
        return numbers[below(int(numbers.size()))];
    }

    void edit(QByteArray &data, const QList<QByteArray> &tokens)
    {
        const int size = int(data.size());
        const int at = below(size + 1);
        const int length = 1 + below(std::max(1, std::min(64, size - at)));
        switch (below(9)) {
        case 0:
            if (at < size)
                data[at] = char(below(256));
            break;
        case 1:
            if (at < size)
                data[at] = char(data[at] ^ (1 << below(8)));
            break;
        case 2:
            data.truncate(at);
            break;
        case 3:
            data.remove(at, length);
            break;
        case 4:
            data.insert(at, data.mid(at, length));
            break;
        case 5: {
            // A digit run becomes an odd number.
            int digit = data.indexOf(QByteArrayView("0123456789").at(below(10)), at);
            if (digit < 0)
                digit = at;
            int end = digit;
            while (end < size && end - digit < 20 && std::isdigit(static_cast<unsigned char>(data[end])))
                ++end;
            data.replace(digit, end - digit, oddNumber());
            break;
        }
        case 6:
            if (!tokens.isEmpty()) {
                data.insert(at, tokens[below(int(tokens.size()))]);
                break;
            }
            [[fallthrough]];
        case 7: {
            const QByteArray span = data.mid(at, length);
            QByteArray repeated;
            const int times = 2 + below(200);
            for (int i = 0; i < times; ++i)
                repeated += span;
            data.insert(at, repeated);
            break;
        }
        default: {
            const int other = below(size + 1);
            const QByteArray first = data.mid(at, length);
            const QByteArray second = data.mid(other, length);
            if (at + length <= other) {
                data.replace(other, second.size(), first);
                data.replace(at, first.size(), second);
            }
            break;
        }
        }
    }

    std::mt19937 m_random;
};
