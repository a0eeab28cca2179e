#pragma once

#include <QAbstractListModel>
#include <QVariantMap>

// The browser's category rows (see TemplateLibrary) as the rows of its
// category list: each row shows its title; separators are short and cannot
// be selected.
class TemplateCategoriesArrayController : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int SeparatorHeight = 10;

    using QAbstractListModel::QAbstractListModel;

    const QList<QVariantMap> &arrangedObjects() const { return m_rows; }
    void setContent(const QList<QVariantMap> &rows);

    bool isSeparatorAtIndex(int row) const;
    bool userCategoryExists(const QString &title) const;
    bool systemCategoryExists(const QString &title) const;
    // Each title of the shared and user categories, once.
    QStringList categoriesArray() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool categoryExists(const QString &title, const QString &type) const;

    QList<QVariantMap> m_rows;
};
