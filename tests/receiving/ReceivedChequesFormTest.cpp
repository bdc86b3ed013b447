// The received-cheques register as a person uses it: a cheque recorded
// through its boxes, three deposited with one list, one cleared and one
// returned through the move dialog.

#include "RegisterWindowTest.h"

#include "platform/db/SqlQuery.h"
#include "ui/kit/grid/DataGrid.h"
#include "ui/receiving/DepositListDialog.h"
#include "ui/receiving/ReceivedChequesWindow.h"
#include "ui/receiving/ReceivedMoveDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class ReceivedChequesFormTest : public RegisterWindowTest<ReceivedChequesWindow>
{
protected:
    void SetUp() override
    {
        RegisterWindowTest<ReceivedChequesWindow>::SetUp();
        exec(u"insert into bank (bank_code, bank_name) values (3, 'ملت'), (4, 'ملي');"
             u"insert into bank_acc (bank_acc, descr, acc_no, bank_code) values (10, 'جاري', '111', 3);"
             u"insert into received_cheque (id, drawer_name, bank_code, serial, amount, due_date, received_date) "
             u"values (1, 'رضا', 4, 'A1', 10000000, '14030610', '14030501'), "
             u"(2, 'مريم', 4, 'A2', 30000000, '14030710', '14030501')"_qs);
    }

    QString status(qint64 id)
    {
        SqlQuery query(DM->Connection());
        query.prepare(u"select status from received_cheque where id = :id"_qs);
        query.bindValue(u":id"_qs, id);
        return query.next() ? query.value(0).toString() : QString();
    }

    // Runs `action`, which opens a modal dialog of type `Dialog`, and acts on
    // the dialog with `act` once it shows; true when it showed.
    template <class Dialog>
    static bool onDialog(const std::function<void(Dialog *)> &act, const std::function<void()> &action)
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()); dialog && !shown) {
                shown = true;
                act(dialog);
            } else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
                preview->close();
            }
        });
        poll.start();
        action();
        poll.stop();
        return shown;
    }

    void move(ReceivedChequesWindow &window, qint64 id, const QString &moveName,
              const std::function<void(ReceivedMoveDialog *)> &fill = {})
    {
        ASSERT_TRUE(window.grid()->setCurrentKey(id));
        const bool shown = onDialog<ReceivedMoveDialog>(
            [&](ReceivedMoveDialog *dialog) {
                dialog->moveBox()->setCurrentIndex(dialog->moveBox()->findText(moveName));
                if (fill)
                    fill(dialog);
                QTest::mouseClick(dialog->findChild<QPushButton *>(u"okButton"_qs), Qt::LeftButton);
            },
            [&] { QTest::mouseClick(window.moveButton(), Qt::LeftButton); });
        EXPECT_TRUE(shown) << moveName.toStdString();
    }
};

