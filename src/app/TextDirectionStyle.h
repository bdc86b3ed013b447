#pragma once

#include <QProxyStyle>

// The program's style: the platform's own, except that the texts a style
// draws (labels, combo boxes, buttons) read in the direction of the widget
// that shows them. Qt takes a plain label's direction from its text's first
// strong letter, so a Persian sentence that begins with a Latin word
// ("Excel ...", a file's name) would read from the left; and it draws a
// combo box's text in the application's direction, so a path in a box set
// left to right (the file dialog's folder) would read "usr/share/" instead of
// "/usr/share". Here a label of a right-to-left window lays a Persian text
// out right to left against its right side, and a widget set left to right
// draws its texts left to right.
class TextDirectionStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Makes TextDirectionStyle the application's style, over the style it has.
// Harmless to call again.
void UseTextDirectionStyle();
