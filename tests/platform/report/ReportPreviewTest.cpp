#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportTextBox.h"
#include "ui/kit/report/ReportPreviewDialog.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

// The preview window shows every prepared sheet, each on its own paper.
TEST(ReportPreviewTest, ShowsEveryPreparedSheet)
{
    registerFontSubstitutions();
    ReportEngine engine;
    engine.loadFromXml(R"(<report>
      <page name="Wide" paper="custom" width="175" height="80">
        <band name="Row" kind="masterData" height="200"><text name="row" width="300" height="20">[n]</text></band>
      </page>
      <page name="Sheet" paper="A4"><band name="Title" kind="title" height="20"/></page>
    </report>)",
                       u"preview.fr3"_qs);
    ReportDataSet data({u"n"_qs});
    for (const char *n : {"1", "2", "3"})
        data.addRow({QString::fromLatin1(n)});
    engine.setDataSet(data);
    engine.prepare();
    ASSERT_EQ(engine.pageCount(), 4);

    ReportPreviewDialog dialog(engine);
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(preview, nullptr);
    preview->updatePreview();
    EXPECT_EQ(preview->pageCount(), 4);
}

namespace {

// The horizontal centre of the dark pixels of an image.
double inkCentre(const QImage &image)
{
    double sum = 0;
    double count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                sum += x;
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : -1;
}

} // namespace

// The preview records its pages as pictures and draws them again in its own
// right-to-left window: a Persian line with neutral signs (colons) and a
// number must stand there as it prints.
TEST(ReportPreviewTest, APersianLineInThePreviewReadsAsItPrints)
{
    registerFontSubstitutions();
    ReportTextBox box;
    box.setGeometry(QRectF(0, 0, 400, 30));
    box.setFontName(u"Tahoma"_qs);
    box.setFontSize(12);
    box.setHAlign(ReportHAlign::Right);
    box.setRightToLeft(true);
    box.setText(u"شماره : : : : : : : : : : : : 12"_qs);

    const auto blank = [] {
        QImage image(400, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    };
    QImage printed = blank();
    {
        QPainter painter(&printed);
        ReportPainter(painter).paintTextBox(box);
    }
    QPicture recorded;
    {
        QPainter painter(&recorded);
        ReportPainter(painter).paintTextBox(box);
    }
    const Qt::LayoutDirection previous = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QImage previewed = blank();
    {
        QPainter painter(&previewed);
        recorded.play(&painter);
    }
    QGuiApplication::setLayoutDirection(previous);
    ASSERT_GT(inkCentre(printed), 0);
    EXPECT_NEAR(inkCentre(previewed), inkCentre(printed), 3.0);
}
