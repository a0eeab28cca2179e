#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QAbstractButton;

// A grid of toggle buttons, one per value (a week day, a day of the month, a
// month); the value is the button's own, whatever number it is, Sunday's 0
// included. Keeps no state but the buttons'. Each button is a tab stop of
// its own, so the keyboard reaches every day.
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
    // In cell order.
    const QList<QAbstractButton *> &buttons() const { return m_buttons; }

Q_SIGNALS:
    void toggled();

private:
    QList<QAbstractButton *> m_buttons;
    QList<int> m_values;
};
