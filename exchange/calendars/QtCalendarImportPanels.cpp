/*
 * Runs the modal sheets of an import: one asks for a server account, one for which of its
 * calendars or address books to take, one for holidays from ready lists. Each is a dialog on the
 * stack that its layouts fill with widgets, shown by a nested event loop and read once that loop
 * ends. The first two change the caller's arguments only on OK. The holiday sheet writes ticks
 * into the caller's categories as they are made, and returns the row chosen. Small helpers give
 * the sheets their texts, title, modality and buttons.
 */
#include "exchange/calendars/QtCalendarImportPanels.h"

#include "exchange/calendars/HolidayCategory.h"
#include "model/Calendar.h"
#include "platform/strings/LocalizedString.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString sheetText(const char *key)
{
    return ovString(QLatin1String(key));
}

// Connects OK only: Cancel is the caller's to connect, since the collections sheet may have a
// listing to stop before it closes. The box has no parent until the caller adds it to the dialog's
// layout.
QDialogButtonBox *sheetButtons(QDialog &dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    return buttons;
}

// Window modality blocks the dialog's parent window, so the dialog must have been made with that
// window as its parent.
void makeSheet(QDialog &dialog, const char *titleKey)
{
    dialog.setWindowTitle(sheetText(titleKey));
    dialog.setWindowModality(Qt::WindowModal);
}

} // namespace

