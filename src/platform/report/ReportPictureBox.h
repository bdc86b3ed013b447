#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

// A picture box of a band, such as an organisation's logo. The picture is
// drawn as large as fits the box without distortion, centred in it; an empty
// picture draws nothing. Geometry is in report units, as for text boxes.
class ReportPictureBox
{
public:
    ReportPictureBox() = default;
    explicit ReportPictureBox(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    double left() const { return m_geometry.left(); }
    double top() const { return m_geometry.top(); }
    double width() const { return m_geometry.width(); }
    double height() const { return m_geometry.height(); }
    void setLeft(double units) { m_geometry.moveLeft(units); }
    void setTop(double units) { m_geometry.moveTop(units); }
    void setWidth(double units) { m_geometry.setWidth(units); }
    void setHeight(double units) { m_geometry.setHeight(units); }
    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &units) { m_geometry = units; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    void clearImage() { m_image = QImage(); }

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    QImage m_image;
};
