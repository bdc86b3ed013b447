/*
 * Shows the help file's pages in a QTextBrowser, addressed by URLs of the chm scheme. loadResource
 * reads each one from the open archive and decodes it, and it passes HTML through
 * MirrorRightToLeftTables. followLink keeps chm targets in the viewer and hands other schemes to
 * the desktop. showMessage puts escaped error text in place of a page and raises m_showingMessage,
 * which sourceChanged lowers again, so that currentPage gives no page meanwhile. A bar of three
 * tool buttons lies over the viewport's top margin, and showPage shows nothing until openHelpFile
 * has succeeded.
 */
#include "HelpBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// loadResource, followLink and currentPage use this scheme to tell help-file resources from all
// others.
constexpr auto Scheme = "chm";

// Every pattern here ignores case and lets "." cross line breaks, because tags may be written in
// any case and split over lines.
constexpr QRegularExpression::PatternOptions HtmlPattern =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

bool isRightToLeftPage(const QString &html)
{
    // Matches dir=rtl, quoted or not, only on the opening html or body tag; a dir on any other
    // element does not count.
    static const QRegularExpression rtl(uR"(<(?:html|body)\b[^>]*\bdir\s*=\s*["']?rtl\b)"_qs, HtmlPattern);
    return html.contains(rtl);
}

// The number captured from the cell's own opening tag, raised to at least 1: a missing attribute
// or a span of 0 both give 1.
int spanOf(const QString &openTag, const QRegularExpression &attribute)
{
    const QRegularExpressionMatch match = attribute.match(openTag);
    return match.hasMatch() ? std::max(1, match.captured(1).toInt()) : 1;
}

// One table, "<table ...>...</table>", whose inner tables are already
// mirrored and stand in it as place holders.
QString mirrorTable(const QString &table)
{
    static const QRegularExpression ltr(uR"(\bdir\s*=\s*["']?ltr\b)"_qs, HtmlPattern);
    static const QRegularExpression align(uR"(\balign\s*=)"_qs, HtmlPattern);
    static const QRegularExpression rowStart(uR"(<tr\b)"_qs, HtmlPattern);
    static const QRegularExpression cellStart(uR"(<t[dh]\b)"_qs, HtmlPattern);
    static const QRegularExpression rowEnd(uR"(</(?:tr|tbody|thead|tfoot)\b)"_qs, HtmlPattern);
    static const QRegularExpression colspan(uR"(\bcolspan\s*=\s*["']?(\d+))"_qs, HtmlPattern);
    static const QRegularExpression rowspan(uR"(\browspan\s*=\s*["']?(\d+))"_qs, HtmlPattern);

    // open is only the table's own opening tag, so only a dir="ltr" there keeps the table as it
    // is.
    const qsizetype openEnd = table.indexOf(u'>') + 1;
    QString open = table.left(openEnd);
    if (open.contains(ltr))
        return table;
    // Position 6 is just after "<table", so the attribute lands inside the opening tag.
    if (!open.contains(align))
        open.insert(6, u" align=\"right\""_qs);
    // The innermost match ends in its closing table tag, so the last "</" starts that tag and
    // inner is everything between the two tags.
    const qsizetype closeStart = table.lastIndexOf(u"</"_qs);
    const QString inner = table.mid(openEnd, closeStart - openEnd);

    struct Cell
    {
        QString html;
        int start;
        int span;
    };
    struct Row
    {
        QString head; // "<tr ...>" and what stands before the first cell
        std::vector<Cell> cells;
        QString tail; // from the end of the last cell
        // Per column, how many rows a rowspan from an earlier row still covers, as it stood when
        // this row began.
        std::vector<int> coveredFromAbove;
    };
    std::vector<Row> rows;
    QList<qsizetype> rowStarts;
    for (auto it = rowStart.globalMatch(inner); it.hasNext();)
        rowStarts.append(it.next().capturedStart());
    // Whatever stands before the first row, such as a caption or a tbody tag, is copied through
    // unchanged.
    const QString before = rowStarts.isEmpty() ? inner : inner.left(rowStarts.first());
    std::vector<int> spannedBelow; // for each column, the rows still covered by a cell above
    int columns = 0;
    for (qsizetype i = 0; i < rowStarts.size(); ++i) {
        // A row's text runs to the next "<tr" or to the end of inner, so closing tags between rows
        // belong to the row before.
        const qsizetype end = i + 1 < rowStarts.size() ? rowStarts[i + 1] : inner.size();
        const QString text = inner.mid(rowStarts[i], end - rowStarts[i]);
        Row row;
        QList<qsizetype> cellStarts;
        for (auto it = cellStart.globalMatch(text); it.hasNext();)
            cellStarts.append(it.next().capturedStart());
        // A row with no cells is kept as it is and adds nothing to the column count.
        if (cellStarts.isEmpty()) {
            row.head = text;
            rows.push_back(row);
            continue;
        }
        row.head = text.left(cellStarts.first());
        row.coveredFromAbove = spannedBelow;
        const std::vector<int> &covered = row.coveredFromAbove;
        const auto isCovered = [&covered](int column) { return column < int(covered.size()) && covered[column] > 0; };
        int column = 0;
        qsizetype cellsEnd = text.size();
        for (qsizetype c = 0; c < cellStarts.size(); ++c) {
            qsizetype cellEnd = c + 1 < cellStarts.size() ? cellStarts[c + 1] : text.size();
            if (c + 1 == cellStarts.size()) {
                // The last cell stops at the first closing row or section tag after it, so that
                // tag and what follows go to the row's tail, not into the cell.
                const QRegularExpressionMatch close = rowEnd.match(text, cellStarts[c]);
                if (close.hasMatch())
                    cellEnd = close.capturedStart();
                cellsEnd = cellEnd;
            }
            Cell cell{text.mid(cellStarts[c], cellEnd - cellStarts[c]), 0, 1};
            const QString cellOpen = cell.html.left(cell.html.indexOf(u'>') + 1);
            cell.span = spanOf(cellOpen, colspan);
            // Example: row 1 is <td rowspan=2>A</td><td>B</td>, which leaves spannedBelow as
            // [1,0]; in row 2 column 0 is covered, so its first cell C starts at column 1.
            while (isCovered(column))
                ++column;
            cell.start = column;
            column += cell.span;
            const int down = spanOf(cellOpen, rowspan) - 1;
            if (int(spannedBelow.size()) < column)
                spannedBelow.resize(column, 0);
            // A rowspan of 2 stores 2 here, and the decrement after the row leaves 1 for the next
            // row; a cell without rowspan stores 1, which becomes 0.
            for (int k = cell.start; k < column; ++k)
                spannedBelow[k] = down + 1; // counted down below for this row too
            row.cells.push_back(cell);
        }
        for (int &rowsLeft : spannedBelow) {
            if (rowsLeft > 0)
                --rowsLeft;
        }
        row.tail = text.mid(cellsEnd);
        // Columns that are only covered from above count too, so a row beneath a wide rowspan
        // still gets the full width.
        columns = std::max({columns, column, int(covered.size())});
        rows.push_back(row);
    }

    // The mirrored rows: a short row first gets empty cells at its end.
    QString result = open + before;
    for (Row &row : rows) {
        if (!row.cells.empty()) {
            // Covered and filled columns are marked taken; every column still free gets an empty
            // cell, so each row accounts for every column.
            std::vector<bool> taken(columns, false);
            for (int k = 0; k < int(row.coveredFromAbove.size()); ++k)
                taken[k] = row.coveredFromAbove[k] > 0;
            for (const Cell &cell : row.cells)
                std::fill_n(taken.begin() + cell.start, cell.span, true);
            for (int k = 0; k < columns; ++k) {
                if (!taken[k])
                    row.cells.push_back({u"<td></td>"_qs, k, 1});
            }
            // Cells are ordered by the column they end at, latest first: A at (0, span 1) and B at
            // (1, span 2) in three columns come out B, A. A filler at column k sorts by k+1.
            std::stable_sort(row.cells.begin(), row.cells.end(),
                             [](const Cell &a, const Cell &b) { return a.start + a.span > b.start + b.span; });
        }
        result += row.head;
        for (const Cell &cell : row.cells)
            result += cell.html;
        result += row.tail;
    }
    return result + table.mid(closeStart);
}

QUrl pageUrl(const QString &page)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(Scheme));
    url.setPath(page.startsWith(u'/') ? page : u'/' + page);
    return url;
}

QString placeHolder(qsizetype index)
{
    // The closing character keeps place holder 1 from matching the start of place holder 11.
    return QChar(0xE000) + QString::number(index) + QChar(0xE001);
}

} // namespace

QString MirrorRightToLeftTables(const QString &html)
{
    // Pages not marked right-to-left are returned unchanged, tables and all.
    if (!isRightToLeftPage(html))
        return html;
    // Innermost tables first; each mirrored table waits as a place holder
    // until its outer table is done.
    static const QRegularExpression innermost(uR"(<table\b(?:(?!<table\b).)*?</table\s*>)"_qs, HtmlPattern);
    QString text = html;
    QStringList mirrored;
    // Each pass searches from the start again. A replaced table no longer contains "<table", so
    // its outer table becomes innermost on a later pass, and the loop ends when no table is left.
    for (QRegularExpressionMatch match = innermost.match(text); match.hasMatch(); match = innermost.match(text)) {
        mirrored.append(mirrorTable(match.captured()));
        text.replace(match.capturedStart(), match.capturedLength(), placeHolder(mirrored.size() - 1));
    }
    // Restored from the last index down: an outer table was mirrored after its inner ones and
    // holds their place holders, which the lower indexes then fill.
    for (qsizetype i = mirrored.size() - 1; i >= 0; --i)
        text.replace(placeHolder(i), mirrored[i]);
    return text;
}

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(u"HelpViewer"_qs);
    // The base class follows no links itself; anchorClicked goes to followLink, which chooses
    // between the viewer and the desktop.
    setOpenLinks(false);
    setLayoutDirection(Qt::RightToLeft);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
    // Every page shown, by a link, a topic or the history, ends a message.
    connect(this, &QTextBrowser::sourceChanged, this, [this] { m_showingMessage = false; });

    m_navigationBar = new QWidget(this);
    m_navigationBar->setObjectName(u"HelpNavigation"_qs);
    auto *bar = new QHBoxLayout(m_navigationBar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(4);
    const auto button = [&](const QString &text, QStyle::StandardPixmap icon, const QString &name) {
        auto *b = new QToolButton(m_navigationBar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(text);
        b->setIcon(style()->standardIcon(icon, nullptr, this));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // Every button starts disabled. Back and forward follow the browser's history signals, and
        // contents is enabled only by a successful openHelpFile.
        b->setEnabled(false);
        bar->addWidget(b);
        return b;
    };
    m_back = button(u"قبلي"_qs, QStyle::SP_ArrowBack, u"HelpBack"_qs);
    m_forward = button(u"بعدي"_qs, QStyle::SP_ArrowForward, u"HelpForward"_qs);
    m_contents = button(u"فهرست"_qs, QStyle::SP_DirHomeIcon, u"HelpContents"_qs);
    bar->addStretch();
    connect(this, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(this, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_back, &QToolButton::clicked, this, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, this, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this, [this] { showPage(QString()); });
    // The top margin is the bar's height, so pages start below the bar that placeNavigationBar
    // lays over it; resizeEvent places the bar again.
    setViewportMargins(0, m_navigationBar->sizeHint().height(), 0, 0);
    placeNavigationBar();
}

void HelpBrowser::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    placeNavigationBar();
}

void HelpBrowser::placeNavigationBar()
{
    const QRect inside = contentsRect();
    m_navigationBar->setGeometry(inside.left(), inside.top(), inside.width(), m_navigationBar->sizeHint().height());
}

bool HelpBrowser::openHelpFile(const QString &path)
{
    // On failure the contents button is disabled and the message names only the file, not its
    // folder.
    if (m_archive.open(path)) {
        m_contents->setEnabled(true);
        return true;
    }
    m_contents->setEnabled(false);
    showMessage(u"فايل راهنماي نرم افزار ( "_qs + QFileInfo(path).fileName()
                + u" ) در پوشه نرم افزار پيدا نشد يا خراب است ؛ نرم افزار را دوباره نصب کنيد"_qs);
    return false;
}

void HelpBrowser::showPage(const QString &page)
{
    // With no file open nothing is shown; openHelpFile has already put up its message.
    if (!m_archive.isOpen())
        return;
    const QUrl url = pageUrl(page.isEmpty() ? QString::fromLatin1(DefaultPage) : page);
    if (!m_archive.contains(url.path())) {
        // mid(1) drops the leading slash that pageUrl adds, so the message names the page as it
        // was given.
        showMessage(u"صفحه "_qs + url.path().mid(1) + u" در راهنماي نرم افزار وجود ندارد"_qs);
        return;
    }
    setSource(url);
}

QString HelpBrowser::currentPage() const
{
    // Empty while a message stands or before any help page has been set.
    if (m_showingMessage || source().scheme() != QLatin1String(Scheme))
        return {};
    return source().path();
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() != QLatin1String(Scheme))
        return QTextBrowser::loadResource(type, name);
    const QByteArray bytes = m_archive.read(name.path());
    // The decoder follows the page's byte order mark or meta charset. Only HTML is mirrored, style
    // sheets are only decoded, and pictures and other resources are returned as read.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        // The pages declare their own character set; UTF-8 when they do not.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(bytes);
        return type == QTextDocument::HtmlResource ? MirrorRightToLeftTables(text) : text;
    }
    return bytes;
}

void HelpBrowser::followLink(const QUrl &link)
{
    // Resolved against the current page, so a relative link such as "bank.htm" or "#part" stays
    // inside the help file.
    const QUrl target = source().resolved(link);
    if (target.scheme() == QLatin1String(Scheme))
        setSource(target);
    else
        QDesktopServices::openUrl(target);
}

void HelpBrowser::showMessage(const QString &message)
{
    // Raised before setHtml so that currentPage gives no page for the message; the text is escaped
    // so that it shows literally.
    m_showingMessage = true;
    setHtml(u"<html><body dir=\"rtl\"><p style=\"font-size: large; color: #a01010;\">"_qs + message.toHtmlEscaped()
            + u"</p></body></html>"_qs);
}
