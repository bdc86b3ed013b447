#pragma once

#include <QRectF>
#include <QString>

// What every box of a band has: a name the program finds it by, its place in
// report units from the band's top-left corner (on a prepared page: from the
// sheet's top-left corner), and whether it prints.
class ReportBox
{
public:
    ReportBox() = default;
    explicit ReportBox(const QString &name)
        : m_name(name)
    {
    }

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

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
};
