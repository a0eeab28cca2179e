#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

// The program's default font for the texts measured, named so every
// machine measures the same: DejaVu Sans at 10 points, or another size the
// desktop may choose, put back afterwards.
class DefaultFontScope
{
public:
    explicit DefaultFontScope(int pointSize = 10) { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize)); }
    ~DefaultFontScope() { QApplication::setFont(m_kept); }
    DefaultFontScope(const DefaultFontScope &) = delete;
    DefaultFontScope &operator=(const DefaultFontScope &) = delete;

private:
    QFont m_kept = QApplication::font();
};

// What of a window's visible text cannot be read whole at the font it is
// shown in: each label, button, check box, pop-up and picker smaller than
// the size its text (or a label's picture) asks for, each row of a list or
// cell of a table narrower than its text, and each table that cannot show
// all its rows.
// One line a widget, named by its class, object name and text, so a
// failure says where to look.
inline QStringList cutTexts(const QWidget &window)
{
    QStringList cut;
    const auto describe = [](const QWidget &widget, const QString &text, const QString &why) {
        return QStringLiteral("%1 \"%2\" (%3): %4")
            .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(), text, why);
    };
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window) || widget->width() <= 0)
            continue;
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->pixmap().isNull() && !label->text().isEmpty() && !label->wordWrap())
                text = label->text();
            // A picture beside the texts is cut as they are when its room shrinks.
            else if (!label->pixmap().isNull() && !label->hasScaledContents())
                text = QStringLiteral("picture");
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            text = button->text();
        } else if (const auto *popUp = qobject_cast<const QComboBox *>(widget)) {
            // A pop-up shows its chosen item; its menu shows every item whole.
            QStyleOptionComboBox option;
            option.initFrom(popUp);
            const QSize textSize(popUp->fontMetrics().horizontalAdvance(popUp->currentText()),
                                 popUp->fontMetrics().height());
            const QSize wanted = popUp->style()->sizeFromContents(QStyle::CT_ComboBox, &option, textSize, popUp);
            if (wanted.width() > popUp->width())
                cut << describe(*widget, popUp->currentText(),
                                QStringLiteral("%1 wide for %2").arg(popUp->width()).arg(wanted.width()));
            continue;
        } else if (const auto *field = qobject_cast<const QLineEdit *>(widget);
                   field && field->text().isEmpty() && !field->placeholderText().isEmpty()
                   && !qobject_cast<const QAbstractSpinBox *>(field->parentWidget())) {
            // A hint in an empty field: its text, the field's frame and margins.
            const int frame = 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
            const QMargins margins = field->textMargins();
            const int wanted = field->fontMetrics().horizontalAdvance(field->placeholderText()) + frame + 4
                               + margins.left() + margins.right();
            if (wanted > field->width())
                cut << describe(*widget, field->placeholderText(),
                                QStringLiteral("%1 wide for %2").arg(field->width()).arg(wanted));
            continue;
        } else if (const auto *picker = qobject_cast<const QAbstractSpinBox *>(widget)) {
            text = picker->text();
            if (text.isEmpty())
                text = picker->findChild<QLineEdit *>() ? picker->findChild<QLineEdit *>()->placeholderText() : QString();
        }
        if (!text.isEmpty()) {
            const QSize wanted = widget->sizeHint();
            if (wanted.width() > widget->width() || wanted.height() > widget->height())
                cut << describe(*widget, text,
                                QStringLiteral("%1x%2 for %3x%4")
                                    .arg(widget->width())
                                    .arg(widget->height())
                                    .arg(wanted.width())
                                    .arg(wanted.height()));
        }
        if (const auto *view = qobject_cast<const QAbstractItemView *>(widget); view && view->model()) {
            const auto *table = qobject_cast<const QTableView *>(view);
            const auto *tree = qobject_cast<const QTreeView *>(view);
            const int columns = view->model()->columnCount(view->rootIndex());
            // A cell's text with the room the style leaves around it.
            const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
            for (int row = 0; (table || tree) && row < view->model()->rowCount(view->rootIndex()); ++row) {
                for (int column = 0; column < columns; ++column) {
                    const QString cell = view->model()->index(row, column, view->rootIndex()).data().toString();
                    const int width = table ? table->columnWidth(column) : tree->columnWidth(column);
                    const int wanted = view->fontMetrics().horizontalAdvance(cell) + margins;
                    if (!cell.isEmpty() && width > 0 && wanted > width)
                        cut << describe(*widget, cell,
                                        QStringLiteral("column %1 is %2 wide for %3").arg(column).arg(width).arg(wanted));
                }
            }
        }
        if (const auto *list = qobject_cast<const QListView *>(widget);
            list && list->model() && list->viewMode() == QListView::ListMode && !list->isWrapping()) {
            // A row of a list: its text, check box and icon as its delegate
            // lays them out, within the list's width.
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.font = list->font();
            option.fontMetrics = list->fontMetrics();
            const int extent = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
            option.decorationSize = list->iconSize().isValid() ? list->iconSize() : QSize(extent, extent);
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, list->modelColumn(), list->rootIndex());
                const int wanted = list->itemDelegateForIndex(index)->sizeHint(option, index).width();
                if (wanted > list->viewport()->width())
                    cut << describe(*widget, index.data().toString(),
                                    QStringLiteral("%1 wide for %2").arg(list->viewport()->width()).arg(wanted));
            }
        }
        if (const auto *table = qobject_cast<const QTableView *>(widget); table && table->model()) {
            const int rows = table->model()->rowCount(table->rootIndex());
            int height = 0;
            for (int row = 0; row < rows; ++row)
                height += table->rowHeight(row);
            if (rows > 0 && height > table->viewport()->height())
                cut << describe(*widget, QString(),
                                QStringLiteral("%1 rows %2 high in %3").arg(rows).arg(height).arg(table->viewport()->height()));
        }
    }
    return cut;
}

// A failure naming `where` for each text of `window` that is cut, once the
// window has laid itself out: a change of font or of contents reaches its
// layouts over a few turns of the event loop.
inline void expectTextsWhole(const QWidget &window, const std::string &where)
{
    QApplication::processEvents();
    // Whatever is still cut then is named below.
    (void)QTest::qWaitFor([&window] { return cutTexts(window).isEmpty(); }, 500);
    for (const QString &cut : cutTexts(window))
        ADD_FAILURE() << where << ": " << cut.toStdString();
}
