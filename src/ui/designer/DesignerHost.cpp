#include "DesignerHost.h"

#include "cheque/DesignerMetrics.h"
#include "desktop/KeyCommandEvent.h"

TDesignerHost::TDesignerHost(QWidget *page, int top, Centring centring)
    : QFrame(page)
    , m_top(top)
    , m_centring(centring)
{
    setObjectName(u"RzPanel1"_qs);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(3);
    hide();
}

void TDesignerHost::Open(int id, qint64 amount, const QString &payee, const QString &date)
{
    open(id, false, [&](TfrmChqDesign &designer) {
        designer.SetTestAmount(double(amount));
        designer.SetTestPayee(payee);
        designer.SetTestDate(date);
    });
}

void TDesignerHost::OpenToPrint(const ChequePrintInput &cheque)
{
    open(cheque.layoutId, true, [&](TfrmChqDesign &designer) { designer.SetCheque(cheque); });
}

void TDesignerHost::open(int id, bool printMode, const std::function<void(TfrmChqDesign &)> &give)
{
    if (m_designer)
        return;
    auto *designer = new TfrmChqDesign(this);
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
    resize(designer->width() + 6, designer->height() + 6);
    Recentre();
    connect(designer, &TfrmChqDesign::formClosed, this, [this] {
        hide();
        if (m_designer)
            m_designer->deleteLater();
        m_designer = nullptr;
        emit designerClosed();
    });
    show();
    designer->setFocus();
}

bool TDesignerHost::PassKeyName(const QString &keyName)
{
    return m_designer && SendKeyCommand(m_designer, keyName);
}

void TDesignerHost::Recentre()
{
    if (!parentWidget())
        return;
    const int centred = m_centring == Centring::Panel || !m_designer ? width() : m_designer->width();
    move(int(DesignerMetrics::nearest((parentWidget()->width() - centred) / 2.0)), m_top);
}
