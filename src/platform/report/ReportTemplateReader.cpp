/*
 * Parses a report template from XML into a ReportTemplate, rejecting any element, attribute or
 * value it does not know. readFile and read check the size, then a fresh reader walks the stream
 * top-down. readReport finds the <report> root, readPage and readBand add each page and band
 * before reading children into the stored copy, and the box readers build boxes from attributes.
 * Value parsers call fail, which always throws ReportError with the source name and current line,
 * so they never return on bad input. m_names gathers every name read, keeping names unique across
 * the template.
 */
#include "ReportTemplateReader.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Attribute words and the values they select; readChoice matches them exactly and
// case-sensitively.
constexpr std::pair<QStringView, ReportPaperKind> kPaperKinds[] = {{u"A4", ReportPaperKind::A4},
                                                                   {u"custom", ReportPaperKind::Custom}};
constexpr std::pair<QStringView, ReportOrientation> kOrientations[] = {{u"portrait", ReportOrientation::Portrait},
                                                                       {u"landscape", ReportOrientation::Landscape}};
constexpr std::pair<QStringView, ReportBandKind> kBandKinds[] = {{u"title", ReportBandKind::Title},
                                                                 {u"pageHeader", ReportBandKind::PageHeader},
                                                                 {u"masterData", ReportBandKind::MasterData},
                                                                 {u"pageFooter", ReportBandKind::PageFooter},
                                                                 {u"summary", ReportBandKind::Summary}};
constexpr std::pair<QStringView, ReportHAlign> kHAligns[] = {
    {u"left", ReportHAlign::Left}, {u"right", ReportHAlign::Right}, {u"center", ReportHAlign::Center}};
constexpr std::pair<QStringView, ReportVAlign> kVAligns[] = {
    {u"top", ReportVAlign::Top}, {u"center", ReportVAlign::Center}, {u"bottom", ReportVAlign::Bottom}};
constexpr std::pair<QStringView, ReportFrame::Style> kFrameStyles[] = {
    {u"solid", ReportFrame::Style::Solid}, {u"dash", ReportFrame::Style::Dash}, {u"dot", ReportFrame::Style::Dot}};
// Frame side words map to flags that readFrameSides ORs together, with "all" and "none" combining
// like the rest.
constexpr std::pair<QStringView, int> kFrameSides[] = {
    {u"left", ReportFrame::Left},     {u"top", ReportFrame::Top},      {u"right", ReportFrame::Right},
    {u"bottom", ReportFrame::Bottom}, {u"all", ReportFrame::AllSides}, {u"none", ReportFrame::NoSide}};

// Paths in messages use the platform's own separators.
QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

ReportTemplate ReportTemplateReader::readFile(const QString &path)
{
    QFile file(path);
    // A missing path or a directory throws before any read is tried.
    if (!QFileInfo(path).isFile())
        throw ReportError(QStringLiteral("فايل قالب گزارش «%1» پيدا نشد. فايل را در پوشه reports برنامه بگذاريد.")
                              .arg(shownPath(path)));
    // Open failures carry the file's own error text.
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("فايل قالب گزارش «%1» خوانده نشد: %2").arg(shownPath(path), file.errorString()));
    // One byte more than a template may have tells a file that is too large.
    const QByteArray xml = file.read(kMaxTemplateBytes + 1);
    // An oversize read is left to read(), which reports the size, so read errors are reported only
    // within the limit. For example, with a limit of N bytes a file of N + 5 bytes reads N + 1,
    // which read() rejects.
    if (xml.size() <= kMaxTemplateBytes && file.error() != QFileDevice::NoError)
        throw ReportError(
            QStringLiteral("فايل قالب گزارش «%1» خوانده نشد: %2").arg(shownPath(path), file.errorString()));
    return read(xml, path);
}

