#pragma once

#include <QColor>
#include <QWidget>

// Colours of a panel scheme: a vertical gradient from top to bottom, two edge
// lines (outer, then inner) and the colour of text on the panel.
struct PanelSchemeColours
{
    QColor top;
    QColor bottom;
    QColor outerEdge;
    QColor innerEdge;
    QColor text;
};

inline constexpr int kSkyPanelScheme = 4;

// The sky scheme (4) is the one scheme the dialogs know: every number gives it,
// so a wrong setting still yields a readable window.
PanelSchemeColours panelSchemeColours(int scheme);

// A caption-less panel painted in a colour scheme. Children inherit the
// scheme's text colour through the palette.
class StyledPanel : public QWidget
{
    Q_OBJECT

public:
    explicit StyledPanel(int scheme, QWidget *parent = nullptr);

    const PanelSchemeColours &colours() const { return m_colours; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PanelSchemeColours m_colours;
};
