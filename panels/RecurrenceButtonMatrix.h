#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A grid of toggle buttons, one per value (a week day, a day of the month, a
// month); the value is the button's own, whatever number it is, Sunday's 0
// included. Keeps no state but the buttons'.
class RecurrenceButtonMatrix : public QWidget
{
    Q_OBJECT
public:
    // Each cell is a title and its value, laid out row by row.
    RecurrenceButtonMatrix(const QList<QPair<QString, int>> &cells, int columns, QWidget *parent = nullptr);

    // The values of the buttons that are on, in cell order.
    QList<int> onValues() const;
    // Every button off, then on for each listed value that has one.
    void setOnValues(const QList<int> &values);
    QAbstractButton *button(int value) const;

Q_SIGNALS:
    void toggled();

private:
    QButtonGroup *m_group;
};
