#pragma once

#include "MsgDlgTypes.h"

#include <QString>

#include <array>

// One row of the language table: the titles of the kinds and the captions of
// the buttons in one language. `text` is the row's own word for "Cancel"; the
// dialog reads only the titles and the captions.
struct InternationalTexts
{
    const char16_t *text;
    // By MsgDlgType; a custom message has no title of its own, so its entry
    // is empty.
    std::array<const char16_t *, mtCustom + 1> titles;
    // By MsgDlgButton.
    std::array<const char16_t *, kMsgDlgButtonCount> captions;

    QString title(MsgDlgType kind) const { return QString::fromUtf16(titles[kind]); }
    QString caption(MsgDlgButton button) const { return QString::fromUtf16(captions[button]); }
};

// Indices into the language table. The program runs in Persian.
enum MsgDlgLanguage {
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

extern const std::array<InternationalTexts, kMsgDlgLanguageCount> InternationalTable;

// The row of `language`; an index outside the table gives the English row, so
// that a wrong setting still shows readable buttons.
const InternationalTexts &msgDlgLanguage(int language);
