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

void TDesignerHost::Open(int id, bool printMode, double amount, const QString &payee, const QString &date)
{
    if (m_designer)
        return;
    auto *designer = new TfrmChqDesign(this);
    try {
        designer->OpenDefinition(id);
        designer->PrepareCanvas(printMode);
        designer->SetTestAmount(amount);
        designer->SetTestPayee(payee);
        designer->SetTestDate(date);
    } catch (...) {
        delete designer;
        throw;
    }
    // Hidden while it is set up; showing the panel shows the designer, whose
    // show step builds its previews from the test data.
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