bool QtCalendarImportPanels::runAccountSheet(DavAccount &account, QString &password, QWidget *window)
{
    QDialog dialog(window);
    makeSheet(dialog, account.kind == DavAccount::Kind::Calendars ? "DavAccountCalendarsTitle"
                                                                   : "DavAccountAddressBooksTitle");
    auto *address = new QLineEdit(account.address.toString());
    // A placeholder is no part of text(), so an untouched field still counts as empty when OK is
    // enabled.
    address->setPlaceholderText(QStringLiteral("https://"));
    auto *user = new QLineEdit(account.user);
    auto *secret = new QLineEdit;
    secret->setEchoMode(QLineEdit::Password);
    secret->setPlaceholderText(sheetText("DavAccountPasswordPlaceholder"));
    // Room for the whole hint: it says where the password comes from.
    secret->setMinimumWidth(secret->fontMetrics().horizontalAdvance(secret->placeholderText())
                            + 4 * secret->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, secret) + 8);
    auto *form = new QFormLayout;
    form->addRow(sheetText("DavAccountAddressLabel"), address);
    form->addRow(sheetText("DavAccountUserLabel"), user);
    form->addRow(sheetText("DavAccountPasswordLabel"), secret);
    QDialogButtonBox *buttons = sheetButtons(dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // An account needs an address and a user; the password may be the kept one.
    const auto complete = [&] {
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(!address->text().trimmed().isEmpty() && !user->text().trimmed().isEmpty());
    };
    QObject::connect(address, &QLineEdit::textChanged, &dialog, complete);
    QObject::connect(user, &QLineEdit::textChanged, &dialog, complete);
    // textChanged tells only of later edits; without this first call OK would start enabled for an
    // account with no address or user.
    complete();
    (account.address.isEmpty() ? address : secret)->setFocus();
    // A sheet shows no title bar of its own: it says what it is for.
    auto *title = new QLabel(dialog.windowTitle());
    title->setObjectName(QStringLiteral("sheetTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *explanation = new QLabel(sheetText(account.kind == DavAccount::Kind::Calendars ? "DavAccountCalendarsMsg"
                                                                                         : "DavAccountAddressBooksMsg"));
    explanation->setObjectName(QStringLiteral("sheetExplanation"));
    explanation->setWordWrap(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(title);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An address typed without a scheme is a secure one. A password typed
    // into it goes no further: the address is remembered in the settings.
    const QString typed = address->text().trimmed();
    // Text that names a scheme keeps it, plain http included. A user name inside the address is
    // dropped along with a password: the one in the user field counts.
    account.address = QUrl(typed.contains(QStringLiteral("://")) ? typed : QStringLiteral("https://") + typed)
                          .adjusted(QUrl::RemoveUserInfo);
    account.user = user->text().trimmed();
    // Empty where nothing was typed, as the field is never filled from the account.
    password = secret->text();
    return true;
}

bool QtCalendarImportPanels::runCollectionsSheet(DavAccount::Kind kind,
                                                 const std::function<std::optional<QStringList>()> &list,
                                                 const std::function<void()> &stopListing,
                                                 QList<CollectionChoice> &collections, bool &updateExisting,
                                                 QWidget *window)
{
    const bool calendars = kind == DavAccount::Kind::Calendars;
    QDialog dialog(window);
    makeSheet(dialog, calendars ? "DavAccountCalendarsTitle" : "DavAccountAddressBooksTitle");
    auto *prompt = new QLabel(sheetText(calendars ? "SelectCalendarsTitle" : "SelectAddressBooksTitle"));
    auto *names = new QListWidget;
    auto *fetching = new QLabel(sheetText("FetchingCalendarsStatus"));
    auto *spinner = new QProgressBar;
    // With minimum and maximum both 0 the bar shows a busy state instead of progress.
    spinner->setRange(0, 0);
    auto *update = new QCheckBox(sheetText("UpdateOldEventsCheckBox"));
    update->setChecked(updateExisting);
    update->setVisible(calendars);
    QDialogButtonBox *buttons = sheetButtons(dialog);
    // OK waits for the names: accepted earlier, the sheet would replace the caller's collections
    // with an empty list.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    // True just while list() runs. The Cancel button can be pressed in that time only if list()
    // lets events through, and then the listing is told to stop before the sheet closes.
    bool listing = false;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
        if (listing)
            stopListing();
        dialog.reject();
    });
    auto *status = new QHBoxLayout;
    status->addWidget(spinner);
    status->addWidget(fetching);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(prompt);
    layout->addWidget(names);
    layout->addLayout(status);
    layout->addWidget(update);
    layout->addWidget(buttons);

    // The list is fetched once the sheet is up, so that Cancel can stop it.
    QTimer::singleShot(0, &dialog, [&] {
        listing = true;
        const std::optional<QStringList> listed = list();
        listing = false;
        // A listing that gave nothing ends the sheet as Cancel does, so the caller gets false and
        // its collections stay as they were.
        if (!listed) {
            dialog.reject();
            return;
        }
        // The sheet may have been closed while list() ran; exec() returns only after this handler
        // does, so the widgets still exist but need no filling.
        if (!dialog.isVisible())
            return;
        for (const QString &name : *listed) {
            auto *item = new QListWidgetItem(name, names);
            // The flags leave out editing, so the text read back after OK is the name as listed,
            // and selection, so a row can only be ticked.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        spinner->hide();
        fetching->hide();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Every listed name goes back in the order listed, unticked ones too, each with its tick.
    collections.clear();
    for (int row = 0; row < names->count(); ++row)
        collections.append({names->item(row)->text(), names->item(row)->checkState() == Qt::Checked});
    // For address books the box is hidden and still holds the value it was given, which thus comes
    // back unchanged.
    updateExisting = update->isChecked();
    return true;
}

std::optional<qsizetype> QtCalendarImportPanels::runHolidaySheet(QList<HolidayCategory> &categories,
                                                                 const Calendar &calendar, qsizetype shown,
                                                                 QWidget *window)
{
    QDialog dialog(window);
    makeSheet(dialog, "ImportHolidaysTitle");
    auto *lists = new QListWidget;
    for (const HolidayCategory &category : categories)
        lists->addItem(category.name());
    auto *holidays = new QTreeWidget;
    holidays->setRootIsDecorated(false);
    holidays->setHeaderLabels({sheetText("HolidayDateColumn"), sheetText("HolidayTitleColumn")});
    holidays->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    // The holidays of the category chosen, in date order, ticked as kept,
    // from the calendar's first year at the top: a list may go back decades.
    const int firstYear = calendar.startDate().yearOfCommonEra();
    const auto show = [&] {
        // Filling the tree counts as changing its items; unblocked, the itemChanged handler would
        // write ticks into the very list being read here.
        const QSignalBlocker quiet(holidays);
        holidays->clear();
        const int row = lists->currentRow();
        if (row < 0)
            return;
        const QLocale locale;
        int firstOfYear = -1;
        for (const Holiday &holiday : categories[row].holidays(calendar)) {
            const CalendarDate &day = holiday.event.start;
            auto *item = new QTreeWidgetItem(
                holidays, {locale.toString(QDate(day.yearOfCommonEra(), day.monthOfYear(), day.dayOfMonth()),
                                           QLocale::ShortFormat),
                           holiday.event.title});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(0, holiday.import ? Qt::Checked : Qt::Unchecked);
            // Notes the first row in the start year or later: for a calendar from 2024 and
            // holidays of 2022, 2023 and 2024, row 2. With none that late it stays -1.
            if (firstOfYear < 0 && day.yearOfCommonEra() >= firstYear)
                firstOfYear = holidays->indexOfTopLevelItem(item);
        }
        // Once the sheet is laid out: before, the list has no height to
        // scroll in.
        QTimer::singleShot(0, holidays, [holidays, firstOfYear] {
            // The row is looked up when the timer fires, as the tree may have been refilled since.
            // Row -1 gives null, and the list stays unscrolled.
            if (QTreeWidgetItem *item = holidays->topLevelItem(firstOfYear))
                holidays->scrollToItem(item, QAbstractItemView::PositionAtTop);
        });
    };
    QObject::connect(lists, &QListWidget::currentRowChanged, &dialog, show);
    QObject::connect(holidays, &QTreeWidget::itemChanged, &dialog, [&](QTreeWidgetItem *item, int) {
        // Tree rows and the category's holidays share their order, so a row's index finds its
        // holiday. Sorting the tree would break this. The tick is stored at once and outlasts a
        // Cancel.
        QList<Holiday> &shown = categories[lists->currentRow()].holidays(calendar);
        shown[holidays->indexOfTopLevelItem(item)].import = item->checkState(0) == Qt::Checked;
    });

    // The tick buttons act on the holidays shown.
    auto *tickButtons = new QHBoxLayout;
    const std::pair<const char *, HolidayTicks> ticks[] = {
        {"HolidayTickAll", HolidayTicks::All},
        {"HolidayTickInsideCalendar", HolidayTicks::InsideCalendar},
        {"HolidayTickFromCalendarStart", HolidayTicks::FromCalendarStart},
        {"HolidayUntickAll", HolidayTicks::None},
    };
    for (const auto &[key, mode] : ticks) {
        auto *button = new QPushButton(sheetText(key));
        // A focused button in a dialog would otherwise take Return, which is to stay with the
        // default button.
        button->setAutoDefault(false);
        tickButtons->addWidget(button);
        // The mode is copied under its own name because C++17 lambdas cannot capture a structured
        // binding directly.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&, mode = mode] {
            if (lists->currentRow() < 0)
                return;
            HolidayCategory::selectHolidays(categories[lists->currentRow()].holidays(calendar), mode, calendar);
            // The ticks were changed in the list, not in the tree, so the tree is filled anew;
            // this also scrolls back to the calendar's first year.
            show();
        });
    }

    QDialogButtonBox *buttons = sheetButtons(dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *sides = new QHBoxLayout;
    sides->addWidget(lists, 1);
    sides->addWidget(holidays, 2);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(sides);
    layout->addLayout(tickButtons);
    layout->addWidget(buttons);
    // Comes after the connections, so that choosing the row also fills the tree. A row out of
    // range becomes the first: 7 among 5 categories gives 0.
    if (!categories.isEmpty())
        lists->setCurrentRow(int(shown >= 0 && shown < categories.size() ? shown : 0));
    dialog.resize(640, 420);
    // Without categories no row is current, and even OK returns nothing.
    if (dialog.exec() != QDialog::Accepted || lists->currentRow() < 0)
        return std::nullopt;
    return lists->currentRow();
}
