#pragma once

#include "ReportPage.h"

#include <QString>

#include <deque>

// A loaded template: its pages in printing order. Object names are unique in
// a template, so bands and boxes are found by name from the template itself.
// Everything found keeps its address while the template lives.
class ReportTemplate
{
public:
    std::deque<ReportPage> &pages() { return m_pages; }
    const std::deque<ReportPage> &pages() const { return m_pages; }
    ReportPage &addPage(const ReportPage &page);

    // Null when the template holds no such object.
    ReportPage *findPage(const QString &name);
    ReportBand *findBand(const QString &name);
    ReportTextBox *findTextBox(const QString &name);
    ReportPictureBox *findPictureBox(const QString &name);

private:
    std::deque<ReportPage> m_pages;
};
