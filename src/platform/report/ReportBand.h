#pragma once

#include "ReportItem.h"

#include <QString>

#include <deque>

// Where a band is printed: the title once at the top of the report, the page
// header and footer on every sheet, a master data band once for each row of
// the data set, the summary once after the last row.
enum class ReportBandKind { Title, PageHeader, MasterData, PageFooter, Summary };

// A horizontal strip of a page, as wide as the space between the margins,
// holding text and picture boxes. Items keep their addresses for the band's
// lifetime, so the program may hold on to what it found by name.
class ReportBand
{
public:
    ReportBand() = default;
    ReportBand(const QString &name, ReportBandKind kind)
        : m_name(name)
        , m_kind(kind)
    {
    }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    ReportBandKind kind() const { return m_kind; }
    void setKind(ReportBandKind kind) { m_kind = kind; }

    // In report units.
    double height() const { return m_height; }
    void setHeight(double units) { m_height = units; }

    const std::deque<ReportItem> &items() const { return m_items; }
    ReportTextBox &addTextBox(const ReportTextBox &box);
    ReportPictureBox &addPictureBox(const ReportPictureBox &box);

    // Null when the band holds no box of that kind by that name.
    ReportTextBox *findTextBox(const QString &name);
    ReportPictureBox *findPictureBox(const QString &name);

private:
    QString m_name;
    ReportBandKind m_kind = ReportBandKind::MasterData;
    double m_height = 0.0;
    std::deque<ReportItem> m_items;
};
