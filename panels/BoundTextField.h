#pragma once

#include "panels/PanelFieldEdit.h"
#include "platform/bindings/BindingObservation.h"

#include <QLineEdit>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class BoundValue;

// A text field showing a bound value: the value written by `format`, or for
// a marker an empty field with the marker's placeholder ("Multiple Values",
// "No Selection", "Not Applicable"); it takes input only while the binding
// does. When the edit ends (Return, Tab or a click elsewhere) the text goes
// through `parse`: a value is written to the binding (every selected object,
// one undo step); a refusal writes nothing and shows the model's value again.
class BoundTextField : public QLineEdit, public PanelFieldEdit
{
    Q_OBJECT
public:
    using Format = std::function<QString(const QVariant &)>;
    using Parse = std::function<std::optional<QVariant>(const QString &)>;

    BoundTextField(std::unique_ptr<BoundValue> value, Format format, Parse parse, QWidget *parent = nullptr);
    ~BoundTextField() override;

    // Turns input off whatever the binding says (a locked element).
    void setEditingAllowed(bool allowed);

    // Reads the bound value again (also done once per turn after a change).
    void showBoundValue();

    // PanelFieldEdit
    bool undoFieldEdit() override;

private:
    void commit();

    std::unique_ptr<BoundValue> m_value;
    Format m_format;
    Parse m_parse;
    BindingObservation m_watch;
    QString m_shownText;
    bool m_editingAllowed = true;
};

// The placeholder a field shows for a marker; empty for a real value.
QString placeholderForBoundValue(const QVariant &value);