ReportTemplate ReportTemplateReader::read(const QByteArray &xml, const QString &sourceName)
{
    // The same limit holds for XML handed to read directly.
    if (xml.size() > kMaxTemplateBytes) {
        throw ReportError(QStringLiteral("قالب گزارش «%1» بيش از %2 بايت است؛ قالب به اين بزرگي پذيرفته "
                                         "نمي‌شود.")
                              .arg(shownPath(sourceName))
                              .arg(kMaxTemplateBytes));
    }
    // Each call uses a fresh reader, so its name set starts empty.
    ReportTemplateReader reader(xml, sourceName);
    return reader.readReport();
}

ReportTemplateReader::ReportTemplateReader(const QByteArray &xml, const QString &sourceName)
    : m_xml(xml)
    , m_sourceName(sourceName)
{
}

ReportTemplate ReportTemplateReader::readReport()
{
    ReportTemplate report;
    // Before the root: no document type, so no entity of the template's own
    // and nothing fetched from elsewhere; an entity that XML itself does not
    // declare is then a well-formedness error.
    while (!m_xml.atEnd() && m_xml.readNext() != QXmlStreamReader::StartElement) {
        if (m_xml.tokenType() == QXmlStreamReader::DTD)
            fail(QStringLiteral("قالب نبايد تعريف نوع سند (DOCTYPE) داشته باشد."));
    }
    // The loop ended at the end of input or on an error without any start element. A parser error
    // is reported in preference to the missing-root message.
    if (m_xml.tokenType() != QXmlStreamReader::StartElement) {
        if (m_xml.hasError())
            fail(m_xml.errorString());
        fail(QStringLiteral("عنصر <report> در آن نيست."));
    }
    if (m_xml.name() != u"report")
        fail(QStringLiteral("عنصر ناشناخته <%1>؛ قالب بايد با <report> شروع شود.").arg(m_xml.name()));
    // The root takes no attributes; the first one present is named in the error.
    if (!m_xml.attributes().isEmpty())
        failUnknownAttribute(m_xml.attributes().first().name());
    // readNextStartElement returns false at </report> or on an error; errors are caught by the
    // check after the trailing read.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"page")
            fail(QStringLiteral("عنصر ناشناخته <%1> در <report>.").arg(m_xml.name()));
        readPage(report);
    }
    // Whatever follows the root element must still be well formed.
    while (!m_xml.atEnd())
        m_xml.readNext();
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return report;
}

void ReportTemplateReader::readPage(ReportTemplate &report)
{
    ReportPage page;
    ReportPaperKind kind = ReportPaperKind::A4;
    // -1 marks a size that was not written, since any written width or height must be at least 1.
    double width = -1.0;
    double height = -1.0;
    for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == u"name")
            page.setName(readName(value));
        else if (name == u"paper")
            kind = readChoice(name, value, kPaperKinds);
        else if (name == u"width")
            width = readNumber(name, value, 1.0);
        else if (name == u"height")
            height = readNumber(name, value, 1.0);
        else if (name == u"orientation")
            page.setOrientation(readChoice(name, value, kOrientations));
        else if (name == u"leftMargin")
            page.setLeftMargin(readNumber(name, value, 0.0));
        else if (name == u"rightMargin")
            page.setRightMargin(readNumber(name, value, 0.0));
        else if (name == u"topMargin")
            page.setTopMargin(readNumber(name, value, 0.0));
        else if (name == u"bottomMargin")
            page.setBottomMargin(readNumber(name, value, 0.0));
        else
            failUnknownAttribute(name);
    }
    if (page.name().isEmpty())
        fail(QStringLiteral("<page> نام ندارد."));
    // A4 takes no size of its own, while custom paper needs both sizes: paper="custom" width="80"
    // alone fails.
    if (kind == ReportPaperKind::A4) {
        if (width >= 0.0 || height >= 0.0)
            fail(QStringLiteral("اندازه برگه فقط براي paper=\"custom\" نوشته مي‌شود."));
        page.setPaperKind(ReportPaperKind::A4);
    } else {
        if (width < 0.0 || height < 0.0)
            fail(QStringLiteral("برگه custom بايد width و height داشته باشد."));
        page.setPaperWidth(width);
        page.setPaperHeight(height);
    }
    // The page is stored first and its bands go into the stored copy, whose address the template's
    // deque keeps fixed.
    ReportPage &added = report.addPage(page);
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"band")
            fail(QStringLiteral("عنصر ناشناخته <%1> در <page>.").arg(m_xml.name()));
        readBand(added);
    }
}

