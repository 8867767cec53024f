#pragma once
// Scripted dialogs for window tests: answers are queued beforehand and every
// call is logged. A question nobody scripted is answered No (Cancel where it
// can be called off), a dialog Cancel.
#include <QDialog>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "app/dialogs.h"

namespace qht {

class FakeDialogs : public Dialogs {
 public:
  struct Call {
    QString what;  // "Uzenet", "MessageWithDetails", "PlainMessage", "ConfirmDelete", "OpenFileName", ...
    QString title;
    QString text;
    char kind = 0;
    QString details;  // what an error box keeps behind its details button
  };

  std::deque<bool> yes_answers;  // for Uzenet questions ('K') and ConfirmDelete
  std::deque<Answer> answers;    // for AskYesNoCancel
  std::deque<QString> file_names;  // an empty name answers Cancel
  std::deque<std::optional<QFont>> fonts;
  std::deque<std::optional<QColor>> colors;
  std::deque<std::optional<int>> item_choices;
  // For a dialog of the program's own: each answer fills the dialog as the
  // user would and says whether it was accepted.
  std::deque<std::function<bool(QDialog&)>> dialog_answers;
  std::vector<Call> calls;

  bool Uzenet(const QString& title, const QString& text, char kind) override {
    calls.push_back({QStringLiteral("Uzenet"), title, text, kind});
    // Only a question takes an answer; the OK boxes leave the queue alone.
    return kind == 'K' && Next(yes_answers, false);
  }
  void MessageWithDetails(const QString& title, const QString& text, const QString& details, char kind) override {
    calls.push_back({QStringLiteral("MessageWithDetails"), title, text, kind, details});
  }
  void PlainMessage(const QString& text) override { calls.push_back({QStringLiteral("PlainMessage"), {}, text}); }
  bool ConfirmDelete(const QString& text) override {
    calls.push_back({QStringLiteral("ConfirmDelete"), QStringLiteral("Kérdés"), text});
    return Next(yes_answers, false);
  }
  Answer AskYesNoCancel(const QString& title, const QString& text) override {
    calls.push_back({QStringLiteral("AskYesNoCancel"), title, text});
    return Next(answers, Answer::Cancel);
  }
  std::optional<QString> OpenFileName(const FileDialogRequest& request) override {
    return FileName(QStringLiteral("OpenFileName"), request);
  }
  std::optional<QString> SaveFileName(const FileDialogRequest& request) override {
    return FileName(QStringLiteral("SaveFileName"), request);
  }
  std::optional<QString> OpenPictureName(const FileDialogRequest& request) override {
    return FileName(QStringLiteral("OpenPictureName"), request);
  }
  std::optional<QFont> ChooseFont(const QFont&) override {
    calls.push_back({QStringLiteral("ChooseFont")});
    return Next(fonts, std::optional<QFont>());
  }
  std::optional<QColor> ChooseColor(const QColor&) override {
    calls.push_back({QStringLiteral("ChooseColor")});
    return Next(colors, std::optional<QColor>());
  }
  std::optional<int> ChooseItem(const QString& title, const QString& label, const QStringList& items) override {
    calls.push_back({QStringLiteral("ChooseItem"), title, label + QLatin1Char('\r') + items.join(QLatin1Char('\r'))});
    return Next(item_choices, std::optional<int>());
  }
  bool Run(QDialog& dialog) override {
    calls.push_back({QStringLiteral("Run"), dialog.windowTitle()});
    const auto answer = Next(dialog_answers, std::function<bool(QDialog&)>());
    return answer && answer(dialog);
  }

  // The request of the latest file dialog, so tests can check its title and filter.
  FileDialogRequest last_file_request;

 private:
  template <typename T>
  static T Next(std::deque<T>& queue, T unanswered) {
    if (queue.empty()) return unanswered;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
  }

  std::optional<QString> FileName(const QString& what, const FileDialogRequest& request) {
    calls.push_back({what, request.title, request.folder});
    last_file_request = request;
    const QString name = Next(file_names, QString());
    if (name.isEmpty()) return std::nullopt;
    return name;
  }
};

}  // namespace qht
