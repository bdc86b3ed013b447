#pragma once

#include "ChequeDesigner.h"

#include <QFrame>
#include <QPointer>

#include <functional>

// The bordered panel on a window's page that holds the cheque designer: the
// cheque definitions lay a layout out in it, the issued-cheque register
// prints a cheque from it. The window shows its page, then opens the
// designer here; the panel keeps 3 pixels around it, stands `top` pixels
// from the page's top and is centred across the page: its left edge half the
// page's width less the panel's width (Centring::Panel) or less the
// designer's width (Centring::Designer) from the page's left.
//
//   showPage(DesignPage);
//   m_host->Open(id, SampleAmount, SamplePayee, SolarHijri::TodayShamsi());
//   connect(m_host, &DesignerHost::designerClosed, this, &ChequeLayoutsWindow::DesignFormClose);
class DesignerHost : public QFrame
{
    Q_OBJECT

public:
    enum class Centring { Panel, Designer };
    DesignerHost(QWidget *page, int top, Centring centring);

    // Opens the layout `id` in a new designer in layout mode with the test
    // data, and shows it here. A layout that is not stored, or test data the
    // designer refuses, throws before anything shows, and the panel stays as
    // it was.
    void Open(int id, Rials amount, const QString &payee, const QString &date);
    // Opens a new designer in print mode on the cheque's layout, showing and
    // printing `cheque` (ChequePrintInputFor); a layout that is not stored
    // throws as above.
    void OpenToPrint(const ChequePrintInput &cheque);
    ChequeDesigner *designer() const { return m_designer; }
    // Hands a key name to the designer; false when none shows.
    bool PassKeyName(const QString &keyName);
    // Centred again across the page, after the page's width changed.
    void Recentre();

signals:
    // The designer closed itself with its exit button and is gone.
    void designerClosed();

private:
    // `give` hands the new designer its cheque.
    void open(int id, bool printMode, const std::function<void(ChequeDesigner &)> &give);

    int m_top;
    Centring m_centring;
    QPointer<ChequeDesigner> m_designer;
};