TEST_F(ReceivedChequesFormTest, AChequeIsRecordedDepositedWithTwoOthersThenClearedOrReturned)
{
    ReceivedChequesWindow &window = open();
    command(u"insert"_qs);
    EXPECT_EQ(QApplication::focusWidget(), window.drawerEditor());
    EXPECT_EQ(window.receivedDateEditor()->text(), u"1403/05/12"_qs) << "received today";
    window.drawerEditor()->setText(u"شرکت نمونه"_qs);
    window.drawerIdEditor()->setText(u"0013542419"_qs);
    window.bankEditor()->setText(u"3"_qs);
    EXPECT_EQ(window.bankNameLabel()->text(), u"ملت"_qs);
    window.serialEditor()->setText(u"778899"_qs);
    window.sayadIdEditor()->setText(u"1111 2222 3333 4444"_qs);
    window.amountEditor()->setText(u"20000000"_qs);
    window.dueDateEditor()->setText(u"1403/06/20"_qs);
    window.colourBox()->setCurrentIndex(window.colourBox()->findData(u"orange"_qs));

    // Orange is worse than the yellow taken without a question: No keeps
    // the row open, Yes saves it with the user's word.
    MsgDlgTesting::setNextAnswer(mrNo);
    command(u"ctrl_s"_qs);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(window.mode(), u'i');
    MsgDlgTesting::setNextAnswer(mrYes);
    command(u"ctrl_s"_qs);
    EXPECT_EQ(shownTexts().size(), 1);
    ASSERT_EQ(window.mode(), u'g');
    SqlQuery saved(DM->Connection());
    saved.prepare(
        u"select sayad_id, drawer_id_type, colour_accepted_user, status from received_cheque where id = 3"_qs);
    ASSERT_TRUE(saved.next());
    EXPECT_EQ(saved.value(0).toString(), u"1111222233334444"_qs);
    EXPECT_EQ(saved.value(1).toString(), u"natural"_qs);
    EXPECT_EQ(saved.value(2).toString(), u"admin"_qs);
    EXPECT_EQ(saved.value(3).toString(), u"in_hand"_qs);
    EXPECT_TRUE(window.grid()->footerText().contains(u"60,000,000"_qs)) << window.grid()->footerText().toStdString();

    // Two chosen: their average due date, weighted by their amounts.
    window.grid()->setCurrentKey(1);
    const QModelIndex first = window.grid()->currentIndex();
    window.grid()->setCurrentKey(2);
    const QModelIndex second = window.grid()->currentIndex();
    for (const QModelIndex &row : {first, second})
        window.grid()->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // 10,000,000 on 1403/06/10 and 30,000,000 on 1403/07/10, 31 days on
    // (Shahrivar has 31): 23.25 days after the first, 1403/07/02.
    EXPECT_TRUE(window.averageLabel()->text().contains(u"1403/07/02"_qs))
        << window.averageLabel()->text().toStdString();

    // All three to the bank on one list.
    window.grid()->selectAll();
    const bool listed = onDialog<DepositListDialog>(
        [](DepositListDialog *dialog) {
            EXPECT_EQ(dialog->chequeTable()->rowCount(), 3);
            EXPECT_TRUE(dialog->totalLabel()->text().contains(u"60,000,000"_qs));
            dialog->dateEditor()->setText(u"1403/05/12"_qs);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"okButton"_qs), Qt::LeftButton);
        },
        [&] { QTest::mouseClick(window.depositButton(), Qt::LeftButton); });
    ASSERT_TRUE(listed);
    for (const qint64 id : {1, 2, 3})
        EXPECT_EQ(status(id), u"deposited"_qs) << id;
    EXPECT_EQ(DM->SelectValue(u"select count(*) from deposit_slip"_qs).toInt(), 1);

    // One cleared; one returned, which asks for the bank's reason first.
    move(window, 1, u"وصول"_qs);
    EXPECT_EQ(status(1), u"cleared"_qs);
    MsgDlgTesting::setNextAnswer(mrOk);
    move(window, 2, u"برگشت از بانک"_qs, [](ReceivedMoveDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"okButton"_qs), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible()) << "refused without a reason";
        dialog->returnReasonEditor()->setText(u"کسر موجودي"_qs);
    });
    EXPECT_EQ(status(2), u"returned"_qs);
    // A cleared cheque has no move left, and a moved one stays.
    ASSERT_TRUE(window.grid()->setCurrentKey(1));
    onDialog<ReceivedMoveDialog>(
        [](ReceivedMoveDialog *dialog) {
            EXPECT_EQ(dialog->moveBox()->count(), 0);
            dialog->reject();
        },
        [&] { QTest::mouseClick(window.moveButton(), Qt::LeftButton); });
    MsgDlgTesting::setNextAnswer(mrOk);
    command(u"ctrl_delete"_qs);
    EXPECT_EQ(status(1), u"cleared"_qs);

    // Narrowed to one state, the list shows and prints those cheques alone.
    window.statusFilterBox()->setCurrentIndex(window.statusFilterBox()->findData(u"returned"_qs));
    EXPECT_EQ(window.grid()->model()->rowCount(), 1);
    EXPECT_TRUE(window.grid()->footerText().contains(u"30,000,000"_qs)) << window.grid()->footerText().toStdString();
    EXPECT_TRUE(opensPreview([&] { command(u"ctrl_p"_qs); }));
}

} // namespace
