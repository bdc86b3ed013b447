#pragma once

#include <QWidget>

#include <optional>

// A white ruler along the designer's canvas in centimetres: ticks every
// millimetre, longer ones every half centimetre, numbered every centimetre,
// its zero on the canvas origin, and a marker line at a given distance.
class DesignerRuler : public QWidget
{
    Q_OBJECT

public:
    DesignerRuler(Qt::Orientation orientation, QWidget *parent);

    // Where the zero mark lies, in the ruler's own pixels along its length.
    void setZero(int pixels);
    int zero() const { return m_zero; }

    // The marker in centimetres from the zero mark; none before it is set.
    void setMarker(double centimetres);
    std::optional<double> marker() const { return m_marker; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    int m_zero = 0;
    std::optional<double> m_marker;
};
