#pragma once

#include "desktop/ChmArchive.h"

#include <QTextBrowser>

class QToolButton;

// The help viewer of the help tab: shows the pages of the compiled help file,
// read in-process, with their links and pictures resolved inside the file.
// Links to web addresses open in the desktop's browser. A bar across its top
// holds the buttons back ("قبلي"), forward ("بعدي") and contents ("فهرست",
// the first page). Tables of right-to-left pages read from the right: their
// first column stands at the right and the table against the right edge.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    // Opens the help file. When it cannot be read the viewer shows a Persian
    // message saying so, and false is returned.
    bool openHelpFile(const QString &path);
    bool isHelpFileOpen() const { return m_archive.isOpen(); }

    // Shows a page of the help file ("bank.htm"); an empty name shows the
    // first page. A page the file does not hold gives a message in its place.
    void showPage(const QString &page);
    // The page shown, as a path inside the help file ("/bank.htm").
    QString currentPage() const;

    QVariant loadResource(int type, const QUrl &name) override;

    QToolButton *backButton() const { return m_back; }
    QToolButton *forwardButton() const { return m_forward; }
    QToolButton *contentsButton() const { return m_contents; }

    static constexpr auto DefaultPage = "index.htm";

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void followLink(const QUrl &link);
    void showMessage(const QString &message);
    void placeNavigationBar();

    ChmArchive m_archive;
    bool m_showingMessage = false;
    QWidget *m_navigationBar = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_contents = nullptr;
};

// The page with every table of a right-to-left page (one whose html or body
// element says dir="rtl") mirrored for the rich-text layout, which places
// the columns of a table from the left whatever its direction: the cells of
// each row in reverse order, so that the first column shows at the right,
// and the table aligned right unless it names its own alignment. Spanned
// cells keep their places; a short row is filled with empty cells at its end,
// so that its cells stay under their columns. Tables marked dir="ltr", and
// every table of other pages, are left alone.
QString MirrorRightToLeftTables(const QString &html);
