/*
 * Checks that previewing a cheque opens a print-preview dialog, and that a bad layout id throws
 * before any modal window appears. NextModal arms a zero-delay timer that fires inside the modal's
 * event loop. It records what window was active and closes it, so PreviewCheque can return.
 */
#include "ChequeTestFolder.h"

#include "cheque/ChequeComposer.h"
#include "cheque/ChequeError.h"
#include "cheque/ChequePrintInputFor.h"
#include "ui/cheque/ChequePreview.h"

#include "platform/fonts/FontSubstitutions.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next modal window: records whether it was the preview and
// closes it.
struct NextModal
{
    bool opened = false;
    bool preview = false;

    void expect()
    {
        // The zero-delay timer runs only once an event loop spins: inside the dialog's own loop if
        // one opens, otherwise at the later processEvents call.
        QTimer::singleShot(0, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                preview = qobject_cast<QPrintPreviewDialog *>(modal) != nullptr;
                modal->close();
            }
        });
    }
};

TEST(ChequePreview, ShowsTheComposedChequeAndFailsBeforeOpening)
{
    registerFontSubstitutions();
    ChequeTestFolder folder;
    folder.addBank(11, u"ملي"_qs);
    const ChequeDef layout = ChequeTestFolder::newLayout(1, 11, 175, 80);
    ChequeDefTable::Insert(DM->Connection(), layout);
    ChequePrintInput input = ChequePrintInputFor(layout, 1500000, u"14030512"_qs, u"حامل"_qs, ChequeOptions{});

    NextModal shown;
    shown.expect();
    PreviewCheque(input);
    EXPECT_TRUE(shown.preview);

    input.layoutId = 99;
    NextModal failed;
    failed.expect();
    EXPECT_THROW(PreviewCheque(input), ChequeError);
    QApplication::processEvents();
    EXPECT_FALSE(failed.opened);
}

} // namespace
