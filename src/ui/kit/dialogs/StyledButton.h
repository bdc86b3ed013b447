#pragma once

#include <QColor>
#include <QPushButton>

// Colours of a button scheme: the gradient at rest and under the mouse, the
// border, the caption and the focus line.
struct ButtonSchemeColours
{
    QColor top;
    QColor bottom;
    QColor hoverTop;
    QColor hoverBottom;
    QColor border;
    QColor text;
    QColor focus;
};

inline constexpr int kBlueButtonScheme = 8;

// The blue scheme (8), which matches the sky panel, is the one scheme the
// dialogs know: every number gives it.
ButtonSchemeColours buttonSchemeColours(int scheme);

// A push button painted as a rounded gradient in a colour scheme. It is never
// a dialog's default button; Enter and Space press it only while it has the
// focus.
class StyledButton : public QPushButton
{
    Q_OBJECT

public:
    StyledButton(int scheme, const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ButtonSchemeColours m_colours;
};
