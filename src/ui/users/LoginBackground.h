#pragma once

#include <QPixmap>
#include <QSize>

// The picture behind the login window's controls: a calm blue gradient with
// the faint wavy guilloche of a cheque, and a darker band of `bandHeight`
// pixels at the top holding a small cheque, pen and the program's name.
QPixmap LoginBackground(const QSize &size, int bandHeight, qreal devicePixelRatio = 1.0);
