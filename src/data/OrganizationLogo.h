#pragma once

#include "platform/notify/UserError.h"

#include <QImage>
#include <QString>

class SqlDatabase;

// The organisation's logo holds data that is not a JPEG picture.
class OrganizationLogoError : public UserError
{
public:
    using UserError::UserError;
};

// The organisation's logo: `column` (the program keeps it in "logo") of the
// first organization row, decoded as a JPEG picture; a null image when the
// column is empty or there is no row. Data that is not a JPEG picture throws
// OrganizationLogoError.
QImage ReadOrganizationLogo(SqlDatabase &database, const QString &column);
