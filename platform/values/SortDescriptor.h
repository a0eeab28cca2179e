#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// How two values of a sort key are compared.
enum class SortComparator {
    Compare,
    CaseInsensitiveCompare,
    CaseInsensitiveNumericCompare,
    LocalizedCompare,
    LocalizedCaseInsensitiveCompare,
};

// One level of a sort order: the key whose values are compared, the direction
// and the comparison. Table sort orders are kept (archived) as lists of these.
struct SortDescriptor
{
    QString key;
    bool ascending = true;
    SortComparator comparator = SortComparator::Compare;

    bool operator==(const SortDescriptor &) const = default;

    // The stored names of the comparators ("caseInsensitiveNumericCompare", ...).
    static QString comparatorName(SortComparator comparator);
    static std::optional<SortComparator> comparatorNamed(const QString &name);
};

Q_DECLARE_METATYPE(SortDescriptor)
