#pragma once

#include "MsgDlgTypes.h"

#include <QString>

#include <array>

// One row of the language table: the titles of the kinds and the captions of
// the buttons in one language. `text` is the row's own word for "Cancel"; the
// dialog reads only the titles and the captions.
struct TInternationalRec
{
    const char16_t *text;
    // By TMsgDlgType; a custom message has no title of its own, so its entry
    // is empty.
    std::array<const char16_t *, mtCustom + 1> titles;
    // By TMsgDlgBtn.
    std::array<const char16_t *, kMsgDlgButtonCount> captions;

    QString title(TMsgDlgType kind) const { return QString::fromUtf16(titles[kind]); }
    QString caption(TMsgDlgBtn button) const { return QString::fromUtf16(captions[button]); }
};

// Indices into the language table. The program runs in Persian.
enum TMsgDlgLanguage {
    langEnglish,
    langPersian,
    langRussian,
    langPortuguese,
    langTurkish,
    langGerman,
    langDutch,
    langFrench,
    langGreek,
    langSpanish,
    langItalian,
    langMagyar,
    langRomanian,
};

inline constexpr int kMsgDlgLanguageCount = langRomanian + 1;

extern const std::array<TInternationalRec, kMsgDlgLanguageCount> InternationalTable;

// The row of `language`; an index outside the table gives the English row, so
// that a wrong setting still shows readable buttons.
const TInternationalRec &msgDlgLanguage(int language);
