#pragma once

#include "ReportBand.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <deque>

enum class ReportPaperKind { A4, Custom };
enum class ReportOrientation { Portrait, Landscape };

// A page of a template: the sheet it prints on and the bands laid out on it.
// Paper sizes and margins are millimetres. The paper's width and height are
// those of the sheet as it lies for printing, so changing the orientation
// exchanges them; setting a width or height makes the paper custom.
class ReportPage
{
public:
    static constexpr QSizeF kA4PortraitMm{210.0, 297.0};

    ReportPage() = default;
    explicit ReportPage(const QString &name)
        : m_name(name)
    {
    }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    ReportPaperKind paperKind() const { return m_paperKind; }
    // A4 gives the sheet 210 x 297 mm in the current orientation; Custom keeps
    // the current size until a width or height is set.
    void setPaperKind(ReportPaperKind kind);

    ReportOrientation orientation() const { return m_orientation; }
    void setOrientation(ReportOrientation orientation);

    double paperWidth() const { return m_paperSize.width(); }
    double paperHeight() const { return m_paperSize.height(); }
    void setPaperWidth(double mm);
    void setPaperHeight(double mm);

    double leftMargin() const { return m_margins.left(); }
    double rightMargin() const { return m_margins.right(); }
    double topMargin() const { return m_margins.top(); }
    double bottomMargin() const { return m_margins.bottom(); }
    void setLeftMargin(double mm) { m_margins.setLeft(mm); }
    void setRightMargin(double mm) { m_margins.setRight(mm); }
    void setTopMargin(double mm) { m_margins.setTop(mm); }
    void setBottomMargin(double mm) { m_margins.setBottom(mm); }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &mm) { m_margins = mm; }

    std::deque<ReportBand> &bands() { return m_bands; }
    const std::deque<ReportBand> &bands() const { return m_bands; }
    ReportBand &addBand(const ReportBand &band);
    ReportBand *findBand(const QString &name);

private:
    QString m_name;
    ReportPaperKind m_paperKind = ReportPaperKind::A4;
    ReportOrientation m_orientation = ReportOrientation::Portrait;
    QSizeF m_paperSize = kA4PortraitMm;
    QMarginsF m_margins{10.0, 10.0, 10.0, 10.0};
    std::deque<ReportBand> m_bands;
};
