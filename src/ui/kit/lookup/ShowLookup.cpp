/*
 * Reads the lookup definition for the field and form and loads a LookupWindow over it, parented to
 * the main window. The window runs modally, and its ReturnValue is copied into result. When the
 * definition is missing or the load returns false, result is left as it was.
 */
#include "ShowLookup.h"

#include "LookupWindow.h"
#include "data/lookup/LookupDefinition.h"

#include "data/DataModule.h"
#include "platform/notify/PlainMessage.h"

#include <QWidget>

void ShowLookup(const QString &fieldName, const QString &formName, QVariant &result, const QVariant &parameterValues)
{
    const std::optional<LookupDefinition> definition = ReadLookupDefinition(DM->Connection(), fieldName, formName);
    if (!definition) {
        ShowPlainMessage(u"براي فيلد مورد نظر منوي انتخابي تعريف نشده است"_qs);
        return;
    }
    LookupWindow window(qobject_cast<QWidget *>(LookupCommandTarget()));
    window.setDefinition(*definition, parameterValues);
    if (!window.LoadList())
        return;
    window.setWindowTitle(definition->formCaption);
    window.exec();
    result = window.ReturnValue;
}
