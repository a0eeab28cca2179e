/*
 * Holds the category rows as a flat, read-only list model and answers questions about them by
 * title and type. The rows arrive together through setContent(); the separator test then decides a
 * row's height and whether it can be selected, and the delegate uses it for drawing.
 */
#include "document/templates/TemplateCategoriesArrayController.h"

#include "document/templates/TemplateConstants.h"

#include <QSize>

#include <algorithm>

void TemplateCategoriesArrayController::setContent(const QList<QVariantMap> &rows)
{
    // A reset makes attached views forget their current row, so the caller has to select a
    // category again afterwards.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

bool TemplateCategoriesArrayController::isSeparatorAtIndex(int row) const
{
    // The range check makes any row number acceptable, including the -1 of an invalid index that
    // flags() may pass.
    return row >= 0 && row < m_rows.size() && m_rows[row].value(TemplateCategoryTypeKey) == SeparatorCategory;
}

bool TemplateCategoriesArrayController::categoryExists(const QString &title, const QString &type) const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const QVariantMap &row) {
        return row.value(TemplateCategoryTypeKey) == type && row.value(TemplateCategoryTitleKey) == title;
    });
}

bool TemplateCategoriesArrayController::userCategoryExists(const QString &title) const
{
    return categoryExists(title, UserCategory);
}

bool TemplateCategoriesArrayController::systemCategoryExists(const QString &title) const
{
    return categoryExists(title, SystemCategory);
}

QStringList TemplateCategoriesArrayController::categoriesArray() const
{
    QStringList titles;
    for (const QVariantMap &row : m_rows) {
        const QString type = row.value(TemplateCategoryTypeKey).toString();
        const QString title = row.value(TemplateCategoryTitleKey).toString();
        // Titles keep the order of their first row: shared "Home", user "Work" and user "Home"
        // give "Home", "Work". Rows of other types, such as separators, are left out.
        if ((type == SystemCategory || type == UserCategory) && !titles.contains(title))
            titles << title;
    }
    return titles;
}

int TemplateCategoriesArrayController::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TemplateCategoriesArrayController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].value(TemplateCategoryTitleKey);
    // Other rows fall through to an empty answer, which leaves their size to the delegate.
    if (role == Qt::SizeHintRole && isSeparatorAtIndex(index.row()))
        return QSize(1, SeparatorHeight);
    return {};
}

Qt::ItemFlags TemplateCategoriesArrayController::flags(const QModelIndex &index) const
{
    if (isSeparatorAtIndex(index.row()))
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}
