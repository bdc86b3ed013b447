#include "platform/report/ReportEngine.h"
#include "platform/report/ReportUnits.h"

#include <gtest/gtest.h>

namespace {

// Bands 20, 10, 30, 20 and 10 mm high on A4 with 10 mm margins; each band's
// one box shows which band and row it printed for.
const QByteArray kListTemplate =
    R"(<report><page name="List" paper="A4" leftMargin="10" rightMargin="10" topMargin="10" bottomMargin="10">
  <band name="Title" kind="title" height="75.5906"><text name="title" width="100" height="10">title</text></band>
  <band name="Header" kind="pageHeader" height="37.7953"><text name="header" width="100" height="10">header [n]</text></band>
  <band name="Row" kind="masterData" height="113.3859"><text name="row" top="3.77953" width="100" height="10">row [n]</text></band>
  <band name="Summary" kind="summary" height="75.5906"><text name="summary" width="100" height="10">summary [n]</text></band>
  <band name="Footer" kind="pageFooter" height="37.7953"><text name="footer" width="100" height="10">footer [n]</text></band>
</page></report>)";

struct Placed
{
    QString text;
    double topMm;
    friend bool operator==(const Placed &, const Placed &) = default;
    friend void PrintTo(const Placed &p, std::ostream *os) { *os << p.text.toStdString() << " at " << p.topMm; }
};

std::vector<Placed> placedOn(const ReportPreparedPage &page)
{
    std::vector<Placed> placed;
    for (const ReportItem &item : page.items) {
        const auto &box = std::get<ReportTextBox>(item);
        EXPECT_NEAR(ReportUnits::toMm(box.left()), 10.0, 1e-9);
        placed.push_back({box.text(), std::round(ReportUnits::toMm(box.top()) * 1000) / 1000});
    }
    return placed;
}

ReportDataSet numbers(int rows)
{
    ReportDataSet data({u"n"_qs});
    for (int i = 1; i <= rows; ++i)
        data.addRow({QString::number(i)});
    return data;
}

} // namespace

// 267 mm lie between the top margin and the footer: the first sheet holds the
// title, the header and 7 rows, the next ones the header and 8 rows; the
// summary follows the last row; every sheet ends with its footer.
TEST(ReportPrepareTest, RowsFlowOntoNewSheets)
{
    ReportEngine engine;
    engine.loadFromXml(kListTemplate, u"list.fr3"_qs);
    engine.setDataSet(numbers(20));
    engine.prepare();
    ASSERT_EQ(engine.pageCount(), 3);

    std::vector<Placed> first = {{u"title"_qs, 10}, {u"header 1"_qs, 30}};
    for (int i = 1; i <= 7; ++i)
        first.push_back({QStringLiteral("row %1").arg(i), 40 + 30.0 * (i - 1) + 1});
    first.push_back({u"footer 7"_qs, 277});
    EXPECT_EQ(placedOn(engine.preparedPages()[0]), first);

    std::vector<Placed> second = {{u"header 8"_qs, 10}};
    for (int i = 8; i <= 15; ++i)
        second.push_back({QStringLiteral("row %1").arg(i), 20 + 30.0 * (i - 8) + 1});
    second.push_back({u"footer 15"_qs, 277});
    EXPECT_EQ(placedOn(engine.preparedPages()[1]), second);

    std::vector<Placed> third = {{u"header 16"_qs, 10}};
    for (int i = 16; i <= 20; ++i)
        third.push_back({QStringLiteral("row %1").arg(i), 20 + 30.0 * (i - 16) + 1});
    third.push_back({u"summary 20"_qs, 170});
    third.push_back({u"footer 20"_qs, 277});
    EXPECT_EQ(placedOn(engine.preparedPages()[2]), third);
    for (const ReportPreparedPage &page : engine.preparedPages())
        EXPECT_EQ(page.paperSizeMm, QSizeF(210, 297));
}

// With no rows the page still prints, without its data band; a summary that
// no longer fits goes onto a sheet of its own.
TEST(ReportPrepareTest, EmptyDataAndOverflowingSummary)
{
    ReportEngine engine;
    engine.loadFromXml(kListTemplate, u"list.fr3"_qs);
    engine.prepare();
    ASSERT_EQ(engine.pageCount(), 1);
    EXPECT_EQ(
        placedOn(engine.preparedPages()[0]),
        (std::vector<Placed>{{u"title"_qs, 10}, {u"header "_qs, 30}, {u"summary "_qs, 40}, {u"footer "_qs, 277}}));

    engine.setDataSet(numbers(15)); // 7 + 8 rows leave 17 mm above the footer
    engine.prepare();
    ASSERT_EQ(engine.pageCount(), 3);
    EXPECT_EQ(placedOn(engine.preparedPages()[2]),
              (std::vector<Placed>{{u"header 15"_qs, 10}, {u"summary 15"_qs, 20}, {u"footer 15"_qs, 277}}));
}

// A band taller than the sheet prints where it starts rather than pushing
// every row onto a sheet of its own for ever.
TEST(ReportPrepareTest, BandTallerThanTheSheetPrintsOnce)
{
    ReportEngine engine;
    engine.loadFromXml(R"(<report><page name="P" paper="custom" width="100" height="50" topMargin="0" bottomMargin="0">
      <band name="Row" kind="masterData" height="400"><text name="row" width="100" height="10">[n]</text></band>
    </page></report>)",
                       u"tall.fr3"_qs);
    engine.setDataSet(numbers(2));
    engine.prepare();
    ASSERT_EQ(engine.pageCount(), 2);
    EXPECT_EQ(placedOn(engine.preparedPages()[0]), (std::vector<Placed>{{u"1"_qs, 0}}));
    EXPECT_EQ(placedOn(engine.preparedPages()[1]), (std::vector<Placed>{{u"2"_qs, 0}}));
}
