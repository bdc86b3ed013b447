#pragma once

#include "ReportBox.h"
#include "ReportFrame.h"

#include <QColor>
#include <QString>

// The side a box's text stands on, as seen on the page, whatever the writing
// direction of the text.
enum class ReportHAlign { Left, Right, Center };
enum class ReportVAlign { Top, Center, Bottom };

// A text box of a band. The text may
// hold data fields and report values as [name]; lines are separated by CR LF
// (a lone LF or CR breaks a line as well).
class ReportTextBox : public ReportBox
{
public:
    using ReportBox::ReportBox;

    // An invalid colour is no fill: the box is transparent.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }

    ReportFrame frame() const { return m_frame; }
    void setFrame(const ReportFrame &frame) { m_frame = frame; }

    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double points) { m_fontSize = points; }
    bool fontBold() const { return m_fontBold; }
    void setFontBold(bool bold) { m_fontBold = bold; }

    // An invalid colour ("no colour" in a layout) prints black, so that the
    // text stays legible on the cheque.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }

    ReportHAlign hAlign() const { return m_hAlign; }
    void setHAlign(ReportHAlign align) { m_hAlign = align; }
    ReportVAlign vAlign() const { return m_vAlign; }
    void setVAlign(ReportVAlign align) { m_vAlign = align; }

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }

    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rightToLeft) { m_rightToLeft = rightToLeft; }

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    QColor m_fillColor;
    ReportFrame m_frame;
    QString m_fontName = QStringLiteral("Tahoma");
    double m_fontSize = 8.0;
    bool m_fontBold = false;
    QColor m_textColor = Qt::black;
    ReportHAlign m_hAlign = ReportHAlign::Right;
    ReportVAlign m_vAlign = ReportVAlign::Top;
    bool m_wordWrap = true;
    bool m_rightToLeft = true;
    QString m_text;
};
