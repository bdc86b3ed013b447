// The due cheques told to the desktop: what the notification says and offers,
// the click that comes back only from our own notification, a desktop
// without the service, and the once-a-day reminder. The notification service
// is a stand-in on a private bus.

#include "NotificationsStandIn.h"
#include "PrivateBus.h"
#include "TestDatabaseFolder.h"

#include "accounts/DueCheques.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DueReminder.h"
#include "platform/db/SqlDatabase.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

namespace {

// 1403/05/12; the week runs to 1403/05/18.
const QDate kToday(2024, 8, 2);

// What the program makes of the due cheques of a day.
std::optional<DesktopNotice> NoticeOf(const DueFlow &flow, bool offerDueList = true)
{
    return DueChequesNotice(flow.total.inCount + flow.total.outCount, DueNotice(flow), offerDueList);
}

class DueNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (PrivateBus::DaemonProgram().isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "dbus-daemon is not installed (Debian package dbus-daemon)";
            std::printf("[  SKIPPED ] dbus-daemon is not installed: apt-get install dbus-daemon\n");
            GTEST_SKIP();
        }
        m_bus = std::make_unique<PrivateBus>();
        ASSERT_TRUE(m_bus->isRunning()) << m_bus->failure().toStdString();
        // Names of their own in each case: a name is the process's for as long
        // as a connection object holds it.
        static int run = 0;
        ++run;
        m_serviceName = u"service-"_qs + QString::number(run);
        m_programName = u"program-"_qs + QString::number(run);
        m_serviceBus = std::make_unique<QDBusConnection>(m_bus->connect(m_serviceName));
        m_programBus = std::make_unique<QDBusConnection>(m_bus->connect(m_programName));
        ASSERT_TRUE(m_serviceBus->isConnected());
        ASSERT_TRUE(m_programBus->isConnected());
    }

    void TearDown() override
    {
        m_service.reset();
        m_serviceBus.reset();
        m_programBus.reset();
        if (m_bus) {
            QDBusConnection::disconnectFromBus(m_serviceName);
            QDBusConnection::disconnectFromBus(m_programName);
        }
    }

    NotificationsStandIn &publishService()
    {
        m_service = std::make_unique<NotificationsStandIn>(*m_serviceBus);
        EXPECT_TRUE(m_service->publish());
        return *m_service;
    }

    // Sends `notice` and waits for the service's answer; the id it gave.
    static uint sendAndWait(DesktopNotifier &notifier, const DesktopNotice &notice)
    {
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);
        notifier.send(notice);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() || !notShown.isEmpty(); }, 20000));
        EXPECT_EQ(notShown.size(), 0);
        return shown.isEmpty() ? 0 : shown.first().first().toUInt();
    }

    std::unique_ptr<PrivateBus> m_bus;
    QString m_serviceName;
    QString m_programName;
    std::unique_ptr<QDBusConnection> m_serviceBus;
    std::unique_ptr<QDBusConnection> m_programBus;
    std::unique_ptr<NotificationsStandIn> m_service;
};

