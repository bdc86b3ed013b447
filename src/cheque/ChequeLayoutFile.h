#pragma once

#include "ChequeDef.h"

#include "platform/notify/UserError.h"

#include <QByteArray>
#include <QList>
#include <QString>

class SqlDatabase;

// A cheque layout shared as a file, so that a bank's form measured once in
// the designer can be handed to every branch: one UTF-8 JSON document with
// the format's name and version, every column of the layout's cheque_def row
// by name, its bank's code and name, and the picture's bytes in base64 with
// the suffix of its file (docs/design.md describes the format).
//
// A file is read whole and checked whole before anything is written: a file
// that does not read, is not such a file, was made by a newer version of the
// format, holds a picture that is not an image or a layout ValidateLayout
// refuses, is refused with a Persian message that says what to do.

// A file that cannot be exported or imported; message() is the Persian reason.
class ChequeLayoutFileError : public UserError
{
public:
    using UserError::UserError;
};

inline const QString kChequeLayoutFileFormat = QStringLiteral("delvan-cheque-layout");
// The newest version this program reads and the one it writes. A reader
// ignores the keys it does not know, so a version changes only when an older
// program would read a newer file wrongly.
inline constexpr int kChequeLayoutFileVersion = 1;
// A scanned form is a few megabytes; anything far larger is not a layout.
inline constexpr qint64 kMaxChequeLayoutFileBytes = 64 * 1024 * 1024;

// A layout as its file carries it, read and checked.
struct SharedChequeLayout
{
    // Every column as the exporting program had it: its id, bank and picture
    // name are that program's.
    ChequeDef layout;
    QString bankName;
    QByteArray picture;
    // The suffix the picture gets in this program, from the format its bytes
    // are in ("jpg", "png", ...), never from the file.
    QString pictureSuffix;
};

// Writes the layout `id` of `database`, with its bank's name and its picture
// from `pictureFolder`, to `file` (whole or not at all, never over a file the
// program keeps). Throws ChequeError when there is no such layout,
// ChequeLayoutFileError when its picture is missing or not an image, the
// layout check's own error when the layout cannot be printed, ReportError
// when the file cannot be written.
void ExportChequeLayout(SqlDatabase &database, int id, const QString &pictureFolder, const QString &file);

// The file's bytes for a layout, its bank's name and its picture.
QByteArray ChequeLayoutFileBytes(const ChequeDef &layout, const QString &bankName, const QByteArray &picture,
                                 const QString &pictureName);

// Reads and checks `file`. Throws ChequeLayoutFileError, whose message names
// the file, for any of the refusals above.
SharedChequeLayout ReadChequeLayoutFile(const QString &file);

// Where an imported layout goes in this database: the bank (which must exist
// and have no layout yet, the table holding one layout a bank) and the
// description.
struct ChequeLayoutImportChoice
{
    int bankCode = 0;
    QString descr;
};

// The file's own bank and description.
ChequeLayoutImportChoice FileChoice(const SharedChequeLayout &shared);

// Writes the layout as a new row of `database` with the next id, the chosen
// bank and description, `user` and `today` as add_user and add_date and no
// chg_user or chg_date; and its picture into `pictureFolder` under a name of
// the program's own ("layout-" and the id), which the row's image_file
// names. Returns the new id. Every check comes first; a failure at any point
// leaves the table and the picture folder as they were. Throws
// ChequeLayoutFileError when the bank is not there or already has a layout,
// or the description is blank, EncodingError when a text cannot be stored,
// ChequePictureError when the picture cannot be written.
int ImportChequeLayout(SqlDatabase &database, const SharedChequeLayout &shared, const ChequeLayoutImportChoice &choice,
                       const QString &pictureFolder, const QString &user, const QString &today);

// A bank that can take an imported layout: one without a layout yet.
struct BankWithoutLayout
{
    int bankCode = 0;
    QString bankName;
};
QList<BankWithoutLayout> BanksWithoutLayout(SqlDatabase &database);
