#include "platform/fonts/FontSubstitutions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreviewDialog.h"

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
