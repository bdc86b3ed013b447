#pragma once

#include "platform/notify/UserError.h"

#include <QString>

// The scanned pictures of the cheque forms live in ChequePic/ of the program
// folder; a layout stores only the file name (its image_file). The picture
// chooser of the cheque-definition window and of the designer brings a chosen
// file into that folder with ImportChequePicture; ChooseChequePicture
// (ChequePictureChooser.h) is its dialog.

// A picture that could not be brought into the picture folder; message() is
// the Persian reason with the file's name.
class ChequePictureError : public UserError
{
public:
    using UserError::UserError;
};

// The picture folder of the data folder: DataFolder() + "ChequePic/".
QString ChequePictureFolder();

// Brings the picture at `chosenPath` into `pictureFolder` (created when it
// does not exist) and returns the name of the file there, without its folder:
// the value a layout keeps in image_file.
//
// - A file whose extension, in lower case, is not ".bmp" keeps its name. When
//   the folder has no file of that name yet the chosen file is copied there,
//   never over another file; when it has one, that file stands as it is and
//   nothing is copied (so a file chosen from the folder itself is simply
//   named).
// - A ".bmp" file (in any case) is read as a bitmap and written as a JPEG
//   named after it: the chosen name with every occurrence of its extension,
//   as spelled there, removed, and ".jpg" added ("scan.BMP" gives
//   "scan.jpg"). A file of that name in the folder is replaced.
//
// Throws ChequePictureError when the name would not be a plain file name in
// the folder (empty, "." or "..", or with a path separator), when the folder
// cannot be made, when the copy fails, when a bitmap does not read as a
// picture, and when the JPEG cannot be written. A failure leaves any file
// already in the folder as it was.
QString ImportChequePicture(const QString &chosenPath, const QString &pictureFolder);
