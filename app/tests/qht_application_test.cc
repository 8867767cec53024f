/*
 * Checks that QhtApplication catches an exception thrown by an event handler or a timer and shows
 * it as one error box through the dialogs given to ShowErrorsThrough. Event processing must carry
 * on afterwards. The fixture routes errors to a FakeDialogs for its lifetime and detaches it in
 * its destructor. FailingHandler throws an engine error on one user event type and counts the
 * other. Each expected box holds a fixed Hungarian sentence, with the error's own text only as the
 * details.
 */
#include "app/qht_application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/fake_dialogs.h"
#include "tables/application_error.h"
#include "tables/db_error.h"

namespace qht {
namespace {

// Two custom types past QEvent::User, so no event Qt sends is mistaken for them.
const QEvent::Type kFailingEvent = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type kPlainEvent = static_cast<QEvent::Type>(QEvent::User + 2);

// The engine words its errors in Windows-1250: "Név" holds the byte E9.
const char kEngineMessage[] = "T1: Field 'N\xE9v' not found";

class FailingHandler : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == kFailingEvent) throw EDatabaseError(kEngineMessage);
    if (event->type() == kPlainEvent) {
      ++handled;
      return true;
    }
    // Other events go to QObject, so the handler otherwise behaves like a plain object.
    return QObject::event(event);
  }
  int handled = 0;
};

const QString kSentence = QStringLiteral("A művelet nem sikerült: a program egyik táblája hibát jelzett.");

class ApplicationErrorTest : public testing::Test {
 protected:
  // The Hungarian sentence, and only behind the box's details the error's own words.
  void ExpectErrorMessage(std::size_t call, const QString& details) {
    ASSERT_LT(call, dialogs_.calls.size());
    EXPECT_EQ(dialogs_.calls[call].what, QStringLiteral("MessageWithDetails"));
    EXPECT_EQ(dialogs_.calls[call].title, QStringLiteral("Hiba"));
    EXPECT_EQ(dialogs_.calls[call].text, kSentence);
    EXPECT_EQ(dialogs_.calls[call].details, details);
    EXPECT_EQ(dialogs_.calls[call].kind, 'H');
  }
  void ExpectOneErrorMessage(const QString& details) {
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    ExpectErrorMessage(0, details);
  }

  ApplicationErrorTest() { Application().ShowErrorsThrough(&dialogs_); }
  ~ApplicationErrorTest() override { Application().ShowErrorsThrough(nullptr); }
  // Relies on the test main having made a QhtApplication; the first test checks that it did.
  static QhtApplication& Application() { return *static_cast<QhtApplication*>(QCoreApplication::instance()); }

  FakeDialogs dialogs_;
  FailingHandler handler_;
};

TEST_F(ApplicationErrorTest, TheApplicationIsTheErrorDisplayingOne) {
  EXPECT_NE(dynamic_cast<QhtApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(ApplicationErrorTest, AnEngineErrorOfAHandlerIsShownAndTheProgramGoesOn) {
  QEvent failing(kFailingEvent);
  // The throw must not leave sendEvent: it is shown and stops there.
  EXPECT_NO_THROW(QCoreApplication::sendEvent(&handler_, &failing));
  // The details expect the engine's byte converted into a readable "Név".
  ExpectOneErrorMessage(QStringLiteral("T1: Field 'Név' not found"));
  QCoreApplication::postEvent(&handler_, new QEvent(kPlainEvent));
  // A posted event handled afterwards shows that dispatching still works.
  QCoreApplication::sendPostedEvents(&handler_);
  EXPECT_EQ(handler_.handled, 1);
}

TEST_F(ApplicationErrorTest, AnErrorInsideTheEventLoopLeavesTheLoopRunning) {
  QCoreApplication::postEvent(&handler_, new QEvent(kFailingEvent));
  QCoreApplication::postEvent(&handler_, new QEvent(kPlainEvent));
  // A standard exception from a timer's work is shown the same way, with its what() text as the
  // details.
  QTimer::singleShot(0, &handler_, [] { throw std::runtime_error("A timer's work failed"); });
  bool loop_went_on = false;
  QTimer::singleShot(1, &handler_, [&] { loop_went_on = true; });
  // qWaitFor spins the event loop for up to 5000 ms; the 1 ms timer firing shows that the loop
  // survived both throws.
  ASSERT_TRUE(QTest::qWaitFor([&] { return loop_went_on; }, 5000));
  EXPECT_EQ(handler_.handled, 1);
  ASSERT_EQ(dialogs_.calls.size(), 2u);
  // The box of the posted event is expected before the box of the zero-delay timer.
  ExpectErrorMessage(0, QStringLiteral("T1: Field 'Név' not found"));
  ExpectErrorMessage(1, QStringLiteral("A timer's work failed"));
}

TEST_F(ApplicationErrorTest, AnErrorNoCallerCanReceiveIsShownTheSameWay) {
  // Called directly, with no event being handled, and still shown through the same dialogs.
  HandleApplicationError(EDatabaseError(kEngineMessage));
  ExpectOneErrorMessage(QStringLiteral("T1: Field 'Név' not found"));
}

}  // namespace
}  // namespace qht
