#include "FontSubstitutions.h"

#include <QFont>
#include <QStringList>

void registerFontSubstitutions()
{
    // Sans-serif names go to Noto Sans Arabic, the Naskh faces of the Persian
    // typesetting fonts to Noto Naskh Arabic; Latin text falls back to DejaVu.
    const QStringList sans = {u"Noto Sans Arabic"_qs, u"DejaVu Sans"_qs};
    const QStringList naskh = {u"Noto Naskh Arabic"_qs, u"Nazli"_qs, u"DejaVu Serif"_qs};
    for (const char16_t *name : {u"Tahoma", u"MS Sans Serif", u"Microsoft Sans Serif", u"Verdana", u"Arial",
                                 u"Segoe UI", u"B Yekan", u"B Koodak", u"B Traffic", u"B Homa"})
        QFont::insertSubstitutions(QString::fromUtf16(name), sans);
    for (const char16_t *name : {u"B Nazanin", u"B Lotus", u"B Zar", u"zar", u"Zar", u"B Mitra", u"B Roya", u"B Badr",
                                 u"Times New Roman", u"Traditional Arabic"})
        QFont::insertSubstitutions(QString::fromUtf16(name), naskh);
}
