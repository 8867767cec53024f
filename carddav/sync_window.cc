/*
 * Provides the account dialog and the controller that runs CardDAV syncs for the open register.
 * TSzinkronForm collects address, user, password and schedule, and will not close without the
 * first three. CardDavSync starts syncs from the menu, from the start-up flag and from its timer.
 * Each path requires T1 in browse state and no sync already running. It builds the account from
 * the saved sync state plus a session or keyring password, then calls SyncWithServer with
 * callbacks for progress, deletion approval and address-book choice.
 */
#include "carddav/sync_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/database_set.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "carddav/password_store.h"
#include "tables/db_error.h"

namespace qht {
namespace {

// Joins with '\r', the line break the other messages passed to Uzenet use as well.
QString Lines(const std::vector<std::string>& lines) {
  QStringList shown;
  for (const std::string& line : lines) shown << QString::fromStdString(line);
  return shown.join(QLatin1Char('\r'));
}

}  // namespace

TSzinkronForm::TSzinkronForm(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Szinkronizálás CardDAV-címjegyzékkel"));
  CimEdit = new QLineEdit(this);
  CimEdit->setPlaceholderText(QStringLiteral("https://szerver.hu/ vagy a címjegyzék címe"));
  CimEdit->setMinimumWidth(360);
  FelhasznaloEdit = new QLineEdit(this);
  JelszoEdit = new QLineEdit(this);
  JelszoEdit->setEchoMode(QLineEdit::Password);
  InditaskorCheck = new QCheckBox(QStringLiteral("Szinkronizálás a program indulásakor"), this);
  PercSpin = new QSpinBox(this);
  // Same bounds as ReadSyncSchedule accepts, so any value it returns fits the spin box. At 0 the
  // special value text shows instead of a number.
  PercSpin->setRange(0, kMostScheduleMinutes);
  PercSpin->setSpecialValueText(QStringLiteral("soha"));
  PercSpin->setSuffix(QStringLiteral(" percenként"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Szerver címe:"), CimEdit);
  form->addRow(QStringLiteral("&Felhasználónév:"), FelhasznaloEdit);
  form->addRow(QStringLiteral("&Jelszó:"), JelszoEdit);
  form->addRow(QString(), InditaskorCheck);
  form->addRow(QStringLiteral("&Magától:"), PercSpin);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Szinkronizálás"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TSzinkronForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TSzinkronForm::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("A jelszót a program az asztali kulcstartóban őrzi; ahol az nem fut, "
                                              "minden indítás után egyszer megkérdezi, és fájlba sosem írja."),
                               this));
  // The label just added is the last item. Word wrap is set through its property so the long text
  // breaks inside the dialog.
  layout->itemAt(layout->count() - 1)->widget()->setProperty("wordWrap", true);
  layout->addWidget(buttons);
}

void TSzinkronForm::SetValues(const QString& url, const QString& user, const QString& password,
                              const SyncSchedule& schedule) {
  CimEdit->setText(url);
  FelhasznaloEdit->setText(user);
  JelszoEdit->setText(password);
  InditaskorCheck->setChecked(schedule.at_start);
  PercSpin->setValue(schedule.minutes);
}

// Address and user are trimmed, while the password is taken as typed, keeping any surrounding
// spaces.
QString TSzinkronForm::Url() const { return CimEdit->text().trimmed(); }
QString TSzinkronForm::User() const { return FelhasznaloEdit->text().trimmed(); }
QString TSzinkronForm::Password() const { return JelszoEdit->text(); }
SyncSchedule TSzinkronForm::Schedule() const { return {InditaskorCheck->isChecked(), PercSpin->value()}; }

void TSzinkronForm::accept() {
  // Because of the trimming, an address or user of only spaces counts as empty. The dialog stays
  // open after the warning.
  if (Url().isEmpty() || User().isEmpty() || Password().isEmpty()) {
    dialogs_.Uzenet(QStringLiteral("Figyelem"),
                    QStringLiteral("Adja meg a szerver címét, a felhasználónevet és a jelszót!"), 'F');
    return;
  }
  QDialog::accept();
}

CardDavSync::CardDavSync(ProgramState& state, QWidget* window) : QObject(window), state_(state), window_(window) {
  // Each timeout runs a quiet sync. Only StartSchedule starts or stops the timer.
  connect(&timer_, &QTimer::timeout, this, &CardDavSync::QuietSync);
}

// Syncs start only while T1 is open in browse state, not in the middle of an edit or insert.
bool CardDavSync::Browsing() const {
  const TQhTable& t1 = state_.tables.T1;
  return t1.Active() && t1.State() == TDataSetState::dsBrowse;
}

// Returns an empty address and user when no database is open or its state file cannot be read;
// QuietSync then does nothing. A password kept for this run wins over the keyring lookup.
ServerAccount CardDavSync::RememberedAccount() const {
  ServerAccount account;
  if (state_.database_path.empty()) return account;
  SyncAccount remembered;
  try {
    remembered = LoadSyncState(SyncStatePath(BasePath(state_.database_path))).account;
  } catch (const EDatabaseError&) {
    return account;
  }
  account.url = QUrl(QString::fromStdString(remembered.server));
  account.user = QString::fromStdString(remembered.user);
  if (session_password_) account.password = *session_password_;
  else if (auto password = LookUpPassword(remembered.server, remembered.user)) account.password = QString::fromStdString(*password);
  return account;
}

