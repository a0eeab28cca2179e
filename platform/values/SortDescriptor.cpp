/*
 * Translates comparators to their archived names and back by searching one table, so that both
 * directions agree.
 */
#include "platform/values/SortDescriptor.h"

#include <array>
#include <utility>

namespace {
// Stored in archives: the names must never change.
const std::array<std::pair<SortComparator, const char16_t *>, 5> comparatorNames{{
    {SortComparator::Compare, u"compare"},
    {SortComparator::CaseInsensitiveCompare, u"caseInsensitiveCompare"},
    {SortComparator::CaseInsensitiveNumericCompare, u"caseInsensitiveNumericCompare"},
    {SortComparator::LocalizedCompare, u"localizedCompare"},
    {SortComparator::LocalizedCaseInsensitiveCompare, u"localizedCaseInsensitiveCompare"},
}};
} // namespace

QString SortDescriptor::comparatorName(SortComparator comparator)
{
    for (const auto &[value, name] : comparatorNames) {
        if (value == comparator)
            return QString::fromUtf16(name);
    }
    // Reaching this is undefined behaviour, so a new enumerator needs its row in the table, and
    // the array its larger size, before it is passed here.
    Q_UNREACHABLE();
}

std::optional<SortComparator> SortDescriptor::comparatorNamed(const QString &name)
{
    for (const auto &[value, stored] : comparatorNames) {
        if (name == QStringView(stored))
            return value;
    }
    // Names match exactly, case included: "Compare" finds no row and gives nullopt, while
    // "compare" is found.
    return std::nullopt;
}
