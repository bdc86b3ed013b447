/*
 * Keeps each cheque layout's chosen printer in the user's INI settings, and turns that choice into
 * a print target that falls back to the default printer when the choice is unset or no longer
 * installed.
 */
#include "LayoutPrinters.h"

#include <QSettings>

namespace {

QString keyOf(int layoutId)
{
    return u"layout_printers/"_qs + QString::number(layoutId);
}

} // namespace

QString RememberedPrinter(int layoutId)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
    return settings.value(keyOf(layoutId)).toString();
}

void RememberPrinter(int layoutId, const QString &printer)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Delvan"_qs, u"cheque"_qs);
    if (printer.isEmpty())
        settings.remove(keyOf(layoutId));
    else
        settings.setValue(keyOf(layoutId), printer);
    // Written out at once, so that a later read, here or in another process, sees the choice.
    settings.sync();
}

ChequeOutput LayoutOutput(int layoutId, const QStringList &printers)
{
    const QString printer = RememberedPrinter(layoutId);
    return ChequeOutput::toPrinter(printers.contains(printer) ? printer : QString());
}