void ReportTemplateReader::readBand(ReportPage &page)
{
    ReportBand band;
    bool hasKind = false;
    for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == u"name")
            band.setName(readName(value));
        else if (name == u"kind") {
            band.setKind(readChoice(name, value, kBandKinds));
            hasKind = true;
        } else if (name == u"height")
            band.setHeight(readNumber(name, value, 0.0));
        else
            failUnknownAttribute(name);
    }
    if (band.name().isEmpty())
        fail(QStringLiteral("<band> نام ندارد."));
    // Besides the name, only the kind is required; height may be left out.
    if (!hasKind)
        fail(QStringLiteral("نوع باند «%1» (kind) نوشته نشده است.").arg(band.name()));
    // As with pages, children are read into the band that addBand returns.
    ReportBand &added = page.addBand(band);
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"text")
            readTextBox(added);
        else if (m_xml.name() == u"picture")
            readPictureBox(added);
        else
            fail(QStringLiteral("عنصر ناشناخته <%1> در <band>.").arg(m_xml.name()));
    }
}

void ReportTemplateReader::readTextBox(ReportBand &band)
{
    ReportTextBox box;
    // Frame attributes are gathered into one ReportFrame and set on the box once all attributes
    // are read.
    ReportFrame frame;
    for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        // Name, position, size and visibility are shared with picture boxes; everything else is
        // text-specific.
        if (readGeometry(box, name, value))
            continue;
        if (name == u"fill")
            box.setFillColor(readColor(name, value));
        else if (name == u"frame")
            frame.sides = readFrameSides(name, value);
        else if (name == u"frameStyle")
            frame.style = readChoice(name, value, kFrameStyles);
        else if (name == u"frameWidth")
            frame.width = readNumber(name, value, 0.0);
        else if (name == u"frameColor")
            frame.color = readColor(name, value);
        else if (name == u"font")
            box.setFontName(value);
        else if (name == u"fontSize")
            box.setFontSize(readNumber(name, value, 1.0));
        else if (name == u"bold")
            box.setFontBold(readBool(name, value));
        else if (name == u"color")
            box.setTextColor(readColor(name, value));
        else if (name == u"hAlign")
            box.setHAlign(readChoice(name, value, kHAligns));
        else if (name == u"vAlign")
            box.setVAlign(readChoice(name, value, kVAligns));
        else if (name == u"wordWrap")
            box.setWordWrap(readBool(name, value));
        else if (name == u"rightToLeft")
            box.setRightToLeft(readBool(name, value));
        else
            failUnknownAttribute(name);
    }
    if (box.name().isEmpty())
        fail(QStringLiteral("<text> نام ندارد."));
    box.setFrame(frame);
    // readElementText consumes the closing tag. A child element inside <text> is an error, checked
    // just below.
    box.setText(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
    if (m_xml.hasError())
        fail(m_xml.errorString());
    band.addTextBox(box);
}

void ReportTemplateReader::readPictureBox(ReportBand &band)
{
    ReportPictureBox box;
    for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
        if (!readGeometry(box, attribute.name(), attribute.value().toString()))
            failUnknownAttribute(attribute.name());
    }
    if (box.name().isEmpty())
        fail(QStringLiteral("<picture> نام ندارد."));
    // A <picture> element must have no child elements.
    expectNoChildren();
    band.addPictureBox(box);
}

// The attributes every box has; false when the attribute is not one of them.
template <typename Box>
bool ReportTemplateReader::readGeometry(Box &box, QStringView attribute, const QString &value)
{
    // Positions may be negative, down to -1e9, while sizes must be at least 0.
    constexpr double kAnyPosition = -1e9;
    if (attribute == u"name")
        box.setName(readName(value));
    else if (attribute == u"left")
        box.setLeft(readNumber(attribute, value, kAnyPosition));
    else if (attribute == u"top")
        box.setTop(readNumber(attribute, value, kAnyPosition));
    else if (attribute == u"width")
        box.setWidth(readNumber(attribute, value, 0.0));
    else if (attribute == u"height")
        box.setHeight(readNumber(attribute, value, 0.0));
    else if (attribute == u"visible")
        box.setVisible(readBool(attribute, value));
    else
        return false;
    return true;
}

