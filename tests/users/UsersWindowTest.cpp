// The users window as the administrator uses it: the list with roles and
// states, a user added through its dialog, a role chosen, a user disabled
// and enabled again, and the refusals the rules give shown with nothing
// changed.

#include "RegisterWindowTest.h"

#include "ui/users/UserAccountDialog.h"
#include "ui/users/UsersWindow.h"
#include "users/Login.h"
#include "users/UserAccounts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Messages collect in m_plainMessages. takePlainMessages returns them and empties the list, so
// each check sees only what was told since the last take.
class UsersWindowTest : public RegisterWindowTest<UsersWindow>
{
protected:
    QStringList takePlainMessages() { return std::exchange(m_plainMessages, {}); }
    // Each row's cells are joined with " | ", and every cell must have an item.
    QStringList shownRows(const UsersWindow &window)
    {
        QStringList rows;
        for (int row = 0; row < window.table()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < window.table()->columnCount(); ++column)
                cells.append(window.table()->item(row, column)->text());
            rows.append(cells.join(u" | "_qs));
        }
        return rows;
    }
    void choose(UsersWindow &window, const QString &name)
    {
        for (int row = 0; row < window.table()->rowCount(); ++row) {
            if (window.table()->item(row, 0)->text() == name)
                window.table()->setCurrentCell(row, 0);
        }
        // If no row's first cell matched the name, the chosen user differs and the assertion ends
        // this helper.
        ASSERT_EQ(window.chosenUser(), name);
    }
    void chooseRole(UsersWindow &window, UserRole role)
    {
        // A role missing from the box gives index -1, which clears the choice.
        window.roleBox()->setCurrentIndex(window.roleBox()->findData(int(role)));
    }
};

TEST_F(UsersWindowTest, TheAdministratorAddsAUserGivesHimARoleAndDisablesHim)
{
    UsersWindow &window = open();
    EXPECT_EQ(shownRows(window), QStringList{u"admin | مدير | فعال"_qs});

    // The dialog as a person fills it: a repetition that differs is told
    // and the dialog stays, mended it adds the user.
    QStringList told;
    // AddUserClick blocks in the modal dialog, so the filling is queued to run once that dialog's
    // event loop is turning.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<UserAccountDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->nameBox()->setText(u"رضا"_qs);
        dialog->roleBox()->setCurrentIndex(dialog->roleBox()->findData(int(UserRole::Signer)));
        dialog->passwordBox()->setText(u"secret"_qs);
        dialog->repeatBox()->setText(u"secreT"_qs);
        dialog->okButton()->click();
        // After the first click, only the mismatch message is expected, and the dialog must stay
        // open.
        told = takePlainMessages();
        EXPECT_TRUE(dialog->isVisible());
        dialog->repeatBox()->setText(u"secret"_qs);
        dialog->okButton()->click();
    });
    window.AddUserClick();
    EXPECT_EQ(told, QStringList{u"رمز عبور جديد و تكرار آن برابر نيست"_qs});
    EXPECT_EQ(shownRows(window), (QStringList{u"admin | مدير | فعال"_qs, u"رضا | امضاکننده | فعال"_qs}));
    // The added user becomes the chosen row, so the role and disable buttons below act on him.
    EXPECT_EQ(window.chosenUser(), u"رضا"_qs);
    EXPECT_TRUE(CheckLogin(DM->Connection(), u"رضا"_qs, u"secret"_qs));

    chooseRole(window, UserRole::Clerk);
    window.ChooseRoleClick();
    window.disableButton()->click();
    EXPECT_EQ(shownRows(window).last(), u"رضا | کارمند | غيرفعال"_qs);
    EXPECT_EQ(window.disableButton()->text(), u"فعال کردن"_qs);
    window.disableButton()->click();
    EXPECT_EQ(shownRows(window).last(), u"رضا | کارمند | فعال"_qs);
}

TEST_F(UsersWindowTest, TheLastAdministratorIsRefusedWithTheReasonAndStaysAsHeWas)
{
    UsersWindow &window = open();
    choose(window, u"admin"_qs);
    window.disableButton()->click();
    chooseRole(window, UserRole::Signer);
    // Both the disable and the role change are refused, each with its own message, in that order.
    window.findChild<QPushButton *>(u"setRoleButton"_qs)->click();
    const QStringList told = takePlainMessages();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].contains(u"خودش را غيرفعال نمي کند"_qs)) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(u"تنها مدير فعال"_qs)) << told[1].toStdString();
    // Neither refusal changed the admin's role or state.
    EXPECT_EQ(shownRows(window), QStringList{u"admin | مدير | فعال"_qs});
}

} // namespace