TEST_F(DueNotificationTest, TellsTheCountAndTotalOfTheDueChequesAndOffersTheDueList)
{
    TestDatabaseFolder folder;
    ASSERT_TRUE(folder.isValid());
    SqlDatabase database;
    folder.open(database);
    // Due in the week: i1 and i2 to pay, 1 and 2 to collect. A voided
    // cheque, one after the week and a cleared one are not.
    database.execute(
        u"insert into bank (bank_code, bank_name) values (1, 'ملت'), (2, 'ملي');"
        u"insert into cheque_book (id, perfix, chq_no, chq_date, with_date, amount, vajh, bank_id, status) values "
        u"('i1', 'ب', '1', '14030512', 1, 2000, 'امروز', 1, null),"
        u"('i2', '', '2', '14030514', 1, 30000, 'تحويلي', 2, 'delivered'),"
        u"('i3', '', '3', '14030514', 1, 5000000, 'باطل', 1, 'voided'),"
        u"('i4', '', '4', '14030519', 1, 400, 'پس از هفته', 1, null);"
        u"insert into received_cheque (id, drawer_name, bank_code, serial, amount, with_date, due_date, "
        u"received_date, status) values "
        u"(1, 'مشتري 1', 2, 'S1', 7000, 1, '14030512', '14030501', 'in_hand'),"
        u"(2, 'مشتري 2', 2, 'S2', 50000, 1, '14030514', '14030501', 'deposited'),"
        u"(3, 'مشتري 3', 2, 'S3', 600000, 1, '14030514', '14030501', 'cleared')"_qs);

    NotificationsStandIn &service = publishService();
    DesktopNotifier notifier(*m_programBus);
    const std::optional<DesktopNotice> notice = NoticeOf(ReadDueFlow(database, kToday));
    ASSERT_TRUE(notice.has_value());
    const uint id = sendAndWait(notifier, *notice);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(notifier.shownId(), id);

    ASSERT_EQ(service.calls.size(), 1);
    const NotificationsStandIn::Call &call = service.calls.first();
    EXPECT_EQ(call.appName, u"چک دلوان"_qs);
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.appIcon, u"delvan-cheque"_qs);
    EXPECT_EQ(call.summary, u"چک هاي سررسيد"_qs);
    // Begun with the right-to-left mark, so that a service laid out left to
    // right still reads it from the right, though it begins with a number.
    EXPECT_EQ(call.body,
              QChar(0x200F)
                  + u"2 چک پرداختني به مبلغ 32,000 ريال و 2 چک دريافتني به مبلغ 57,000 ريال "
                    u"از 1403/05/12 تا 1403/05/18 سررسيد مي شود."_qs);
    EXPECT_EQ(call.actions,
              (QStringList{u"default"_qs, u"نمايش چک هاي سررسيد"_qs, u"open-due-list"_qs, u"نمايش چک هاي سررسيد"_qs}));
    EXPECT_EQ(call.hints.keys(), (QStringList{u"desktop-entry"_qs, u"urgency"_qs}));
    EXPECT_EQ(call.hints.value(u"desktop-entry"_qs), QVariant(u"ir.delvantarsim.Cheque"_qs));
    // A byte, as the protocol has it; a service may refuse another type.
    EXPECT_STREQ(call.hints.value(u"urgency"_qs).metaType().name(), QMetaType::fromType<uchar>().name());
    EXPECT_EQ(call.hints.value(u"urgency"_qs).value<uchar>(), 1);
    EXPECT_EQ(call.expireTimeout, -1);

    // A user who may not open the due list is told, with nothing to press.
    const std::optional<DesktopNotice> unoffered = NoticeOf(ReadDueFlow(database, kToday), false);
    ASSERT_TRUE(unoffered.has_value());
    EXPECT_EQ(unoffered->body, call.body);
    EXPECT_TRUE(unoffered->actions.isEmpty());

    // Nothing falls due: nothing to tell.
    EXPECT_FALSE(NoticeOf(ReadDueFlow(database, QDate(2026, 1, 1))).has_value());
}

TEST_F(DueNotificationTest, OnlyItsOwnNotificationsActionsComeBack)
{
    NotificationsStandIn &service = publishService();
    DesktopNotifier notifier(*m_programBus);
    const uint id = sendAndWait(notifier, *DueChequesNotice(1, u"1 چک"_qs, true));
    ASSERT_NE(id, 0u);
    QSignalSpy invoked(&notifier, &DesktopNotifier::actionInvoked);

    // Another program's notification is pressed first; the service's signals
    // come in the order it sent them, so once ours has come the other's has
    // been passed over.
    service.invokeAction(id + 1, u"default"_qs);
    service.invokeAction(id, u"open-due-list"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !invoked.isEmpty(); }, 20000));
    service.invokeAction(id, u"default"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return invoked.size() >= 2; }, 20000));
    EXPECT_EQ(invoked.size(), 2);
    EXPECT_EQ(invoked.at(0).first().toString(), u"open-due-list"_qs);
    EXPECT_EQ(invoked.at(1).first().toString(), u"default"_qs);

    // Closed, it is gone: a late press of it is nobody's.
    service.close(id + 1);
    service.close(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.shownId() == 0; }, 20000));
    const uint next = sendAndWait(notifier, *DueChequesNotice(1, u"1 چک"_qs, true));
    ASSERT_NE(next, 0u);
    ASSERT_NE(next, id);
    service.invokeAction(id, u"default"_qs);
    service.invokeAction(next, u"default"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return invoked.size() >= 3; }, 20000));
    EXPECT_EQ(invoked.size(), 3);
}

