#pragma once

#include "elements/tokens/KWToken.h"

#include <QVariantMap>

#include <memory>

class Calendar;

// The date token: one part of the date a title is shown for (the day of the
// month, the month, the week day or the year) in one of several forms
// (DateTokenKinds.h), worked out afresh each time the text is resolved, so a
// title made of a month token and a year token follows the page it is on.
//
// Every setter tells the property's observers and posts
// KWTokenChangedNotification, also when the value does not change: the view
// that shows the token puts it in its text again to make the change an edit.
class OVDateToken : public KWToken
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(int subtype READ subtype WRITE setSubtype NOTIFY subtypeChanged)
    Q_PROPERTY(uint typeFlags READ typeFlags WRITE setTypeFlags NOTIFY typeFlagsChanged)
    Q_PROPERTY(uint subtypeFlags READ subtypeFlags WRITE setSubtypeFlags NOTIFY subtypeFlagsChanged)
public:
    OVDateToken(int type, int subtype);

    static std::shared_ptr<OVDateToken> dateTokenWithType(int type, int subtype);
    // The forms a new title token starts in.
    static std::shared_ptr<OVDateToken> monthDayToken(); // 1 ... 31
    static std::shared_ptr<OVDateToken> monthToken();    // the calendar's month name
    static std::shared_ptr<OVDateToken> weekDayToken();  // the calendar's week-day name
    static std::shared_ptr<OVDateToken> yearToken();     // four digits

    int type() const { return m_type; }
    void setType(int type);
    int subtype() const { return m_subtype; }
    void setSubtype(int subtype);
    // For years, which year is shown (DateTokenKinds.h); no effect on other parts.
    quint32 typeFlags() const { return m_typeFlags; }
    void setTypeFlags(quint32 flags);
    // Kept and archived; no effect on the text.
    quint32 subtypeFlags() const { return m_subtypeFlags; }
    void setSubtypeFlags(quint32 flags);

    std::optional<QString> stringValueWithParams(const QVariantMap &params, TokenTextFor use) const override;
    // The text of a form without a token: its flags count as 0.
    static std::optional<QString> stringValueForType(int type, int subtype, const QVariantMap &params, TokenTextFor use);

    bool hasMenu() const override { return true; }
    std::optional<TokenMenu> menu() const override;
    void performMenuAction(const TokenMenuItem &item) override;
    // The menu's actions.
    void changeSubtype(int tag);
    void changeYearDisplay(int tag);
    void editIntervalNames();

    // The calendar of the inspectors' active document; null when none.
    static const Calendar *activeCalendar();

    QString className() const override;
    QVariantMap archivedFields() const override;
    // A token from archived fields, checked strictly; null with a message in
    // `error` when they are not exactly a date token's four numbers.
    static KWTokenPointer fromArchivedFields(const QVariantMap &fields, QString *error);

    QString description() const override;

Q_SIGNALS:
    void typeChanged();
    void subtypeChanged();
    void typeFlagsChanged();
    void subtypeFlagsChanged();

private:
    template<typename Value, typename Signal>
    void setField(Value &field, Value value, Signal changed);

    int m_type = 0;
    int m_subtype = 0;
    quint32 m_typeFlags = 0;
    quint32 m_subtypeFlags = 0;
};
