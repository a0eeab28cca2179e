/*
 * Shows the publishing options as a window-modal dialog and returns the edited values when the
 * user accepts. The first account check starts as soon as the dialog is visible, and later ones
 * start from its button. The small functions inside share a few local flags: a check or an edit
 * decides whether the account counts as valid, and OK follows from that together with the
 * destination folder. Clicks are handled while a check runs, so its button and Cancel can both end
 * it.
 */
#include "exchange/publish/QtPublishPanels.h"

#include "exchange/publish/PublishDestination.h"
#include "exchange/web/QtWebExportPanels.h"
#include "platform/strings/LocalizedString.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString publishText(const char *key)
{
    return ovString(QLatin1String(key));
}

// Created without a parent; the dialog takes the field over once its form joins the dialog's
// layout. The object name lets code find the field.
QLineEdit *field(const QString &text, const QString &objectName)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    return edit;
}

} // namespace

bool QtPublishPanels::runOptionsSheet(PublishOptions &options, WebExportSettings &settings, const QStringList &pageNames,
                                      const AccountCheck &checkAccount, const std::function<void()> &openAdvanced,
                                      QWidget *window)
{
    QDialog dialog(window);
    dialog.setWindowTitle(publishText("PublishOptionsTitle"));
    dialog.setWindowModality(Qt::WindowModal);
    auto *account = new QFormLayout;
    QLineEdit *address = field(options.address, QStringLiteral("address"));
    address->setPlaceholderText(QStringLiteral("https://"));
    QLineEdit *user = field(options.user, QStringLiteral("user"));
    QLineEdit *password = field(options.password, QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    QLineEdit *destination = field(options.destination, QStringLiteral("destination"));
    account->addRow(publishText("PublishAddressLabel"), address);
    account->addRow(publishText("PublishUserLabel"), user);
    account->addRow(publishText("PublishPasswordLabel"), password);
    account->addRow(publishText("PublishDestinationLabel"), destination);
    auto *check = new QPushButton(publishText("PublishCheckAccountButton"));
    check->setObjectName(QStringLiteral("check"));
    account->addRow(QString(), check);
    auto *state = new QLabel;
    state->setObjectName(QStringLiteral("state"));
    state->setWordWrap(true);
    account->addRow(state);
    auto *layout = new QVBoxLayout(&dialog);
    // The state's wrapped lines change while the sheet is up, and a shown
    // dialog keeps its height: it grows so they and the rows below show whole.
    const auto showState = [&](const QString &text) {
        state->setText(text);
        // Recalculates the layout with the new text, as the sizes read next would otherwise belong
        // to the old one. The dialog only grows and never shrinks back after a long message.
        layout->activate();
        const int needed = std::max(layout->totalHeightForWidth(dialog.width()), layout->totalMinimumSize().height());
        if (dialog.height() < needed)
            dialog.resize(dialog.width(), needed);
    };

    auto *exportOptions = new QFormLayout;
    QtWebExportPanels::addOptionRows(*exportOptions, dialog, settings, pageNames, openAdvanced);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);

    // Only the address is trimmed. Spaces in the user name, password and folder are kept as typed.
    const auto current = [&] {
        return PublishOptions{address->text().trimmed(), user->text(), password->text(), destination->text()};
    };
    bool validAccount = false;
    // OK once the account checked valid and the folder is one that can be published to.
    const auto offerOk = [&] {
        const std::variant<PublishDestination, QString> place =
            PublishDestination::make(address->text().trimmed(), destination->text());
        // The folder's refusal is shown only when the account is valid, so that editing the folder
        // does not replace the message about a failed, running or missing check.
        const QString *refused = std::get_if<QString>(&place);
        ok->setEnabled(validAccount && !refused);
        if (validAccount)
            showState(refused ? *refused : publishText("PublishAccountValid"));
    };
    // While the check runs the sheet answers: the account's fields hold
    // what is checked, the check's button stops it, and so does Cancel.
    DavStop checking;
    bool checkRunning = false;
    // Remembers a Cancel given during the first check, which runs before exec() and so cannot be
    // told by its result.
    bool rejected = false;
    const auto runCheck = [&] {
        validAccount = false;
        ok->setEnabled(false);
        // An empty password does not stop the check, but without an address or user name nothing
        // is asked and the explanation is shown instead.
        if (address->text().trimmed().isEmpty() || user->text().isEmpty()) {
            showState(publishText("PublishNoAccountMsg"));
            return;
        }
        showState(publishText("PublishCheckingAccount"));
        PublishTask::AccountCheck answer;
        {
            // The flag falls back to false at the end of this block, before the answer is used.
            // Until then a click on the button means stop.
            const QScopedValueRollback running(checkRunning, true);
            // Locked so that the answer still belongs to what the fields show. The destination
            // stays editable, as the check does not depend on it.
            for (QLineEdit *accountField : {address, user, password})
                accountField->setReadOnly(true);
            check->setText(publishText("PublishStopCheckButton"));
            // Clears an earlier stop, which would otherwise end this check too.
            checking.reset();
            answer = checkAccount(current(), checking);
            check->setText(publishText("PublishCheckAccountButton"));
            for (QLineEdit *accountField : {address, user, password})
                accountField->setReadOnly(false);
        }
        validAccount = answer.state == PublishTask::AccountState::Valid;
        if (answer.state == PublishTask::AccountState::NoAccount)
            showState(publishText("PublishNoAccountMsg"));
        else if (answer.state == PublishTask::AccountState::Failed)
            showState(answer.detail);
        else if (answer.state == PublishTask::AccountState::Stopped)
            showState(publishText("PublishAccountCheckStopped"));
        // For a valid account this sets the final message and may enable OK; after any other
        // answer OK stays disabled and the message above stands.
        offerOk();
    };
    // A changed account must be checked again.
    for (QLineEdit *accountField : {address, user, password})
        QObject::connect(accountField, &QLineEdit::textEdited, &dialog, [&] {
            // textEdited fires for the user's typing and not for text set by code, so only a real
            // edit discards the answer.
            validAccount = false;
            ok->setEnabled(false);
            showState(publishText("PublishCheckAgain"));
        });
    QObject::connect(destination, &QLineEdit::textChanged, &dialog, [&] { offerOk(); });
    QObject::connect(check, &QPushButton::clicked, &dialog, [&] {
        if (checkRunning)
            checking.stop();
        else
            runCheck();
    });
    // Covers every way of rejecting the dialog, such as Escape as well as the Cancel button.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, [&] {
        rejected = true;
        checking.stop();
    });

    layout->addLayout(account);
    layout->addLayout(exportOptions);
    layout->addWidget(buttons);
    ok->setEnabled(false);
    // Shown before the first check so that the user can see its state and stop it.
    dialog.show();
    runCheck();
    // Without the first test, exec() would bring back a dialog the user had already cancelled.
    if (rejected || dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after OK, so a cancelled sheet leaves the caller's account and folder as they
    // were.
    options = current();
    return true;
}