QString ReportTemplateReader::readName(const QString &value)
{
    if (value.isEmpty())
        fail(QStringLiteral("نام خالي است."));
    // One set covers pages, bands and boxes, so a band and a box cannot share a name either.
    if (m_names.contains(value))
        fail(QStringLiteral("نام «%1» دو بار آمده است؛ نام هر شيء قالب بايد يکتا باشد.").arg(value));
    m_names.insert(value);
    return value;
}

double ReportTemplateReader::readNumber(QStringView attribute, const QString &value, double minimum)
{
    bool ok = false;
    // Surrounding spaces are allowed. NaN, infinity and values below the minimum fail; for
    // example, fontSize="0" fails its minimum of 1.
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < minimum)
        failValue(attribute, value);
    return number;
}

bool ReportTemplateReader::readBool(QStringView attribute, const QString &value)
{
    // Only the exact lowercase words true and false are accepted.
    if (value == u"true")
        return true;
    if (value == u"false")
        return false;
    failValue(attribute, value);
}

QColor ReportTemplateReader::readColor(QStringView attribute, const QString &value)
{
    // "none" yields an invalid QColor. Any other text must be a colour QColor::fromString accepts,
    // such as #RRGGBB or a colour name.
    if (value == u"none")
        return QColor();
    const QColor color = QColor::fromString(value);
    if (!color.isValid())
        failValue(attribute, value);
    return color;
}

int ReportTemplateReader::readFrameSides(QStringView attribute, const QString &value)
{
    int sides = ReportFrame::NoSide;
    // Words are comma separated and trimmed, so "left, top" gives Left | Top. An empty value
    // splits into one empty word and fails.
    for (QStringView word : QStringView(value).split(u',')) {
        const auto found = std::find_if(std::begin(kFrameSides), std::end(kFrameSides),
                                        [word](const auto &side) { return side.first == word.trimmed(); });
        if (found == std::end(kFrameSides))
            failValue(attribute, value);
        sides |= found->second;
    }
    return sides;
}

template <typename Enum, std::size_t N>
Enum ReportTemplateReader::readChoice(QStringView attribute, const QString &value,
                                      const std::pair<QStringView, Enum> (&choices)[N])
{
    for (const auto &[word, choice] : choices) {
        if (word == value)
            return choice;
    }
    // failValue throws, so nothing is returned after the loop.
    failValue(attribute, value);
}

void ReportTemplateReader::expectNoChildren()
{
    // readNextStartElement returns false at the element's own end tag; a child element found
    // instead is named in the error.
    if (m_xml.readNextStartElement())
        fail(QStringLiteral("عنصر ناشناخته <%1>.").arg(m_xml.name()));
    if (m_xml.hasError())
        fail(m_xml.errorString());
}

void ReportTemplateReader::fail(const QString &problem) const
{
    // Always throws; every caller relies on this to stop parsing at the first problem.
    throw ReportError(QStringLiteral("قالب گزارش «%1»، سطر %2: %3")
                          .arg(shownPath(m_sourceName))
                          .arg(m_xml.lineNumber())
                          .arg(problem));
}

void ReportTemplateReader::failValue(QStringView attribute, const QString &value) const
{
    // The message names both the rejected text and its attribute.
    fail(QStringLiteral("مقدار «%1» براي %2 درست نيست.").arg(value, attribute));
}

void ReportTemplateReader::failUnknownAttribute(QStringView attribute) const
{
    // m_xml.name() is still the element whose attribute was rejected.
    fail(QStringLiteral("ويژگي ناشناخته %1 در <%2>.").arg(attribute, m_xml.name()));
}
