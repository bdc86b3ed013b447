#pragma once

#include <QString>

#include <exception>

// The text of an error for a message box: the Persian message of the
// program's own errors (UserError), else the error's own UTF-8 text.
QString ErrorText(const std::exception &error);