// The schedule is saved and the timer restarted before syncing, so a failed sync still keeps the
// new schedule; cancelling the dialog saves nothing.
void CardDavSync::SzinkronizalasClick() {
  if (!Browsing() || running_) return;
  const ServerAccount remembered = RememberedAccount();
  TSzinkronForm dialog(state_.dialogs, window_);
  dialog.SetValues(remembered.url.toString(), remembered.user, remembered.password,
                   ReadSyncSchedule(state_.settings_file));
  if (!state_.dialogs.Run(dialog)) return;
  WriteSyncSchedule(state_.settings_file, dialog.Schedule());
  StartSchedule();
  // Not quiet: the summary and every SyncError message are shown.
  Synchronize({QUrl(dialog.Url()), dialog.User(), dialog.Password()}, false);
}

void CardDavSync::ProgramStarted() {
  StartSchedule();
  // A zero-delay single shot runs the sync from the event loop after ProgramStarted returns, not
  // inside it.
  if (ReadSyncSchedule(state_.settings_file).at_start) QTimer::singleShot(0, this, &CardDavSync::QuietSync);
}

void CardDavSync::StartSchedule() {
  const SyncSchedule schedule = ReadSyncSchedule(state_.settings_file);
  timer_.stop();
  // Minutes to milliseconds: 15 gives 900000, and the most, 1440, gives 86400000, which fits an
  // int.
  if (schedule.minutes > 0) timer_.start(schedule.minutes * 60 * 1000);
}

void CardDavSync::QuietSync() {
  if (!Browsing() || running_) return;
  const ServerAccount account = RememberedAccount();
  // With no remembered account, a quiet sync has nothing to connect to.
  if (account.url.isEmpty() || account.user.isEmpty()) return;
  if (account.password.isEmpty()) {
    SzinkronizalasClick();  // the password is needed: that needs the user
    return;
  }
  Synchronize(account, true);
}

void CardDavSync::Synchronize(ServerAccount account, bool quiet) {
  running_ = true;
  TQhTable& t1 = state_.tables.T1;
  // The current contact's Azon is kept as text so the cursor can be put back on it afterwards.
  const std::string current = t1.IsEmpty() ? std::string() : t1.FieldByName("Azon").AsString();
  const SyncTables sync_tables{state_.tables, state_.database_path, SyncStatePath(BasePath(state_.database_path))};
  QProgressDialog progress(QStringLiteral("Szinkronizálás..."), QString(), 0, 0, window_);
  progress.setWindowModality(Qt::WindowModal);
  // A quiet sync shows progress only when it runs past two seconds; a manual one shows it at once.
  progress.setMinimumDuration(quiet ? 2000 : 0);
  ServerSyncRequest request;
  // The range is set on each report because the total is known only during the sync. A 0..0 range
  // shows a busy indicator until then.
  request.questions.progress = [&progress](int done, int total) {
    progress.setMaximum(total);
    progress.setValue(done);
  };
  // The answer to this yes/no question decides whether the deletions go ahead.
  request.questions.allow_deletions = [this](int on_desk, int on_server) {
    return state_.dialogs.Uzenet(
        QStringLiteral("Kérdés"),
        QStringLiteral("A szinkronizálás %1 névjegyet törölne a nyilvántartásból és %2 névjegyet a "
                       "szerverről.\rFolytatja?")
            .arg(on_desk)
            .arg(on_server),
        'K');
  };
  // A book without a display name is listed by its URL. Cancelling the choice yields -1.
  request.choose_address_book = [this](const std::vector<FoundAddressBook>& found) {
    QStringList names;
    for (const FoundAddressBook& book : found)
      names << (book.name.isEmpty() ? book.url.toString() : QStringLiteral("%1 (%2)").arg(book.name, book.url.toString()));
    return state_.dialogs
        .ChooseItem(QStringLiteral("Címjegyzék"), QStringLiteral("Melyik címjegyzékkel szinkronizáljon?"), names)
        .value_or(-1);
  };
  // Loops only to retry after a certificate is accepted. Every other outcome leaves through the
  // break.
  for (;;) {
    request.account = account;
    try {
      const ServerSyncResult result = SyncWithServer(sync_tables, request);
      // The password is stored only after a successful sync. If the keyring refuses it, it is kept
      // in session_password_ for this run.
      if (!StorePassword(account.url.toString().toStdString(), account.user.toStdString(),
                         account.password.toStdString()))
        session_password_ = account.password;
      // A quiet sync reports only when there were conflicts.
      if (!quiet || result.summary.conflicts > 0)
        state_.dialogs.Uzenet(QStringLiteral("Szinkronizálás"), Lines(SummaryLines(result.summary)), 'I');
    } catch (const CertificateError& error) {
      if (state_.dialogs.Uzenet(
              QStringLiteral("Kérdés"),
              QString::fromStdString(error.what()) +
                  QStringLiteral("\rCsak akkor fogadja el, ha biztos benne, hogy ez a szerver saját tanúsítványa."
                                 "\rElfogadja ezt a tanúsítványt?"),
              'K')) {
        // The retry carries the accepted fingerprint. Refusing falls through to the break.
        account.trusted_certificate = error.fingerprint();
        continue;
      }
    } catch (const SyncStopped& stopped) {
      state_.dialogs.Uzenet(QStringLiteral("Információ"), QString::fromStdString(stopped.what()), 'I');
    } catch (const SyncError& error) {
      // Quiet syncs stay silent when the server is unreachable, so a timed sync while offline does
      // not interrupt the user.
      if (!quiet || error.kind() != SyncError::Kind::kUnreachable)
        state_.dialogs.Uzenet(QStringLiteral("Hiba"), QString::fromStdString(error.what()), 'H');
    } catch (const EDatabaseError& error) {
      ShowFileError(state_.dialogs, state_.database_path, error.Message());
    }
    break;
  }
  // Only when a contact was current before and T1 is still open.
  if (!current.empty() && t1.Active()) t1.Locate("Azon", current, 0);
  running_ = false;
  // Emitted after every attempt, including failed and refused ones.
  emit ContactsChanged();
}

}  // namespace qht
