#pragma once

#include "OutputCommit.h"
#include "ReportPreparedPage.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>

#include <functional>
#include <memory>

class QIODevice;
class QPagedPaintDevice;
class ReportPainter;

// Sends prepared sheets to one printer or PDF writer as one job, sheet after
// sheet, from as many prepared reports as the caller adds (a batch of
// cheques, each composed on its own). Every sheet is printed on its own
// paper, full page, moved by `offsetMm` (right and down, in millimetres):
// the printer's own feed error, measured once with the calibration page.
//
//   ReportSheetWriter sheets(printer, offset);
//   for (...) { compose(engine); sheets.add(engine.preparedPages()); }
//   sheets.finish();
//
// A sheet without a size, a device that does not start and one that does not
// end well throw ReportError.
class ReportSheetWriter
{
public:
    ReportSheetWriter(QPagedPaintDevice &device, QPointF offsetMm = {});
    ~ReportSheetWriter();
    ReportSheetWriter(const ReportSheetWriter &) = delete;
    ReportSheetWriter &operator=(const ReportSheetWriter &) = delete;

    void add(const QList<ReportPreparedPage> &pages);
    void add(const ReportPreparedPage &page);
    // Ends the job (a printer's is sent then); nothing may be added after.
    // `commit` runs just before: when it throws, the job is not ended here;
    // when the job then fails, it is revoked.
    void finish(const OutputCommit &commit = {});
    qsizetype sheetCount() const { return m_sheets; }

private:
    QPagedPaintDevice &m_device;
    QPointF m_offsetMm;
    QPainter m_painter;
    std::unique_ptr<ReportPainter> m_pagePainter;
    qsizetype m_sheets = 0;
};

// A PDF document into `file` of the sheets `write` adds, as every PDF of the
// program is made (its resolution and creator, `title`), moved by
// `offsetMm`; the writer is finished after `write` returns.
void WritePdfSheets(QIODevice &file, const QString &title, QPointF offsetMm,
                    const std::function<void(ReportSheetWriter &sheets)> &write);

// One sheet drawn on a white picture of `pixelsPerMm`, moved by `offsetMm`
// as the sheet writer moves it: what the paper will show, for a preview.
QImage RenderSheetImage(const ReportPreparedPage &page, double pixelsPerMm, QPointF offsetMm = {});
