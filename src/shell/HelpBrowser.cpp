/*
 * Shows pages of a compiled help archive in a QTextBrowser under a private chm: scheme. showPage
 * and followLink set chm: sources, and loadResource answers them from the archive; everything else
 * goes to QTextBrowser or the desktop. m_showingMessage marks when a Persian error text stands in
 * place of a page, so currentPage reports nothing then.
 */
#include "HelpBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

constexpr auto Scheme = "chm";

// "bank.htm" and "/bank.htm" both become chm:/bank.htm, the path form the archive is asked for.
QUrl pageUrl(const QString &page)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(Scheme));
    url.setPath(page.startsWith(u'/') ? page : u'/' + page);
    return url;
}

} // namespace

THelpBrowser::THelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(u"HelpViewer"_qs);
    // QTextBrowser does not follow links itself; followLink chooses between the archive and the
    // desktop.
    setOpenLinks(false);
    setLayoutDirection(Qt::RightToLeft);
    connect(this, &QTextBrowser::anchorClicked, this, &THelpBrowser::followLink);
}

bool THelpBrowser::openHelpFile(const QString &path)
{
    if (m_archive.open(path))
        return true;
    showMessage(u"فايل راهنماي نرم افزار ( "_qs + QFileInfo(path).fileName()
                + u" ) در پوشه نرم افزار پيدا نشد يا خراب است ؛ نرم افزار را دوباره نصب کنيد"_qs);
    return false;
}

void THelpBrowser::showPage(const QString &page)
{
    if (!m_archive.isOpen())
        return;
    const QUrl url = pageUrl(page.isEmpty() ? QString::fromLatin1(DefaultPage) : page);
    if (!m_archive.contains(url.path())) {
        showMessage(u"صفحه "_qs + url.path().mid(1) + u" در راهنماي نرم افزار وجود ندارد"_qs);
        return;
    }
    m_showingMessage = false;
    setSource(url);
}

QString THelpBrowser::currentPage() const
{
    // Empty while a message is shown or when the source did not come from the archive.
    if (m_showingMessage || source().scheme() != QLatin1String(Scheme))
        return {};
    return source().path();
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() != QLatin1String(Scheme))
        return QTextBrowser::loadResource(type, name);
    const QByteArray bytes = m_archive.read(name.path());
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        // The pages declare their own character set; UTF-8 when they do not.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        return QString(decoder.decode(bytes));
    }
    // Pictures and other resources go back as raw bytes.
    return bytes;
}

void THelpBrowser::followLink(const QUrl &link)
{
    // Resolved against the current page, so a relative link to c.htm from chm:/a/b.htm becomes
    // chm:/a/c.htm.
    const QUrl target = source().resolved(link);
    if (target.scheme() == QLatin1String(Scheme)) {
        m_showingMessage = false;
        setSource(target);
    }
    else
        QDesktopServices::openUrl(target);
}

void THelpBrowser::showMessage(const QString &message)
{
    m_showingMessage = true;
    setHtml(u"<html><body dir=\"rtl\"><p style=\"font-size: large; color: #a01010;\">"_qs + message.toHtmlEscaped()
            + u"</p></body></html>"_qs);
}
