/*
 * Holds the constant table of kind titles and button captions, with one row per MsgDlgLanguage in
 * the enum's order, which msgDlgLanguage reads by index. Within a row, titles follow the order of
 * MsgDlgType and captions follow the order of MsgDlgButton. Entries are matched only by position,
 * so a new kind or button needs its entry at the same place in every row. constinit forces
 * constant initialisation, so the table is filled before any dynamic static initialiser could
 * build a message window. The last title of each row is the empty entry for the custom kind.
 */
#include "MsgDlgLanguages.h"

// Rows 0 and 1 are the texts the program has always shown. The other rows
// are ordinary translations of the same words; the program never selects them.
constinit const std::array<InternationalTexts, kMsgDlgLanguageCount> InternationalTable = {{
    // English
    {u"Cancel",
     {u"Warning", u"Error", u"Information", u"Confirm", u""},
     {u"Yes", u"No", u"OK", u"Cancel", u"Abort", u"Retry", u"Ignore", u"All", u"No to all", u"Yes to all", u"Help"}},
    // Persian
    {u"انصراف",
     {u"هشدار", u"خطا", u"اطلاعات", u"تاييد", u""},
     {u"بلي", u"خير", u"تاييد", u"انصراف", u"لغو", u"سعي مجدد", u"ناديده بگير", u"همه", u"خير براي همه",
      u"بلي براي همه", u"راهنما"}},
    // Russian
    {u"Отмена",
     {u"Предупреждение", u"Ошибка", u"Информация", u"Подтверждение", u""},
     {u"Да", u"Нет", u"OK", u"Отмена", u"Прервать", u"Повторить", u"Пропустить", u"Все", u"Нет для всех",
      u"Да для всех", u"Справка"}},
    // Portuguese
    {u"Cancelar",
     {u"Aviso", u"Erro", u"Informação", u"Confirmação", u""},
     {u"Sim", u"Não", u"OK", u"Cancelar", u"Abortar", u"Repetir", u"Ignorar", u"Todos", u"Não para todos",
      u"Sim para todos", u"Ajuda"}},
    // Turkish
    {u"İptal",
     {u"Uyarı", u"Hata", u"Bilgi", u"Onay", u""},
     {u"Evet", u"Hayır", u"Tamam", u"İptal", u"Durdur", u"Yeniden dene", u"Yoksay", u"Tümü", u"Tümüne hayır",
      u"Tümüne evet", u"Yardım"}},
    // German
    {u"Abbrechen",
     {u"Warnung", u"Fehler", u"Information", u"Bestätigen", u""},
     {u"Ja", u"Nein", u"OK", u"Abbrechen", u"Abbruch", u"Wiederholen", u"Ignorieren", u"Alle", u"Alle nein", u"Alle ja",
      u"Hilfe"}},
    // Dutch
    {u"Annuleren",
     {u"Waarschuwing", u"Fout", u"Informatie", u"Bevestigen", u""},
     {u"Ja", u"Nee", u"OK", u"Annuleren", u"Afbreken", u"Opnieuw", u"Negeren", u"Alles", u"Nee op alles",
      u"Ja op alles", u"Help"}},
    // French
    {u"Annuler",
     {u"Avertissement", u"Erreur", u"Information", u"Confirmation", u""},
     {u"Oui", u"Non", u"OK", u"Annuler", u"Abandonner", u"Réessayer", u"Ignorer", u"Tous", u"Non à tous", u"Oui à tous",
      u"Aide"}},
    // Greek
    {u"Άκυρο",
     {u"Προειδοποίηση", u"Σφάλμα", u"Πληροφορίες", u"Επιβεβαίωση", u""},
     {u"Ναι", u"Όχι", u"OK", u"Άκυρο", u"Ματαίωση", u"Επανάληψη", u"Παράβλεψη", u"Όλα", u"Όχι σε όλα", u"Ναι σε όλα",
      u"Βοήθεια"}},
    // Spanish
    {u"Cancelar",
     {u"Advertencia", u"Error", u"Información", u"Confirmación", u""},
     {u"Sí", u"No", u"Aceptar", u"Cancelar", u"Anular", u"Reintentar", u"Omitir", u"Todos", u"No a todos",
      u"Sí a todos", u"Ayuda"}},
    // Italian
    {u"Annulla",
     {u"Avviso", u"Errore", u"Informazione", u"Conferma", u""},
     {u"Sì", u"No", u"OK", u"Annulla", u"Interrompi", u"Riprova", u"Ignora", u"Tutti", u"No a tutti", u"Sì a tutti",
      u"Guida"}},
    // Magyar
    {u"Mégse",
     {u"Figyelmeztetés", u"Hiba", u"Információ", u"Megerősítés", u""},
     {u"Igen", u"Nem", u"OK", u"Mégse", u"Megszakítás", u"Újra", u"Kihagyás", u"Mind", u"Mindre nem", u"Mindre igen",
      u"Súgó"}},
    // Romanian
    {u"Anulare",
     {u"Avertisment", u"Eroare", u"Informație", u"Confirmare", u""},
     {u"Da", u"Nu", u"OK", u"Anulare", u"Abandon", u"Reîncercare", u"Ignorare", u"Toate", u"Nu la toate",
      u"Da la toate", u"Ajutor"}},
}};

// Returns a reference into the static table, so the caption pointers it carries stay valid for the
// whole run, and no row is copied here.
const InternationalTexts &msgDlgLanguage(int language)
{
    // Negative and too-large indices both fall back. The table has 13 rows, 0 to 12, so a language
    // of 13 or of -1 gives the English row.
    if (language < 0 || language >= kMsgDlgLanguageCount)
        return InternationalTable[langEnglish];
    // In range, the index is the MsgDlgLanguage value itself, for example 1 for langPersian.
    return InternationalTable[language];
}
