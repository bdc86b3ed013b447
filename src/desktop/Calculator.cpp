/*
 * Chooses and launches a calculator command. A command line the user has configured takes
 * precedence; otherwise the first default calculator found on the PATH is used. StartCalculator
 * turns the lack of a command, or a failed start, into a Persian message for the user.
 */
#include "Calculator.h"

#include "platform/notify/BidiText.h"

#include <QProcess>
#include <QStandardPaths>

QStringList DefaultCalculators()
{
    return {u"gnome-calculator"_qs, u"kcalc"_qs, u"galculator"_qs, u"qalculate-gtk"_qs};
}

QStringList FindCalculator(const QString &configured)
{
    if (!configured.trimmed().isEmpty()) {
        // splitCommand honours quotes. A configured command that is not found gives an empty
        // result, with no fallback to the defaults.
        QStringList command = QProcess::splitCommand(configured);
        if (command.isEmpty())
            return {};
        const QString program = QStandardPaths::findExecutable(command.first());
        if (program.isEmpty())
            return {};
        // Only the program is replaced by its full path; its arguments are kept as written.
        command.first() = program;
        return command;
    }
    for (const QString &name : DefaultCalculators()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty())
            return {program};
    }
    return {};
}

QString StartCalculator(const QString &configured)
{
    const QStringList command = FindCalculator(configured);
    if (command.isEmpty()) {
        // The message names the configured command when one is set, and otherwise lists the
        // defaults to install.
        if (!configured.trimmed().isEmpty())
            return u"برنامه ماشين حساب « "_qs + Isolated(configured.trimmed())
                + u" » که در تنظيمات نرم افزار نام برده شده پيدا نشد ؛ نام آن را در تنظيمات درست کنيد"_qs;
        return u"هيچ برنامه ماشين حسابي پيدا نشد ؛ يکي از برنامه هاي "_qs
            + Isolated(DefaultCalculators().join(u", "_qs))
            + u" را نصب کنيد يا نام ماشين حساب خود را در تنظيمات نرم افزار بنويسيد"_qs;
    }
    // startDetached does not wait for the calculator, and returns false only when it cannot start
    // it.
    if (!QProcess::startDetached(command.first(), command.mid(1)))
        return u"برنامه ماشين حساب اجرا نشد : "_qs + Isolated(command.first());
    return {};
}
