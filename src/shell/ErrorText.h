#pragma once

#include <QString>

#include <exception>

// The text of an error for the error box: the Persian or engine message that
// the program's own errors carry, else the standard library's text.
QString ErrorText(const std::exception &error);
