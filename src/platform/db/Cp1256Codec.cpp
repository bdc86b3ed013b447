/*
 * Converts between Qt text and code page 1256 bytes. Decoding maps each byte below 0x80 to itself
 * and looks each higher byte up in a 128-entry table. Encoding uses a 65536-entry table, built
 * once on first use from the same characters plus the extra Persian forms. tryEncode stops at the
 * first UTF-16 unit without an entry and reports its index, and encode turns that index into an
 * EncodingError naming the character and its code point.
 */
#include "Cp1256Codec.h"

#include "platform/notify/BidiText.h"

#include <array>

namespace {

// The characters of bytes 0x80 to 0xFF; bytes below 0x80 are ASCII.
constexpr char16_t kHighHalf[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039, 0x0152,
    0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x06A9, 0x2122,
    0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1,
    0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D,
    0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639,
    0x063A, 0x0640, 0x0641, 0x0642, 0x0643, 0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4,
    0x064F, 0x0650, 0x00F7, 0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// Unicode -> byte for everything the code page holds, plus the Persian forms
// a Persian keyboard types: yeh U+06CC stores as the Arabic yeh, and Persian
// and Arabic-Indic digits as ASCII digits.
class EncodeTable
{
public:
    EncodeTable()
    {
        // ASCII goes in first, then the high half, then the extras; a later put for the same
        // character replaces the earlier entry.
        for (int i = 0; i < 128; ++i)
            put(char16_t(i), char(i));
        for (int i = 0; i < 128; ++i)
            put(kHighHalf[i], char(0x80 + i));
        put(u'\u06CC', char(0xED));
        // Several characters share one byte here (Persian and Arabic-Indic digits both become
        // ASCII digits), so decoding the encoded text need not give back the same characters.
        for (int d = 0; d < 10; ++d) {
            put(char16_t(0x06F0 + d), char('0' + d));
            put(char16_t(0x0660 + d), char('0' + d));
        }
    }

    // The byte of `c`; false when the code page cannot hold it.
    bool lookup(char16_t c, char *byte) const
    {
        // Any char16_t indexes within the 0x10000 entries; a character never put reports false
        // with byte 0.
        const Entry &entry = m_entries[c];
        *byte = entry.byte;
        return entry.known;
    }

private:
    struct Entry
    {
        char byte = 0;
        bool known = false;
    };
    void put(char16_t c, char byte) { m_entries[c] = {byte, true}; }

    // One entry for each UTF-16 unit, two bytes each, value-initialised to unknown.
    std::array<Entry, 0x10000> m_entries{};
};

const EncodeTable &encodeTable()
{
    // A function-local static is built on first use, and since C++11 its initialisation is
    // thread-safe.
    static const EncodeTable table;
    return table;
}

} // namespace

QString Cp1256::decode(QByteArrayView bytes)
{
    // Each byte yields exactly one UTF-16 unit, so the text is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return text;
}

std::optional<QByteArray> Cp1256::tryEncode(QStringView text, qsizetype *badPosition)
{
    const EncodeTable &table = encodeTable();
    // There is one byte per UTF-16 unit; on failure the partly filled buffer is dropped.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!table.lookup(text[i].unicode(), &out[i])) {
            if (badPosition)
                *badPosition = i;
            return std::nullopt;
        }
    }
    return bytes;
}

QByteArray Cp1256::encode(QStringView text)
{
    qsizetype bad = -1;
    if (std::optional<QByteArray> bytes = tryEncode(text, &bad))
        return *std::move(bytes);
    // A surrogate pair is one character to the reader.
    const bool pair = text[bad].isHighSurrogate() && bad + 1 < text.size();
    const char32_t codePoint = pair ? QChar::surrogateToUcs4(text[bad], text[bad + 1]) : text[bad].unicode();
    const QString character = text.mid(bad, pair ? 2 : 1).toString();
    // The code point is shown in upper-case hex, padded to at least four digits, e.g. 0x3A9 shows
    // as U+03A9.
    throw EncodingError(
        QStringLiteral("نويسه «%1» (%2) را نمي‌توان در پايگاه داده ذخيره کرد؛ "
                       "آن را از متن برداريد يا با نويسه ديگري جايگزين کنيد.")
            .arg(Isolated(character),
                 Isolated(u"U+"_qs + QString::number(codePoint, 16).toUpper().rightJustified(4, u'0'))),
        character);
}
