// The floors of the start-up benchmark, built and linked as the program is:
// - without arguments, the least a Qt 6 program does to show a window, an
//   empty dialog;
// - with --texts, a dialog with what the login window shows (two labels, two
//   fields, two check boxes and two buttons, in Persian, right to left) and
//   nothing else: no data, no settings, no drawing of its own. An empty
//   dialog never reads the font configuration nor measures a letter; this
//   one shows what that costs before any window with text can appear.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("empty dialog"));
    if (argc > 1 && std::strcmp(argv[1], "--texts") == 0) {
        dialog.setLayoutDirection(Qt::RightToLeft);
        dialog.setFont(QFont(QStringLiteral("Tahoma"), 9));
        auto *layout = new QGridLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("نام كاربر :")), 0, 0);
        layout->addWidget(new QLineEdit, 0, 1);
        layout->addWidget(new QCheckBox(QStringLiteral("ذخيره شود")), 0, 2);
        layout->addWidget(new QLabel(QStringLiteral("رمز عبور :")), 1, 0);
        auto *password = new QLineEdit;
        password->setEchoMode(QLineEdit::Password);
        layout->addWidget(password, 1, 1);
        layout->addWidget(new QCheckBox(QStringLiteral("ذخيره شود")), 1, 2);
        layout->addWidget(new QPushButton(QStringLiteral("تاييد")), 2, 1);
        layout->addWidget(new QPushButton(QStringLiteral("انصراف")), 2, 2);
    }
    dialog.setFixedSize(440, 250);
    dialog.show();
    return app.exec();
}
