/*
 * Opens a ChequeDesigner inside this bordered panel, sizes and centres the panel around it, and
 * removes it when it closes. Open and OpenToPrint both go through open, which loads the layout,
 * prepares the canvas and hands over the data before anything shows; a throw at any step deletes
 * the new designer and leaves the panel as it was. The formClosed connection clears m_designer and
 * emits designerClosed, so PassKeyName reaches a designer only while one is held.
 */
#include "DesignerHost.h"

#include "cheque/DesignerMetrics.h"
#include "desktop/KeyCommandEvent.h"

DesignerHost::DesignerHost(QWidget *page, int top, Centring centring)
    : QFrame(page)
    , m_top(top)
    , m_centring(centring)
{
    setObjectName(u"RzPanel1"_qs);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(3);
    hide();
}

void DesignerHost::Open(int id, Rials amount, const QString &payee, const QString &date)
{
    open(id, false, [&](ChequeDesigner &designer) {
        designer.SetTestAmount(amount);
        designer.SetTestPayee(payee);
        designer.SetTestDate(date);
    });
}

void DesignerHost::OpenToPrint(const ChequePrintInput &cheque)
{
    open(cheque.layoutId, true, [&](ChequeDesigner &designer) { designer.SetCheque(cheque); });
}

void DesignerHost::open(int id, bool printMode, const std::function<void(ChequeDesigner &)> &give)
{
    // While a designer is held, another open is ignored silently and throws nothing.
    if (m_designer)
        return;
    auto *designer = new ChequeDesigner(this);
    try {
        designer->OpenDefinition(id);
        designer->PrepareCanvas(printMode);
        give(*designer);
    } catch (...) {
        delete designer;
        throw;
    }
    // Hidden while it is set up; showing the panel shows the designer, whose
    // show step builds its previews from the cheque it was given.
    hide();
    m_designer = designer;
    designer->move(3, 3);
    // The designer sits 3 pixels in from each side, so a 600x300 designer gives a 606x306 panel.
    resize(designer->width() + 6, designer->height() + 6);
    Recentre();
    connect(designer, &ChequeDesigner::formClosed, this, [this] {
        hide();
        // m_designer is a QPointer and is null once the designer is destroyed; deleteLater waits
        // for the event loop, so the designer is not destroyed inside its own signal.
        if (m_designer)
            m_designer->deleteLater();
        m_designer = nullptr;
        emit designerClosed();
    });
    show();
    designer->setFocus();
}

bool DesignerHost::PassKeyName(const QString &keyName)
{
    return m_designer && SendKeyCommand(m_designer, keyName);
}

void DesignerHost::Recentre()
{
    if (!parentWidget())
        return;
    const int centred = m_centring == Centring::Panel || !m_designer ? width() : m_designer->width();
    // Half the spare width, e.g. a 1000-pixel page and a 606-pixel panel give 197 before
    // DesignerMetrics::nearest.
    move(int(DesignerMetrics::nearest((parentWidget()->width() - centred) / 2.0)), m_top);
}
