#pragma once

#include <QString>
#include <QUrl>

// The few settings of the program that are not rows of cheque.db, kept in the
// user's INI file "Delvan/cheque.ini" under the desktop's configuration folder
// (usually ~/.config):
//
//   [site]
//   base_url=http://www.example.com/      the maker's web site
//   [calculator]
//   program=gnome-calculator              a calculator of the user's choice
//
// A missing value takes the default below.
namespace ShellSettings {

// The neutral placeholder until the real address is configured.
inline constexpr auto DefaultSiteBaseUrl = "http://www.example.com/";

QUrl SiteBaseUrl();
// Empty when the user named no calculator: the first one found is used.
QString CalculatorProgram();

} // namespace ShellSettings