TEST_F(DueNotificationTest, ANewDaysNoticeTakesThePlaceOfTheOneStillShown)
{
    NotificationsStandIn &service = publishService();
    DesktopNotifier notifier(*m_programBus);
    const uint first = sendAndWait(notifier, *DueChequesNotice(1, u"1 چک"_qs, true));
    const uint second = sendAndWait(notifier, *DueChequesNotice(2, u"2 چک"_qs, true));
    EXPECT_EQ(second, first);
    // Once closed, the next one is a notification of its own.
    service.close(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.shownId() == 0; }, 20000));
    sendAndWait(notifier, *DueChequesNotice(3, u"3 چک"_qs, true));
    ASSERT_EQ(service.calls.size(), 3);
    EXPECT_EQ(service.calls[0].replacesId, 0u);
    EXPECT_EQ(service.calls[1].replacesId, first);
    EXPECT_EQ(service.calls[2].replacesId, 0u);
}

TEST_F(DueNotificationTest, ADesktopWithoutTheServiceOrWithoutABusShowsNothingAndGoesOn)
{
    const DesktopNotice notice = *DueChequesNotice(1, u"1 چک"_qs, true);
    // The bus answers that no one has the service's name.
    {
        DesktopNotifier notifier(*m_programBus);
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);
        notifier.send(notice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notShown.isEmpty(); }, 20000));
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(notifier.shownId(), 0u);
    }
    // No bus at all: a socket no daemon listens on.
    {
        const QString name = m_programName + u"-nowhere"_qs;
        {
            const QDBusConnection nowhere = QDBusConnection::connectToBus(
                u"unix:path="_qs + QDir::tempPath() + u"/cheque-test-no-bus-here"_qs, name);
            ASSERT_FALSE(nowhere.isConnected());
            DesktopNotifier notifier(nowhere);
            QSignalSpy shown(&notifier, &DesktopNotifier::shown);
            QSignalSpy notShown(&notifier, &DesktopNotifier::notShown);
            notifier.send(notice);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !notShown.isEmpty(); }, 20000));
            EXPECT_TRUE(shown.isEmpty());
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

TEST(DueReminderTest, TellsAfterTheLoginThenOnTheFirstLookOfEachNewDay)
{
    const QDate day(2024, 8, 2);
    const struct
    {
        const char *what;
        QList<QDate> looks;
        QList<bool> told;
    } cases[] = {
        {"the login", {day}, {true}},
        {"later the same day", {day, day, day}, {true, false, false}},
        {"the next day, once", {day, day, day.addDays(1), day.addDays(1)}, {true, false, true, false}},
        {"the program left open over a weekend", {day, day.addDays(3)}, {true, true}},
        {"the clock put back a day", {day, day.addDays(-1), day.addDays(-1)}, {true, true, false}},
        {"the day back again", {day, day.addDays(1), day}, {true, true, true}},
        {"no date", {QDate(), day, QDate()}, {false, true, false}},
    };
    for (const auto &c : cases) {
        DueReminder reminder;
        QList<bool> told;
        for (const QDate &look : c.looks)
            told.append(reminder.takeTurn(look));
        EXPECT_EQ(told, c.told) << c.what;
    }
}

} // namespace
