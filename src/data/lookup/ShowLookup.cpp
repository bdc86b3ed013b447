/*
 * Opens the popup window for a field's lookup and writes the chosen value back to the caller, with
 * the main window as the popup's parent when one is found.
 */
#include "ShowLookup.h"

#include "LookupDefinition.h"
#include "PopupWindow.h"

#include "data/DataModule.h"
#include "platform/notify/PlainMessage.h"

#include <QApplication>
#include <QWidget>

QVariant LookupNull()
{
    return QVariant::fromValue(nullptr);
}

bool IsLookupNull(const QVariant &value)
{
    return value.isValid() && value.isNull();
}

bool IsLookupEmpty(const QVariant &value)
{
    return !value.isValid();
}

QObject *LookupCommandTarget()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"frmMain")
            return widget;
    }
    return nullptr;
}

void ShowLookup(const QString &fieldName, const QString &formName, QVariant &result,
                const QVariant &parameterValues)
{
    const std::optional<TPopupDefinition> definition = ReadPopupDefinition(DM->Connection(), fieldName, formName);
    if (!definition) {
        ShowPlainMessage(u"براي فيلد مورد نظر منوي انتخابي تعريف نشده است"_qs);
        return;
    }
    // With no top-level widget named frmMain, the cast yields a null parent and the window has
    // none.
    TfrmPopup window(qobject_cast<QWidget *>(LookupCommandTarget()));
    window.setDefinition(*definition, parameterValues);
    // When no definition was found above, or the list does not load, result keeps the value the
    // caller passed in.
    if (!window.LoadList())
        return;
    window.setWindowTitle(definition->formCaption);
    window.exec();
    result = window.ReturnValue;
}
